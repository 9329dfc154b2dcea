/*
 * Converts between display units and the internal inches, square inches and cubic inches by
 * reading one stored factor for each call. Each public function passes its enum value to a shared
 * bounds-checked lookup over a constant table, so the enum's numeric value is the position in the
 * table. The functions keep no state and can be called in any order.
 */
#include "common/units/unitconversion.h"

#include <iterator>

namespace quorin::units::conversion {

namespace {

// The reciprocals are the doubles that dividing 1 by the exact factor gives,
// stored rather than computed so every build reads the same bits.
constexpr double kFromInchesToLength[] = {1.0,    0.08333333333333333, 25.4, 2.54,
                                          0.0254, 0.027777777777777776};
constexpr double kToInchesFromLength[] = {
    1.0, 12.0, 0.03937007874015748, 0.39370078740157477, 39.37007874015748, 36.0};
// Same unit order as the lengths, with each factor squared: a yard is 36 inches, so 36 * 36 =
// 1296.
constexpr double kToSquareInchesFrom[] = {
    1.0, 144.0, 0.0015500031000062, 0.15500031000062, 1550.0031000062002, 1296.0};
// The first six are the length factors cubed (12 * 12 * 12 = 1728); litres and gallons follow at 6
// and 7.
constexpr double kToCubicInchesFrom[] = {1.0,
                                         1728.0,
                                         6.102374409473229e-05,
                                         0.06102374409473229,
                                         61023.74409473229,
                                         46656.0,
                                         61.02374409473229,
                                         231.0};
// The settings model's units: inches, feet, mm, cm, m, points, three unsized
// units and three angle units (factor 1), yards, one more unsized unit.
constexpr double kFromInchesToUnits[] = {
    1.0, 0.08333333333333333,  25.4, 2.54, 0.0254, 72.0, 1.0, 1.0, 1.0, 1.0,
    1.0, 0.027777777777777776, 1.0};
constexpr double kToInchesFromUnits[] = {1.0,
                                         12.0,
                                         0.03937007874015748,
                                         0.39370078740157477,
                                         39.37007874015748,
                                         0.013888888888888888,
                                         1.0,
                                         1.0,
                                         1.0,
                                         1.0,
                                         1.0,
                                         36.0,
                                         1.0};
// A missing entry would not fail at run time, since Lookup answers 1.0 past the end, so the size
// is checked here.
static_assert(std::size(kFromInchesToUnits) == 13 && std::size(kToInchesFromUnits) == 13);

// N is deduced from the table passed in, so the bound follows the table's own size.
template <typename Enum, std::size_t N>
double Lookup(double const (&table)[N], Enum unit) noexcept {
  const int index = static_cast<int>(unit);
  // Both bounds are tested before the table is read; 9 against the six length entries gives 1.0.
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : 1.0;
}

}  // namespace

double fromInchesTo(ELengthUnit unit) noexcept { return Lookup(kFromInchesToLength, unit); }
double toInchesFrom(ELengthUnit unit) noexcept { return Lookup(kToInchesFromLength, unit); }
double toSquareInchesFrom(EAreaUnit unit) noexcept { return Lookup(kToSquareInchesFrom, unit); }
double toCubicInchesFrom(EVolumeUnit unit) noexcept { return Lookup(kToCubicInchesFrom, unit); }
// The enum type picks the overload and so the table: 5 is points here (72.0) but yards in
// ELengthUnit, so values must not be cast between the two.
double fromInchesTo(UnitsInfo::Units unit) noexcept { return Lookup(kFromInchesToUnits, unit); }
double toInchesFrom(UnitsInfo::Units unit) noexcept { return Lookup(kToInchesFromUnits, unit); }

}  // namespace quorin::units::conversion
