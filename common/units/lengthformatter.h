#pragma once

// CLengthFormatter: length, area and volume text, and reading it back.
//
// Lengths are held in inches. The examples below assume a default formatter
// (feet and inches, sixteenths, all flags off) and '.' as the system decimal
// separator; every '.' a formatter writes is the system decimal separator, and
// the parsers read numbers with it. Texts are shown as C string literals: \"
// is the inch mark, ' the foot mark.

#include "common/units/riravudezaz_export.h"
#include "common/units/unitconversion.h"
#include "platform/quorin_ustring.h"

// The ten settings of a CLengthFormatter, in its order. Precisions count
// decimal places in the decimal formats and the power of two of the inch
// fraction's denominator in the fraction formats (4 means sixteenths).
struct LengthFormatterData {
  int length_precision;
  ELengthFormat length_format;
  ELengthUnit length_unit;
  int area_precision;
  EAreaUnit area_unit;
  int volume_precision;
  EVolumeUnit volume_unit;
  bool suppress_units_display;
  bool force_inch_display;
  bool show_fraction;
};

class RIRAVUDEZAZ_API CLengthFormatter {
 public:
  using ustring = quorin::utils::quorin_ustring;

  // ---- Settings and labels --------------------------------------------------
  //
  // A formatter is a trivially copyable value holding exactly the ten fields
  // of LengthFormatterData; copying it copies its settings. Setters store
  // their argument unchanged (no range check); the operations below say what
  // they do with values outside the enumerations and precision ranges.

  // Precision 4, kLengthFormatFeetInches, kLengthUnitInches, area and volume
  // precision 2, square and cubic inches, all three flags false.
  CLengthFormatter() noexcept;
  // Copies all ten fields, unchecked.
  void SetFormatterData(LengthFormatterData const& data) noexcept;

  int length_precision() const noexcept { return length_precision_; }
  void set_length_precision(int precision) noexcept { length_precision_ = precision; }
  ELengthFormat length_format() const noexcept { return length_format_; }
  void set_length_format(ELengthFormat format) noexcept { length_format_ = format; }
  ELengthUnit length_unit() const noexcept { return length_unit_; }
  void set_length_unit(ELengthUnit unit) noexcept { length_unit_ = unit; }
  int area_precision() const noexcept { return area_precision_; }
  void set_area_precision(int precision) noexcept { area_precision_ = precision; }
  EAreaUnit area_unit() const noexcept { return area_unit_; }
  void set_area_unit(EAreaUnit unit) noexcept { area_unit_ = unit; }
  int volume_precision() const noexcept { return volume_precision_; }
  void set_volume_precision(int precision) noexcept { volume_precision_ = precision; }
  EVolumeUnit volume_unit() const noexcept { return volume_unit_; }
  void set_volume_unit(EVolumeUnit unit) noexcept { volume_unit_ = unit; }
  // Leave the unit mark off decimal and fractional-inch lengths.
  bool suppress_units_display() const noexcept { return suppress_units_display_; }
  void set_suppress_units_display(bool on) noexcept { suppress_units_display_ = on; }
  // Write "5' 0\"" rather than "5'" for whole feet in feet and inches.
  bool force_inch_display() const noexcept { return force_inch_display_; }
  void set_force_inch_display(bool on) noexcept { force_inch_display_ = on; }
  // Write a zero fraction ("6 0/2\"", "2.00'") instead of leaving it off.
  bool show_fraction() const noexcept { return show_fraction_; }
  void set_show_fraction(bool on) noexcept { show_fraction_ = on; }

  // GetCorrectedLengthUnit()
  //
  // The unit lengths are shown in: kLengthUnitInches for feet and inches,
  // kLengthUnitFeet for decimal feet, length_unit() for every other format
  // value (fractional and out-of-range formats included).
  ELengthUnit GetCorrectedLengthUnit() const noexcept;

  // GetUnitsString()
  //
  // The plain mark a decimal length ends with:
  //   GetUnitsString(kLengthUnitFeet)        -> "'"
  //   GetUnitsString(kLengthUnitMillimeters) -> "mm"   ("cm", "m", "yd" alike)
  //   GetUnitsString(kLengthUnitInches)      -> "\"", as for any value outside 1-5
  static ustring GetUnitsString(ELengthUnit unit);

