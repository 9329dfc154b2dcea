/*
 * Checks the unit-conversion factor functions by exact comparison of doubles. Each test passes a
 * unit to a lookup in conv and compares the returned factor with one worked out from the unit's
 * definition, so a value off by one bit fails. Lengths are checked in both directions, areas and
 * volumes only towards inches. The same two length function names are overloaded for the settings
 * model's own unit numbering, which the later tests cover. The tests share no state and can run in
 * any order.
 */
#include "common/units/unitconversion.h"

#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "common/units/unitsinfo.h"
#include "tests/support/test_support.h"

using quorin::units::UnitsInfo;
using namespace test_support;
namespace conv = quorin::units::conversion;

namespace {

TEST(UnitConversion, FactorsMatchTheirDefinitions) {
  // Exact multiples, and reciprocals that are the doubles nearest 1/factor.
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitInches), 1.0);
  // A foot is 12 inches, so one inch is 1/12 foot. The expected value is the quotient itself,
  // because EXPECT_EQ allows no rounding slack.
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitFeet), 1.0 / 12.0);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitMillimeters), 25.4);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitCentimeters), 2.54);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitMeters), 0.0254);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitYards), 1.0 / 36.0);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitFeet), 12.0);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMillimeters), 1.0 / 25.4);
  // The same factor as the line above, as a decimal literal, so the stored double is pinned
  // without relying on the division.
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMillimeters), 0.03937007874015748);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitCentimeters), 1.0 / 2.54);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMeters), 1.0 / 0.0254);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitYards), 36.0);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareFeet), 144.0);
  // 645.16 is 25.4 squared. The square is written out because multiplying 25.4 by itself in
  // doubles could round differently from the literal.
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareMillimeters), 1.0 / 645.16);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareCentimeters), 1.0 / 6.4516);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareMeters), 1.0 / 0.00064516);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareYards), 1296.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicFeet), 1728.0);
  // 16387.064 is 25.4 cubed, again written as a literal for the sake of exact equality.
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicMillimeters), 1.0 / 16387.064);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicCentimeters), 1.0 / 16.387064);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicMeters), 1.0 / 1.6387064e-05);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicYards), 46656.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitLiters), 61.02374409473229);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitLiters), 1.0 / 0.016387064);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitGallons), 231.0);
}

TEST(UnitConversion, ValuesOutsideTheEnumerationsGetTheInternalUnit) {
  // 6 is the first value past the length and area units, 8 the first past the volume units. The
  // last entry is the smallest int, written as a subtraction because 2147483648 does not fit in an
  // int before the minus sign applies.
  for (int bad : {-1, 6, 8, 1 << 30, -2147483647 - 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(conv::fromInchesTo(static_cast<ELengthUnit>(bad)), 1.0);
    EXPECT_EQ(conv::toInchesFrom(static_cast<ELengthUnit>(bad)), 1.0);
    EXPECT_EQ(conv::toSquareInchesFrom(static_cast<EAreaUnit>(bad)), 1.0);
    // 6 is still a valid volume unit, as that enumeration runs from 0 to 7, so it has a factor
    // other than 1.0.
    if (bad != 6) {
      EXPECT_EQ(conv::toCubicInchesFrom(static_cast<EVolumeUnit>(bad)), 1.0);
    }
  }
}

TEST(UnitConversion, ExportsTheVersion) {
  // Compares the characters and not the pointers, so the final newline is part of what must match.
  EXPECT_STREQ(reinterpret_cast<char const*>(RiravuDezazVersionString),
               "@(#)PROGRAM:RiravuDezaz  PROJECT:common_units-26.2.242\n");
  EXPECT_EQ(RiravuDezazVersionNumber, 26.2);
}

// Every unit of the three enumerations, against the factors computed from
// their definitions.
TEST(UnitConversion, EveryUnitHasTheFactorOfItsDefinition) {
  using namespace factors;
  // Both directions are stored, since 1 / (1 / x) need not give back x exactly in doubles.
  struct LengthRow {
    ELengthUnit unit;
    double from_inches;
    double to_inches;
  };
  constexpr LengthRow kLengths[] = {
      {kLengthUnitInches, 1.0, 1.0},
      {kLengthUnitFeet, 1 / kInchesPerFoot, kInchesPerFoot},
      {kLengthUnitMillimeters, kMillimetersPerInch, kInchesPerMillimeter},
      {kLengthUnitCentimeters, kCentimetersPerInch, kInchesPerCentimeter},
      {kLengthUnitMeters, kMetersPerInch, kInchesPerMeter},
      {kLengthUnitYards, 1 / kInchesPerYard, kInchesPerYard},
  };
  for (auto const& r : kLengths) {
    EXPECT_EQ(conv::fromInchesTo(r.unit), r.from_inches) << r.unit;
    EXPECT_EQ(conv::toInchesFrom(r.unit), r.to_inches) << r.unit;
  }
  // The unit's number is the index into the expected table, so the tables must stay in enumeration
  // order: 0 to 5 for areas, 0 to 7 for volumes.
  for (int u = 0; u < 6; ++u) {
    EXPECT_EQ(conv::toSquareInchesFrom(static_cast<EAreaUnit>(u)), kSquareInchesPer[u]) << u;
  }
  for (int u = 0; u < 8; ++u) {
    EXPECT_EQ(conv::toCubicInchesFrom(static_cast<EVolumeUnit>(u)), kCubicInchesPer[u]) << u;
  }
  // The stored doubles are what the expressions give.
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMillimeters), 1.0 / 25.4);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitFeet), 1.0 / 12.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitLiters), 1.0 / 0.016387064);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareMeters), 1.0 / 0.00064516);
}

