// Random settings, values and UTF-16 texts through the area and volume
// operations of CLengthFormatter, optionally with one label translated to the
// text. Beyond surviving: a failed parse leaves 0.0, and with the English
// labels, what FormatArea and FormatVolume write with units reads back to the
// shown decimals.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/units/lengthformatter.h"
#include "fuzz/fuzz_input.h"
#include "platform/localization.h"

using quorin::utils::quorin_ustring;

namespace {

constexpr char const* kLabelKeys[] = {
    "Abbreviation for inch",       "Abbreviation for feet",   "Abbreviation for millimeter",
    "Abbreviation for centimeter", "Abbreviation for meter",  "Abbreviation for yard",
    "Abbreviation for liter",      "Abbreviation for gallon",
};

// The factor of the unit a value is shown in; `unit_factor` is the chosen
// unit's, used by the decimal format.
double DisplayFactor(ELengthFormat format, double unit_factor, double foot, double value) {
  switch (format) {
    case kLengthFormatDecimal:
      return unit_factor;
    case kLengthFormatFeetInches:
      return value < foot ? 1.0 : foot;
    case kLengthFormatDecimalFeet:
      return foot;
    default:
      return 1.0;
  }
}

// Half the last shown digit in the display unit, plus a few ulps.
bool CloseToShown(double back, double value, int precision, double factor) {
  const int shown = std::clamp(precision, 0, quorin_ustring::kMaxFixedPrecision);
  const double half_digit = 0.5 * std::pow(10.0, -shown) * factor;
  return std::fabs(back - value) <= half_digit * (1 + 1e-9) + std::fabs(value) * 1e-15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  // Any int is a valid value of these enumerations: they have a fixed underlying type.
  const auto format = static_cast<ELengthFormat>(in.Take<int32_t>());
  const auto area_unit = static_cast<EAreaUnit>(in.Take<int32_t>());
  const auto volume_unit = static_cast<EVolumeUnit>(in.Take<int32_t>());
  const int precision = in.Take<int8_t>();  // negative, usual and beyond the clamp
  const auto value = in.Take<double>();
  const bool translate = in.TakeBool();
  const int label = in.TakeInRange(0, 7);
  const quorin_ustring text = in.RestAsUtf16();

  if (translate) Localization::SetTranslation(kLabelKeys[label], text);
  CLengthFormatter formatter;
  formatter.set_length_format(format);
  formatter.set_area_unit(area_unit);
  formatter.set_volume_unit(volume_unit);
  formatter.set_area_precision(precision);
  formatter.set_volume_precision(precision);

  (void)formatter.FormatAreaPrecisionString(precision);
  (void)formatter.FormatVolumePrecisionString(precision);
  (void)formatter.GetAreaUnitsString(value);
  (void)formatter.GetVolumeUnitsString(value);
  const quorin_ustring area = formatter.FormatArea(value, true);
  const quorin_ustring volume = formatter.FormatVolume(value, true);
  (void)formatter.FormatArea(value, false);

  double read = -1.0;
  if (!formatter.ParseArea(text, read)) FUZZ_CHECK(read == 0.0);
  read = -1.0;
  if (!formatter.ParseVolume(text, read)) FUZZ_CHECK(read == 0.0);

  const bool in_domain = !translate && format >= kLengthFormatDecimal &&
                         format <= kLengthFormatFractional && area_unit >= 0 && area_unit <= 5 &&
                         volume_unit >= 0 && volume_unit <= 7 && std::fabs(value) < 1e300;
  if (in_domain) {
    namespace conversion = quorin::units::conversion;
    const double area_factor =
        DisplayFactor(format, conversion::toSquareInchesFrom(area_unit), 144.0, value);
    const double volume_factor =
        DisplayFactor(format, conversion::toCubicInchesFrom(volume_unit), 1728.0, value);
    double back = 0.0;
    FUZZ_CHECK(formatter.ParseArea(area, back));
    FUZZ_CHECK(CloseToShown(back, value, precision, area_factor));
    FUZZ_CHECK(formatter.ParseVolume(volume, back));
    FUZZ_CHECK(CloseToShown(back, value, precision, volume_factor));
  }
  if (translate) Localization::ClearTranslations();
  return 0;
}
