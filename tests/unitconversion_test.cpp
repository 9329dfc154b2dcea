#include "common/units/unitconversion.h"

#include <cstring>

#include <gtest/gtest.h>

namespace conv = quorin::units::conversion;

namespace {

TEST(UnitConversion, FactorsMatchTheirDefinitions) {
  // Exact multiples, and reciprocals that are the doubles nearest 1/factor.
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitInches), 1.0);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitFeet), 1.0 / 12.0);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitMillimeters), 25.4);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitCentimeters), 2.54);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitMeters), 0.0254);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitYards), 1.0 / 36.0);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitFeet), 12.0);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMillimeters), 1.0 / 25.4);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMillimeters), 0.03937007874015748);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitCentimeters), 1.0 / 2.54);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMeters), 1.0 / 0.0254);
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitYards), 36.0);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareFeet), 144.0);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareMillimeters), 1.0 / 645.16);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareCentimeters), 1.0 / 6.4516);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareMeters), 1.0 / 0.00064516);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareYards), 1296.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicFeet), 1728.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicMillimeters), 1.0 / 16387.064);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicCentimeters), 1.0 / 16.387064);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicMeters), 1.0 / 1.6387064e-05);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitCubicYards), 46656.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitLiters), 61.02374409473229);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitLiters), 1.0 / 0.016387064);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitGallons), 231.0);
}

TEST(UnitConversion, ValuesOutsideTheEnumerationsGetTheInternalUnit) {
  for (int bad : {-1, 6, 8, 1 << 30, -2147483647 - 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(conv::fromInchesTo(static_cast<ELengthUnit>(bad)), 1.0);
    EXPECT_EQ(conv::toInchesFrom(static_cast<ELengthUnit>(bad)), 1.0);
    EXPECT_EQ(conv::toSquareInchesFrom(static_cast<EAreaUnit>(bad)), 1.0);
    if (bad != 6) {
      EXPECT_EQ(conv::toCubicInchesFrom(static_cast<EVolumeUnit>(bad)), 1.0);
    }
  }
}

TEST(UnitConversion, ExportsTheVersion) {
  EXPECT_STREQ(reinterpret_cast<char const*>(RiravuDezazVersionString),
               "@(#)PROGRAM:RiravuDezaz  PROJECT:common_units-26.2.242\n");
  EXPECT_EQ(RiravuDezazVersionNumber, 26.2);
}

}  // namespace