  // The localized unit labels: the application's translation of each key, or
  // the English default when there is none:
  //   GetInchesString()      "Abbreviation for inch"       -> "in"
  //   GetFeetString()        "Abbreviation for feet"       -> "ft"
  //   GetMillimetersString() "Abbreviation for millimeter" -> "mm"
  //   GetCentimetersString() "Abbreviation for centimeter" -> "cm"
  //   GetMetersString()      "Abbreviation for meter"      -> "m"
  //   GetYardsString()       "Abbreviation for yard"       -> "yd"
  //   GetLitersString()      "Abbreviation for liter"      -> "L"
  //   GetGallonsString()     "Abbreviation for gallon"     -> "gal"
  // Length text never uses them; area and volume text does.
  static ustring GetInchesString();
  static ustring GetFeetString();
  static ustring GetMillimetersString();
  static ustring GetCentimetersString();
  static ustring GetMetersString();
  static ustring GetYardsString();
  static ustring GetLitersString();
  static ustring GetGallonsString();

  // ---- Length text ----------------------------------------------------------
  //
  // Domain of every operation here: the four formats, the six units,
  // precisions 0-6 for the fraction formats (feet and inches, fractional) and
  // 0-9 for the decimal ones (decimal, decimal feet), finite values. Outside
  // it, for every operation of this group:
  //  - a precision below 0 counts as 0; a fraction precision above 6 counts
  //    as 6 (sixty-fourths); a decimal precision above 9 is honoured up to 64
  //    decimals and counts as 64 beyond;
  //  - whole feet and inches beyond 32 bits are written in full
  //    ("3000000000\"");
  //  - a unit outside the enumeration is treated as inches;
  //  - a format outside the enumeration is written as feet and inches, except
  //    by FormatInches, FormatPrecisionString, Round and
  //    GetLengthPrecisionAsLength (see there).
  // None throws; Format and FormatInches allocate nothing for texts of up to
  // 31 units.

  // FormatInches()
  //
  // The number part of a length, for a non-negative `value` already rounded
  // to the step of `precision`: the inches below one foot of a feet-and-inches
  // text, fractional inches, decimal feet, or a decimal number in `unit` with
  // its mark. Fractions come out in lowest terms:
  //   FormatInches(6.5,    kLengthFormatFeetInches,  4, any)                    -> "6 1/2\""
  //   FormatInches(0.75,   kLengthFormatFeetInches,  4, any)                    -> "3/4\""
  //   FormatInches(66.5,   kLengthFormatFractional,  4, any)                    -> "66 1/2\""
  //   FormatInches(2.5,    kLengthFormatDecimalFeet, 2, any)                    -> "2.50'"
  //   FormatInches(2.0,    kLengthFormatDecimalFeet, 2, any)                    -> "2'"
  //   FormatInches(317.5,  kLengthFormatDecimal,     1, kLengthUnitMillimeters) -> "317.5 mm"
  //   FormatInches(12.5,   kLengthFormatDecimal,     2, kLengthUnitInches)      -> "12.50\""
  // A value a hair below a whole number (by less than 1e-6, or than half a
  // step where the step is finer) counts as that number:
  //   FormatInches(5.9999995,   kLengthFormatFractional,  4, any) -> "6\""
  //   FormatInches(0.999999999, kLengthFormatDecimalFeet, 9, any) -> "0.999999999'"
  // show_fraction() writes a zero fraction ("6 0/2\"", "2.00'"), except in the
  // fractional format; suppress_units_display() drops the mark of the
  // fractional and decimal formats ("66 1/2", "12.50").
  //
  // Outside the contract: a fraction the sixty-fourths cannot hold (a value
  // not rounded to the step) leaves the fraction text empty (FormatInches(
  // 0.3, kLengthFormatFeetInches, 4, any) -> ""); a negative value is written
  // as its magnitude after '-' (FormatInches(-1.5, kLengthFormatFractional,
  // 4, any) -> "-1 1/2\""); NaN gives "nan", infinities "inf" and "-inf"; a
  // format outside the enumeration is written as kLengthFormatDecimal.
  ustring FormatInches(double value, ELengthFormat format, int precision, ELengthUnit unit) const;

