/*
 * Ties the words typed for an option to the library's enumerators, with one constant table per
 * setting. A lookup walks a table in order and hands the value of the matching row to a setter.
 * The same word may stand in several tables: "ft" is feet, square feet or cubic feet, depending on
 * the table searched.
 */
#pragma once

// The names riravu's options take for the library's settings, in the order
// the help lists them. The Python package takes the same names from here.

#include "common/units/lengthformatter.h"
#include "common/units/typedinput.h"

namespace riravu {

template <typename E>
struct Choice {
  // Matched without regard to ASCII case, so two names of one table must differ in more than case;
  // the first match wins.
  char const* name;
  E value;
};

inline constexpr Choice<quorin::units::typedinput::ReadMode> kModes[] = {
    {"compatible", quorin::units::typedinput::ReadMode::kCompatible},
    {"field", quorin::units::typedinput::ReadMode::kField},
};
inline constexpr Choice<ELengthFormat> kFormats[] = {
    {"feet-inches", kLengthFormatFeetInches},
    {"fractional", kLengthFormatFractional},
    {"decimal-feet", kLengthFormatDecimalFeet},
    {"decimal", kLengthFormatDecimal},
};
inline constexpr Choice<ELengthUnit> kLengthUnits[] = {
    {"in", kLengthUnitInches},      {"ft", kLengthUnitFeet},  {"mm", kLengthUnitMillimeters},
    {"cm", kLengthUnitCentimeters}, {"m", kLengthUnitMeters}, {"yd", kLengthUnitYards},
};
inline constexpr Choice<EAreaUnit> kAreaUnits[] = {
    {"in", kAreaUnitSquareInches},      {"ft", kAreaUnitSquareFeet},
    {"mm", kAreaUnitSquareMillimeters}, {"cm", kAreaUnitSquareCentimeters},
    {"m", kAreaUnitSquareMeters},       {"yd", kAreaUnitSquareYards},
};
inline constexpr Choice<EVolumeUnit> kVolumeUnits[] = {
    {"in", kVolumeUnitCubicInches},
    {"ft", kVolumeUnitCubicFeet},
    {"mm", kVolumeUnitCubicMillimeters},
    {"cm", kVolumeUnitCubicCentimeters},
    {"m", kVolumeUnitCubicMeters},
    {"yd", kVolumeUnitCubicYards},
    {"l", kVolumeUnitLiters},
    {"gal", kVolumeUnitGallons},
};

}  // namespace riravu
