/*
 * Turns a stored row order into a full permutation of the streams.
 */
#include "project/nit_project.h"

namespace quillon {

std::vector<int32_t> CompleteRowOrder(const std::vector<int32_t>& rows, size_t count) {
  std::vector<bool> seen(count, false);
  std::vector<int32_t> order;
  order.reserve(count);
  for (int32_t r : rows) {
    // Example: rows {2, 2, 5} with count 3 give {2, 0, 1}.
    if (r < 0 || static_cast<size_t>(r) >= count || seen[static_cast<size_t>(r)]) continue;
    seen[static_cast<size_t>(r)] = true;
    order.push_back(r);
  }
  for (size_t i = 0; i < count; ++i)
    if (!seen[i]) order.push_back(static_cast<int32_t>(i));
  return order;
}

}  // namespace quillon
