#pragma once
// Undo and redo of the open project: the states it went through, as project values.
// A state is a whole project, so every change (a cell, a row, a list, an option, the
// network type, a sort that moves rows) is undone the same way, and nothing a command
// forgot to record can be half undone. Moving the selection alone is no step.
#include <cstddef>
#include <optional>
#include <vector>

#include "project/nit_project.h"

namespace quillon {

class TProjectHistory {
 public:
  // A state of the largest project (32,256 services) is several megabytes, so the
  // states are bounded by their size as well as by their number.
  static constexpr size_t kDefaultByteBudget = size_t{256} << 20;

  // At most `limit` states are kept, and beyond two no more than about `byteBudget`
  // bytes of them; the oldest go first.
  explicit TProjectHistory(size_t limit = 100, size_t byteBudget = kDefaultByteBudget);

  // About how much memory a state of `project` takes.
  static size_t ApproximateBytes(const TNitProject& project);

  // Starts over from `state`, which is what the file holds (a project opened or created)
  // unless `saved` is false (an imported project no file holds yet).
  void Reset(const TNitProject& state, bool saved = true);
  // `state` after a change. Drops what could be redone. A state that differs from the
  // current one only in its selection replaces the current one's selection. With
  // `merge`, `state` replaces the current state instead of following it (typing into
  // one field is one step), unless the current state is the first or the saved one.
  void Record(const TNitProject& state, bool merge = false);

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < states_.size(); }
  // The state to return to; the history must be able to go that way.
  const TNitProject& Undo();
  const TNitProject& Redo();
  const TNitProject& Current() const { return states_[current_]; }

  // The current state is now what the file holds (saved).
  void MarkSaved() { saved_ = current_; }
  // Whether the current state is what the file holds: undo back to the saved state makes
  // the project unmodified again.
  bool AtSaved() const { return saved_ && *saved_ == current_; }

 private:
  void Trim();

  size_t limit_;
  size_t byteBudget_;
  std::vector<TNitProject> states_;
  std::vector<size_t> bytes_;  // ApproximateBytes of each state
  size_t current_ = 0;
  std::optional<size_t> saved_;  // none once the saved state has been dropped
};

}  // namespace quillon