  // Format()
  //
  // Writes `inches` rounded to the step of the precision (Round, on the
  // magnitude, so halves go away from zero), with "~ " in front when the
  // rounding moved it by EqualTol or more, then '-' for a negative value that
  // does not round to zero. Decimal lengths are converted to `unit` first:
  //   Format(66.5,  kLengthFormatFeetInches,  4, any)                    -> "5' 6 1/2\""
  //   Format(11.97, kLengthFormatFeetInches,  4, any)                    -> "~ 1'" (the carry)
  //   Format(-66.5, kLengthFormatFeetInches,  4, any)                    -> "-5' 6 1/2\""
  //   Format(-0.01, kLengthFormatFeetInches,  4, any)                    -> "~ 0\""
  //   Format(66.5,  kLengthFormatFractional,  4, any)                    -> "66 1/2\""
  //   Format(30.0,  kLengthFormatDecimalFeet, 2, any)                    -> "2.50'"
  //   Format(12.5,  kLengthFormatDecimal,     1, kLengthUnitMillimeters) -> "317.5 mm"
  //   Format(12.5,  kLengthFormatDecimal,     2, kLengthUnitFeet)        -> "~ 1.04'"
  // Whole feet are written "5'", or "5' 0\"" with force_inch_display().
  // Format(double) uses the formatter's own format, precision and unit.
  //
  // Outside the domain (see above), e.g. Format(66.5, kLengthFormatFeetInches,
  // 9, any) -> "5' 6 1/2\"" at sixty-fourths; a NaN gives "nan", an infinity,
  // or a decimal length whose conversion overflows, "inf" or "-inf".
  ustring Format(double inches) const;
  ustring Format(double inches, ELengthFormat format, int precision, ELengthUnit unit) const;

  // FormatAndStrip()
  //
  // Format's text without the leading '~' (the blank after it stays), without
  // trailing decimal zeros and a bare decimal separator, and, unless
  // `keep_units`, without the unit text after the last digit
  // (100 mm is 3.937007874015748 inches):
  //   FormatAndStrip(3.937007874015748, kLengthFormatDecimal, 2, kLengthUnitMillimeters,
  //                  false)                                                  -> "100"
  //   ... the same with keep_units                                           -> "100 mm"
  //   FormatAndStrip(12.5,  kLengthFormatDecimal, 2, kLengthUnitFeet, false)        -> " 1.04"
  //   FormatAndStrip(100.0, kLengthFormatDecimal, 0, kLengthUnitMillimeters, false) -> "2540"
  //   FormatAndStrip(66.5,  kLengthFormatFeetInches, 4, any, false)                 -> "5' 6 1/2"
  // A text without digits ("nan", "inf") is all unit text: kept whole with
  // `keep_units`, empty without. Reads nothing outside Format's text.
  ustring FormatAndStrip(double inches, ELengthFormat format, int precision, ELengthUnit unit,
                         bool keep_units) const;

  // FormatCoordinates()
  //
  // The three values through Format(double), joined by the list separator
  // and a blank, so that the list form of Parse reads them back:
  //   FormatCoordinates(14.0, 3.0, 0.0) -> "1' 2\", 3\", 0\"" ("1' 2\"; 3\"; 0\"" where
  //                                        the decimal separator is ',')
  ustring FormatCoordinates(double x, double y, double z) const;

  // Round()
  //
  // step * floor(value / step + 0.5), with the step of GetLengthPrecisionAsLength,
  // so halves go toward positive infinity:
  //   Round(2.5,  kLengthFormatFeetInches,  0) -> 3.0
  //   Round(-2.5, kLengthFormatFeetInches,  0) -> -2.0
  //   Round(0.3,  kLengthFormatFeetInches,  4) -> 0.3125
  //   Round(30.0, kLengthFormatDecimalFeet, 0) -> 36.0
  // A value too large for its step (the product would overflow), NaN,
  // infinities, and any value in a format without a step (outside the
  // enumeration, precision above 0) come back unchanged.
  double Round(double value, ELengthFormat format, int precision) const noexcept;

  // GetLengthPrecisionAsLength()
  //
  // The step of a format and precision: 1/10^p display units for decimal,
  // 1/2^p inch for the fraction formats, 12/10^p inches for decimal feet:
  //   GetLengthPrecisionAsLength(kLengthFormatDecimal,     3) -> 0.001
  //   GetLengthPrecisionAsLength(kLengthFormatFractional,  4) -> 0.0625
  //   GetLengthPrecisionAsLength(kLengthFormatDecimalFeet, 2) -> 0.12
  //   GetLengthPrecisionAsLength(kLengthFormatDecimalFeet, 0) -> 12.0
  // The form without arguments uses length_format() and length_precision().
  // A format outside the enumeration has a step only at precision 0, 1.0;
  // above it the step is 0.0 (GetLengthPrecisionAsLength(ELengthFormat(7), 4)
  // -> 0.0), and Round leaves values in such a format as they are.
  double GetLengthPrecisionAsLength(ELengthFormat format, int precision) const noexcept;
  double GetLengthPrecisionAsLength() const noexcept;

