#include "editor/project_history.h"

#include <algorithm>
#include <cassert>

namespace quillon {

namespace {

bool SameBesideSelection(const TNitProject& a, const TNitProject& b) {
  if (a.SelectedRow == b.SelectedRow) return a == b;
  TNitProject c = b;  // a copy only when the selection differs
  c.SelectedRow = a.SelectedRow;
  return a == c;
}

}  // namespace

TProjectHistory::TProjectHistory(size_t limit) : limit_(std::max<size_t>(limit, 2)) { states_.emplace_back(); }

void TProjectHistory::Reset(const TNitProject& state) {
  states_.clear();
  states_.push_back(state);
  current_ = 0;
  saved_ = 0;
}

void TProjectHistory::Record(const TNitProject& state) {
  if (SameBesideSelection(states_[current_], state)) {
    states_[current_].SelectedRow = state.SelectedRow;
    return;
  }
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  if (saved_ && *saved_ > current_) saved_.reset();
  states_.push_back(state);
  ++current_;
  if (states_.size() > limit_) {
    states_.erase(states_.begin());
    --current_;
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional(*saved_ - 1);
  }
}

const TNitProject& TProjectHistory::Undo() {
  assert(CanUndo());
  return states_[--current_];
}

const TNitProject& TProjectHistory::Redo() {
  assert(CanRedo());
  return states_[++current_];
}

}  // namespace quillon
