/*
 * Keeps the project's states as whole values, with a cursor at the current one and, when known,
 * the index of the saved one. Record drops the redo states, then merges into the current state or
 * appends a new one, and Trim drops the oldest states until both count and size fit, shifting both
 * indexes.
 */
#include "editor/project_history.h"

#include <algorithm>
#include <cassert>

namespace quillon {

namespace {

// Compares everything but SelectedRow; b is copied only when the selections differ.
bool SameBesideSelection(const TNitProject& a, const TNitProject& b) {
  if (a.SelectedRow == b.SelectedRow) return a == b;
  TNitProject c = b;  // a copy only when the selection differs
  c.SelectedRow = a.SelectedRow;
  return a == c;
}

}  // namespace

// A limit below 2 becomes 2, so trimming can keep one step to undo.
TProjectHistory::TProjectHistory(size_t limit, size_t byteBudget)
    : limit_(std::max<size_t>(limit, 2)), byteBudget_(byteBudget) {
  states_.emplace_back();
  bytes_.push_back(ApproximateBytes(states_.back()));
}

size_t TProjectHistory::ApproximateBytes(const TNitProject& project) {
  // The records, their heap blocks and the texts they hold; close enough to bound memory.
  constexpr size_t kBlock = 32;
  // Fixed estimates: 512 bytes per stream and 256 per channel list, plus a per-service size.
  size_t bytes = sizeof(TNitProject) + project.NetworkName.size() * 2 + project.RowOrder.size() * 4;
  for (const auto& stream : project.Streams) {
    bytes += 512;
    bytes += stream->ServiceList().size() * (sizeof(TServiceData) + sizeof(void*) + kBlock);
  }
  bytes += project.ChannelLists.size() * 256;
  return bytes;
}

void TProjectHistory::Reset(const TNitProject& state, bool saved) {
  states_.clear();
  bytes_.clear();
  states_.push_back(state);
  bytes_.push_back(ApproximateBytes(state));
  current_ = 0;
  saved_ = saved ? std::optional<size_t>(0) : std::nullopt;
}

void TProjectHistory::Record(const TNitProject& state, bool merge) {
  if (SameBesideSelection(states_[current_], state)) {
    states_[current_].SelectedRow = state.SelectedRow;
    return;
  }
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  bytes_.resize(states_.size());
  if (saved_ && *saved_ > current_) saved_.reset();
  // The first state and the saved state are never overwritten, so undo can still reach them.
  if (merge && current_ > 0 && saved_ != current_) {
    states_[current_] = state;
    bytes_[current_] = ApproximateBytes(state);
    return;
  }
  states_.push_back(state);
  bytes_.push_back(ApproximateBytes(state));
  ++current_;
  Trim();
}

void TProjectHistory::Trim() {
  size_t total = 0;
  for (size_t b : bytes_) total += b;
  // Never fewer than two states, even if their total stays above the budget.
  while (states_.size() > 2 && (states_.size() > limit_ || total > byteBudget_)) {
    total -= bytes_.front();
    states_.erase(states_.begin());
    bytes_.erase(bytes_.begin());
    --current_;
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional(*saved_ - 1);
  }
}

// CanUndo must hold; the assert checks it only in debug builds.
const TNitProject& TProjectHistory::Undo() {
  assert(CanUndo());
  return states_[--current_];
}

const TNitProject& TProjectHistory::Redo() {
  assert(CanRedo());
  return states_[++current_];
}

}  // namespace quillon