  // FormatPrecisionString()
  //
  // The text naming `precision` in length_format(): "0" for precision 0 or
  // less, otherwise 1/2^p in the fraction formats and "0." with p zeros in
  // the decimal ones:
  //   FormatPrecisionString(4) -> "1/16"   (feet and inches, fractional)
  //   FormatPrecisionString(4) -> "0.0000" (decimal, decimal feet)
  //   FormatPrecisionString(0) -> "0"
  // A format outside the enumeration gives "0"; precisions above 6 give
  // "1/64" in the fraction formats, above 64 sixty-four zeros in the decimal.
  ustring FormatPrecisionString(int precision) const;

  // ---- Length parsing -------------------------------------------------------
  //
  // Blanks are U+0020 only. Unit texts, compared ignoring ASCII case, must end
  // the number's text: "cm", "mm", "m", "\"", "'", "yd" ("in" and "ft" are not
  // read). A number without one counts in the unit the format implies: the
  // `unit` argument for kLengthFormatDecimal, feet for kLengthFormatDecimalFeet,
  // inches for every other format value. The forms without format and unit use
  // length_format() and, for kLengthFormatDecimal only, length_unit(). None
  // throws; none allocates for texts of up to 31 units.

  // Parse()
  //
  // Reads one typed length into `inches`; true when the whole text is read.
  // A leading "~" is dropped, a '-' after blanks negates the whole length,
  // the number before the first foot mark counts in feet, and the rest goes
  // to ParseInches. A '-' after the foot mark and before a digit joins feet
  // and inches:
  //   Parse("5' 6 1/2\"")    -> true,  66.5
  //   Parse("~ -5' 6 1/2\"") -> true,  -66.5
  //   Parse("2.50'")         -> true,  30.0
  //   Parse("5'6mm")         -> true,  60.23622047244095 (mm binds to the 6)
  //   Parse("5'6'")          -> true,  132.0 (a second foot mark is the 6's unit)
  //   Parse("5'-6\"")        -> true,  66.0
  //   Parse("")              -> true,  0.0 (also "~", blanks, and "-", which gives -0.0)
  //   Parse("12 ft")         -> false, 12.0
  //   Parse("5' 6 in")       -> false, 66.0
  //   Parse("abc'6")         -> false, 0.0 (no number before the foot mark)
  // On failure `inches` holds the feet read plus what ParseInches left (not
  // converted to inches), with the sign; 0 when the feet are no number.
  bool Parse(ustring const& text, double& inches, ELengthFormat format, ELengthUnit unit) const;
  bool Parse(ustring const& text, double& inches) const;

  // Parse() of a list
  //
  // Reads up to `count` lengths separated by the list separator (',', or ';'
  // where the decimal separator is ','), each as Parse(text, double&) does,
  // into values[0 .. count-1]. Returns the fields consumed, empty ones
  // included, plus one when the text ends with the separator; stops at the
  // first field it cannot read, which is not counted. A leading "~" of the
  // whole text and blanks before a field's "~" are dropped:
  //   Parse("1',2',3'", 3, v)               -> 3, {12, 24, 36}
  //   Parse("1' 2\", ~ 3\", 0\"", 3, v)     -> 3, {14, 3, 0}
  //   Parse("5,,7", 3, v)                   -> 3, v[1] untouched
  //   Parse("5,x,7", 3, v)                  -> 1
  //   Parse("1,2,3,", 2, v)                 -> 3 (the final separator counts)
  // Writes nothing outside values[0 .. count-1] and leaves empty fields'
  // slots as they were; a count of 0 or less reads no field and returns 1 for
  // a text ending with the separator, else 0.
  int Parse(ustring const& text, int count, double* values) const;

