#pragma once

// Display units and formats of lengths, areas and volumes, and the factors
// between each display unit and the internal unit (inches, square inches,
// cubic inches).

#include "common/units/riravudezaz_export.h"
#include "common/units/unitsinfo.h"

enum ELengthUnit : int {
  kLengthUnitInches = 0,
  kLengthUnitFeet = 1,
  kLengthUnitMillimeters = 2,
  kLengthUnitCentimeters = 3,
  kLengthUnitMeters = 4,
  kLengthUnitYards = 5,
};

enum ELengthFormat : int {
  kLengthFormatDecimal = 0,      // a decimal number in the chosen unit, with its mark
  kLengthFormatFeetInches = 1,   // whole feet, then inches with a power-of-two fraction
  kLengthFormatDecimalFeet = 2,  // a decimal number of feet
  kLengthFormatFractional = 3,   // inches with a power-of-two fraction, no feet
};

enum EAreaUnit : int {
  kAreaUnitSquareInches = 0,
  kAreaUnitSquareFeet = 1,
  kAreaUnitSquareMillimeters = 2,
  kAreaUnitSquareCentimeters = 3,
  kAreaUnitSquareMeters = 4,
  kAreaUnitSquareYards = 5,
};

enum EVolumeUnit : int {
  kVolumeUnitCubicInches = 0,
  kVolumeUnitCubicFeet = 1,
  kVolumeUnitCubicMillimeters = 2,
  kVolumeUnitCubicCentimeters = 3,
  kVolumeUnitCubicMeters = 4,
  kVolumeUnitCubicYards = 5,
  kVolumeUnitLiters = 6,
  kVolumeUnitGallons = 7,  // US gallon, 231 cubic inches
};

namespace quorin::units::conversion {

// Factors, one table read each. A value outside its enumeration gets the
// factor of the internal unit, 1.0, and no table is read outside its bounds.
//   fromInchesTo(kLengthUnitMillimeters)   -> 25.4
//   toInchesFrom(kLengthUnitMillimeters)   -> 0.03937007874015748 (the stored 1/25.4)
//   toSquareInchesFrom(kAreaUnitSquareYards) -> 1296.0
//   toCubicInchesFrom(kVolumeUnitGallons)  -> 231.0
//   toInchesFrom(static_cast<ELengthUnit>(9)) -> 1.0

// Multiply inches by this to get `unit`.
RIRAVUDEZAZ_API double fromInchesTo(ELengthUnit unit) noexcept;
// Multiply a length in `unit` by this to get inches.
RIRAVUDEZAZ_API double toInchesFrom(ELengthUnit unit) noexcept;
// Multiply an area in `unit` by this to get square inches.
RIRAVUDEZAZ_API double toSquareInchesFrom(EAreaUnit unit) noexcept;
// Multiply a volume in `unit` by this to get cubic inches.
RIRAVUDEZAZ_API double toCubicInchesFrom(EVolumeUnit unit) noexcept;

// The same over the settings model's units, where 5 is the point (1/72 inch)
// and yards are 11. kUnits6, kUnits7, kUnits12 and the three angle units
// convert with the factor 1, and so does a value outside the 13:
//   fromInchesTo(UnitsInfo::kUnitsPoints) -> 72.0
//   toInchesFrom(UnitsInfo::kUnitsPoints) -> 0.013888888888888888 (the stored 1/72)
//   toInchesFrom(UnitsInfo::kUnitsYards)  -> 36.0
//   toInchesFrom(UnitsInfo::kUnitsDegrees) -> 1.0
RIRAVUDEZAZ_API double fromInchesTo(UnitsInfo::Units unit) noexcept;
RIRAVUDEZAZ_API double toInchesFrom(UnitsInfo::Units unit) noexcept;

}  // namespace quorin::units::conversion

// The library's version, exported under these plain names:
//   RiravuDezazVersionString: "@(#)PROGRAM:RiravuDezaz  PROJECT:common_units-26.2.242\n"
//   RiravuDezazVersionNumber: 26.2
extern "C" RIRAVUDEZAZ_API const unsigned char RiravuDezazVersionString[];
extern "C" RIRAVUDEZAZ_API const double RiravuDezazVersionNumber;
