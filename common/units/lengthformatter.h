#pragma once

// CLengthFormatter: length, area and volume text, and reading it back.

#include "common/units/riravudezaz_export.h"
#include "common/units/unitconversion.h"
#include "platform/quorin_ustring.h"

// The ten settings of a CLengthFormatter, in its order.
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

  CLengthFormatter() noexcept;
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
  bool suppress_units_display() const noexcept { return suppress_units_display_; }
  void set_suppress_units_display(bool on) noexcept { suppress_units_display_ = on; }
  bool force_inch_display() const noexcept { return force_inch_display_; }
  void set_force_inch_display(bool on) noexcept { force_inch_display_ = on; }
  bool show_fraction() const noexcept { return show_fraction_; }
  void set_show_fraction(bool on) noexcept { show_fraction_ = on; }

  ELengthUnit GetCorrectedLengthUnit() const noexcept;
  static ustring GetUnitsString(ELengthUnit unit);

  static ustring GetInchesString();
  static ustring GetFeetString();
  static ustring GetMillimetersString();
  static ustring GetCentimetersString();
  static ustring GetMetersString();
  static ustring GetYardsString();
  static ustring GetLitersString();
  static ustring GetGallonsString();

  // ---- Length text ----------------------------------------------------------

  ustring FormatInches(double value, ELengthFormat format, int precision, ELengthUnit unit) const;
  ustring Format(double inches) const;
  ustring Format(double inches, ELengthFormat format, int precision, ELengthUnit unit) const;
  ustring FormatAndStrip(double inches, ELengthFormat format, int precision, ELengthUnit unit,
                         bool keep_units) const;
  ustring FormatCoordinates(double x, double y, double z) const;
  double Round(double value, ELengthFormat format, int precision) const noexcept;
  double GetLengthPrecisionAsLength(ELengthFormat format, int precision) const noexcept;
  double GetLengthPrecisionAsLength() const noexcept;
  ustring FormatPrecisionString(int precision) const;

  // ---- Length parsing -------------------------------------------------------

  bool Parse(ustring const& text, double& inches, ELengthFormat format, ELengthUnit unit) const;
  bool Parse(ustring const& text, double& inches) const;
  int Parse(ustring const& text, int count, double* values) const;
  bool ParseInches(ustring text, double& inches, ELengthFormat format, ELengthUnit unit) const;
  bool ParseInches(ustring text, double& inches) const;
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