// The settings model's units: the six lengths, points and yards; the angle
// units and the numbered ones convert with factor one.
TEST(UnitConversion, ConvertsTheUnitsOfTheSettingsModel) {
  // Numbers 0 to 4 come from the table; 5 (points) and 11 (yards) lie outside it and are handled
  // by name. For example 5 gives 1/72, while 8, an angle unit, gives 1.0.
  auto inches_in = [](int u) {
    switch (u) {
      case 5:
        return 1 / factors::kPointsPerInch;
      case 11:
        return factors::kInchesPerYard;
      default:
        return u < 5 ? factors::kInchesPer[u] : 1.0;
    }
  };
  // The opposite direction, with the same special cases: 5 gives 72 and 11 gives 1/36.
  auto units_per_inch = [](int u) {
    switch (u) {
      case 5:
        return factors::kPointsPerInch;
      case 11:
        return 1 / factors::kInchesPerYard;
      default:
        return u < 5 ? factors::kUnitsPerInch[u] : 1.0;
    }
  };
  for (int u = 0; u <= 12; ++u) {
    auto unit = static_cast<UnitsInfo::Units>(u);
    EXPECT_EQ(conv::toInchesFrom(unit), inches_in(u)) << u;
    EXPECT_EQ(conv::fromInchesTo(unit), units_per_inch(u)) << u;
  }
  // Literals check the result without going through the factors constants used in the loop above.
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsPoints), 0.013888888888888888);
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsCentimeters), 0.39370078740157477);
  EXPECT_EQ(conv::fromInchesTo(UnitsInfo::kUnitsYards), 0.027777777777777776);
}

// ---- Conversions over UnitsInfo::Units, as the settings model numbers them ----

TEST(UnitsInfoConversion, FactorsMatchTheirDefinitions) {
  struct Case {
    UnitsInfo::Units unit;
    double inches_per_unit;
  };
  const Case cases[] = {
      {UnitsInfo::kUnitsInches, 1.0},
      {UnitsInfo::kUnitsFeet, 12.0},
      {UnitsInfo::kUnitsMillimeters, 1 / 25.4},
      {UnitsInfo::kUnitsCentimeters, 1 / 2.54},
      {UnitsInfo::kUnitsMeters, 1 / 0.0254},
      {UnitsInfo::kUnitsPoints, 1 / 72.0},
      {UnitsInfo::kUnits6, 1.0},
      {UnitsInfo::kUnits7, 1.0},
      {UnitsInfo::kUnitsRadians, 1.0},
      {UnitsInfo::kUnitsDegrees, 1.0},
      {UnitsInfo::kUnitsGradians, 1.0},
      {UnitsInfo::kUnitsYards, 36.0},
      {UnitsInfo::kUnits12, 1.0},
  };
  // Indexed by the unit's number and not by its place in cases, so the order matters: index 5 is
  // 72 points to the inch and index 11 is 1/36 yard.
  const double units_per_inch[] = {1.0, 1 / 12.0, 25.4, 2.54, 0.0254,   72.0, 1.0,
                                   1.0, 1.0,      1.0,  1.0,  1 / 36.0, 1.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(conv::toInchesFrom(c.unit), c.inches_per_unit);
    EXPECT_EQ(conv::fromInchesTo(c.unit), units_per_inch[c.unit]);
  }
  // The numbers ELengthUnit shares with UnitsInfo::Units give the same factors.
  for (int unit = 0; unit <= 4; ++unit) {
    // Stops at 4 because 5 means points in UnitsInfo::Units. Yards are numbered 11 there, so they
    // are compared by name after the loop.
    EXPECT_EQ(conv::toInchesFrom(static_cast<UnitsInfo::Units>(unit)),
              conv::toInchesFrom(static_cast<ELengthUnit>(unit)));
  }
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsYards), conv::toInchesFrom(kLengthUnitYards));
}

TEST(UnitsInfoConversion, ValuesOutsideTheThirteenConvertWithFactorOne) {
  // 13 is the first number past the last unit; the int limits and -1 exercise both ends of the
  // range check.
  for (int bad : {-1, 13, 100, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(conv::fromInchesTo(static_cast<UnitsInfo::Units>(bad)), 1.0);
    EXPECT_EQ(conv::toInchesFrom(static_cast<UnitsInfo::Units>(bad)), 1.0);
  }
}

}  // namespace
