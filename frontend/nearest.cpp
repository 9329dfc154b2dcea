/*
 * Finds the listed name closest to a typed one by filling an edit-distance table row by row and
 * keeping the best name within a limit.
 */
#include "frontend/nearest.h"

#include <algorithm>

namespace riravu {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // Three rows of the table: the one before the last, the last, the next.
  std::vector<std::size_t> before(b.size() + 1), row(b.size() + 1), next(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    next[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (same ? 0 : 1)});
      // Two neighbours in swapped order cost one edit on top of the entry two rows and two columns
      // back.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1])) {
        next[j] = std::min(next[j], before[j - 2] + 1);
      }
    }
    // Rotates the rows; next gets the oldest one, to be overwritten.
    before.swap(row);
    row.swap(next);
  }
  return row[b.size()];
}

std::string Nearest(std::string_view typed, std::vector<std::string> const& names) {
  std::string best;
  std::size_t best_distance = 3;
  for (std::string const& name : names) {
    const std::size_t distance = EditDistance(typed, name);
    // The strict comparison keeps the first of equals. Two edits need a name of at least five
    // characters.
    if (distance < best_distance && 2 * distance < name.size()) {
      best = name;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace riravu
