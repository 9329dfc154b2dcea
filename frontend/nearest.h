#pragma once

// The name a person most likely meant, for "did you mean" messages.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace riravu {

// The number of single-character edits (insertions, deletions, changes and
// swaps of neighbours) between `a` and `b`, ignoring ASCII case:
// EditDistance("lenght", "length") is 1.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The name of `names` nearest to `typed`, or "" when none is near enough to
// be a slip of the fingers: at most two edits, and fewer than half the
// characters of the name. The first of equally near names wins.
std::string Nearest(std::string_view typed, std::vector<std::string> const& names);

}  // namespace riravu