  // ParseInches()
  //
  // Reads a number, with an optional leading '-', as a whole number, a
  // decimal, a fraction or a whole number and a fraction after blanks,
  // followed by at most one unit text, and converts it to inches:
  //   ParseInches("6 1/2")   -> true,  6.5
  //   ParseInches("-3/4")    -> true,  -0.75
  //   ParseInches("12.5 mm") -> true,  0.4921259842519685
  //   ParseInches("1/2 yd")  -> true,  18.0
  //   ParseInches("12 ")     -> true,  12.0 ("   " and a lone "mm" give 0)
  // On failure `inches` holds what was read, not converted to inches:
  //   ""          -> false, 0      (empty)
  //   "12.5 ft"   -> false, 12.5   (unknown unit text after a number)
  //   "6 1/2 in"  -> false, 6.5    (... after a fraction)
  //   "3/0"       -> false, 0      (zero denominator, no whole number)
  //   "6 1/0"     -> false, 6      (zero denominator after a whole number)
  //   "6 1"       -> false, 6      (digits after the blanks but no '/')
  // An empty denominator drops the fraction ("3/" -> true, 0; "6 1/" -> true, 6).
  bool ParseInches(ustring text, double& inches, ELengthFormat format, ELengthUnit unit) const;
  bool ParseInches(ustring text, double& inches) const;

  // GetUnitsFromTextIfAny()
  //
  // Skips digits and blanks from `position`; true when they run to the end
  // (`unit` unchanged) or the rest of the text is a unit text (`unit` set).
  // `position` is left where the skipping stopped:
  //   GetUnitsFromTextIfAny("12 mm", 2) -> true,  position 3, kLengthUnitMillimeters
  //   GetUnitsFromTextIfAny("12",    2) -> true,  position 2, unit unchanged
  //   GetUnitsFromTextIfAny("12 ft", 2) -> false, position 3, unit unchanged
  // A position outside the text is first moved to its nearest end.
  bool GetUnitsFromTextIfAny(ustring const& text, int& position, ELengthUnit& unit) const;

  // ---- Areas and volumes ----------------------------------------------------
  //
  // Areas are held in square inches, volumes in cubic inches. They are shown
  // in a display unit that follows length_format():
  //   kLengthFormatDecimal      area_unit() or volume_unit()
  //   kLengthFormatFeetInches   inches below one square foot (144) or cubic
  //                             foot (1728), feet from there on; the signed
  //                             value is compared, and NaN counts as feet
  //   kLengthFormatDecimalFeet  feet
  //   kLengthFormatFractional   inches
  // A length format outside ELengthFormat, or an area or volume unit outside
  // its enumeration in the decimal format, shows the plain value (factor 1)
  // with an empty label.
  //
  // The labels are those of GetInchesString() to GetGallonsString(), looked
  // up on every call: a translation the application installs shows in the
  // next text. The exponents are the single units U+00B2 "²" and U+00B3 "³".
  // Examples below use default settings (feet and inches, area and volume
  // precision 2), '.' as the decimal separator and untranslated labels.

  // FormatArea()
  //
  // The area in its display unit, written by "%.*f" with area_precision()
  // decimals (so printf rounds the stored double, a tie to the even digit),
  // trailing decimal zeros and a bare point dropped, every '.' turned into
  // the system decimal separator; with `with_units`, a blank and
  // GetAreaUnitsString() of the same area follow. No approximation marker.
  //   FormatArea(288.0, true)   -> "2 ft²"       FormatArea(288.0, false) -> "2"
  //   FormatArea(143.99, true)  -> "143.99 in²"  FormatArea(1000.0, true) -> "6.94 ft²"
  //   FormatArea(216.0, true)   -> "1.5 ft²" ("1,5 ft²" with ',')
  //   area precision 0: FormatArea(360.0, true) -> "2 ft²" (2.5 goes to the even 2)
  //   decimal format, kAreaUnitSquareMeters: FormatArea(10000.0, true) -> "6.45 m²"
  //
  // Outside the domain: a negative precision counts as 0, one above 64 as
  // 64. NaN writes "nan" ("-nan" with its sign bit set) and infinities "inf"
  // or "-inf", each with the unit text of its display unit ("nan ft²" in feet
  // and inches). A negative area that rounds to zero keeps printf's sign:
  // "-0". Without a label the unit text is the bare exponent: "5 ²". Never
  // throws; allocates only for a text longer than 31 units.
  ustring FormatArea(double square_inches, bool with_units) const;

  // FormatVolume()
  //
  // FormatArea for a volume: volume_precision() decimals and
  // GetVolumeUnitsString(), with the same treatment outside the domain.
  //   FormatVolume(3456.0, true) -> "2 ft³"      FormatVolume(1000.0, true) -> "1000 in³"
  //   FormatVolume(5000.0, true) -> "2.89 ft³"
  //   decimal format, kVolumeUnitLiters:  FormatVolume(100.0, true) -> "1.64 L"
  //   decimal format, kVolumeUnitGallons: FormatVolume(462.0, true) -> "2 gal"
  ustring FormatVolume(double cubic_inches, bool with_units) const;

