// Random settings, values and UTF-16 texts through CLengthFormatter's text and
// parsing operations. Beyond surviving: Parse reads back what Format writes
// within the domain, and the list form writes nothing outside its count.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "common/units/lengthformatter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  // Any int is a valid value of these enumerations: they have a fixed
  // underlying type. Small ranges are favoured so the domain gets its share.
  const bool wild = in.TakeBool();
  LengthFormatterData settings{};
  settings.length_precision = wild ? in.Take<int32_t>() : in.TakeInRange(-1, 10);
  settings.length_format =
      static_cast<ELengthFormat>(wild ? in.Take<int32_t>() : in.TakeInRange(-1, 4));
  settings.length_unit =
      static_cast<ELengthUnit>(wild ? in.Take<int32_t>() : in.TakeInRange(-1, 6));
  settings.suppress_units_display = in.TakeBool();
  settings.force_inch_display = in.TakeBool();
  settings.show_fraction = in.TakeBool();
  const auto value = in.Take<double>();
  const int count = in.TakeInRange(0, 8);
  int position = in.TakeInRange(-4, 40);
  const quorin::utils::quorin_ustring text = in.RestAsUtf16();

  CLengthFormatter formatter;
  formatter.SetFormatterData(settings);
  const ELengthFormat format = settings.length_format;
  const ELengthUnit unit = settings.length_unit;
  const int precision = settings.length_precision;

  const quorin::utils::quorin_ustring written = formatter.Format(value);
  (void)formatter.FormatAndStrip(value, format, precision, unit, settings.show_fraction);
  (void)formatter.FormatInches(value, format, precision, unit);
  (void)formatter.FormatPrecisionString(precision);

  // Within the domain the text reads back to the rounded value.
  const bool fraction = format == kLengthFormatFeetInches || format == kLengthFormatFractional;
  const bool in_domain = format >= 0 && format <= 3 && unit >= 0 && unit <= 5 && precision >= 0 &&
                         precision <= (fraction ? 6 : 9) && std::fabs(value) < 1e9;
  if (in_domain) {
    double back = 0.0;
    FUZZ_CHECK(formatter.Parse(written, back, format, unit));
    double expected;
    if (format == kLengthFormatDecimal) {
      const double shown = formatter.Round(
          std::fabs(value * quorin::units::conversion::fromInchesTo(unit)), format, precision);
      expected = shown * quorin::units::conversion::toInchesFrom(unit);
    } else {
      expected = formatter.Round(std::fabs(value), format, precision);
    }
    expected = std::copysign(expected, value);
    FUZZ_CHECK(std::fabs(back - expected) <= (fraction ? 0.0 : std::fabs(expected) * 1e-12));
  }

  double inches = 0.0;
  (void)formatter.Parse(text, inches);
  (void)formatter.Parse(text, inches, format, unit);
  (void)formatter.ParseInches(text, inches);
  ELengthUnit found = unit;
  (void)formatter.GetUnitsFromTextIfAny(text, position, found);
  FUZZ_CHECK(position >= 0 && position <= text.length());

  // Guard slots catch a write past `count` that stays inside this array,
  // which AddressSanitizer cannot see.
  constexpr double kGuard = 1234.5;
  double slots[8 + 2];
  std::fill(std::begin(slots), std::end(slots), kGuard);
  const int read = formatter.Parse(text, count, slots + 1);
  FUZZ_CHECK(read >= 0 && read <= count + 1);
  FUZZ_CHECK(slots[0] == kGuard);
  for (int i = count + 1; i < 10; ++i) FUZZ_CHECK(slots[i] == kGuard);
  return 0;
}