  // GetAreaUnitsString()
  //
  // The unit text an area of that size gets: its display unit's label, then
  // "²". The area matters only in feet and inches.
  //   GetAreaUnitsString(100.0) -> "in²"   GetAreaUnitsString(144.0) -> "ft²"
  //   decimal format, kAreaUnitSquareMeters: GetAreaUnitsString(0.0) -> "m²"
  // Without a label (see above): "²".
  ustring GetAreaUnitsString(double square_inches) const;

  // GetVolumeUnitsString()
  //
  // Likewise with "³", except that litres and gallons, which only the decimal
  // format shows, get their label alone.
  //   GetVolumeUnitsString(1728.0) -> "ft³"
  //   kVolumeUnitLiters: GetVolumeUnitsString(0.0) -> "L" in the decimal format,
  //                      "in³" in feet and inches, "ft³" in decimal feet
  // Without a label: "³".
  ustring GetVolumeUnitsString(double cubic_inches) const;

  // FormatAreaPrecisionString(), FormatVolumePrecisionString()
  //
  // The menu text of a precision: FormatPrecisionString(precision), a blank,
  // and the unit text of a zero area or volume (inches in feet and inches).
  // The precision text follows the length format, so it is a fraction in the
  // two fraction formats although areas and volumes are always decimal.
  //   FormatAreaPrecisionString(2)   -> "1/4 in²"
  //   FormatAreaPrecisionString(0)   -> "0 in²"
  //   FormatVolumePrecisionString(4) -> "1/16 in³"
  //   decimal format, kAreaUnitSquareMeters: FormatAreaPrecisionString(2)   -> "0.00 m²"
  //   decimal format, kVolumeUnitLiters:     FormatVolumePrecisionString(2) -> "0.00 L"
  // Any precision is taken as FormatPrecisionString takes it.
  ustring FormatAreaPrecisionString(int precision) const;
  ustring FormatVolumePrecisionString(int precision) const;

  // ParseArea()
  //
  // Reads a typed area into `square_inches`: a number, optionally followed by
  // a blank and a label, which may carry the exponent "²" or '2'. The label
  // is whatever follows the last blank and must equal one of the six area
  // labels as a whole, ignoring ASCII letter case. The number is all before
  // that blank and must be a number by quorin::osutils::TextToDouble (blanks,
  // a sign, digits with the system decimal separator; no "~", no exponent).
  // A number without a label is taken in square feet in decimal feet, in
  // area_unit() in the decimal format (square inches for a unit outside
  // EAreaUnit), and in square inches otherwise: a bare number is never the
  // square feet FormatArea may have meant.
  //   ParseArea("2 ft²")  -> true, 288.0      ParseArea("2 FT2") -> true, 288.0
  //   ParseArea("1.5 m2") -> true, 2325.0046500093003
  //   ParseArea("1.5")    -> true, 1.5        ParseArea("5²")    -> true, 5.0
  //   ParseArea("12")     -> true, 12.0 (a '2' is an exponent only after a label)
  //   ParseArea("3ft")    -> false, 0.0 (no blank, so all of it must be a number)
  //   ParseArea("3 sq ft"), ParseArea("10 sq"), ParseArea(" ft"), ParseArea("")
  //                       -> false, 0.0
  // Returns false exactly when the label or the number is not one; the value
  // is 0.0 then. A number beyond the double range reads as an infinity. A
  // label holding a blank (a translation such as "sq ft") cannot be read
  // back. Any text is safe; allocates only for texts longer than 31 units.
  bool ParseArea(ustring const& text, double& square_inches) const;

  // ParseVolume()
  //
  // ParseArea for a volume: the eight volume labels, the exponent "³" or '3',
  // cubic feet in decimal feet, volume_unit() in the decimal format and cubic
  // inches otherwise.
  //   ParseVolume("2 L")  -> true, 122.04748818946457   ParseVolume("2 gal") -> true, 462.0
  //   ParseVolume("1 ft3") -> true, 1728.0              ParseVolume("13")    -> true, 13.0
  bool ParseVolume(ustring const& text, double& cubic_inches) const;

 private:
  int length_precision_;
  ELengthFormat length_format_;
  ELengthUnit length_unit_;
  int area_precision_;
  EAreaUnit area_unit_;
  int volume_precision_;
  EVolumeUnit volume_unit_;
  bool suppress_units_display_;
  bool force_inch_display_;
  bool show_fraction_;
};
