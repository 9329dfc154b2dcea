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

  ustring FormatArea(double square_inches, bool with_units) const;
  ustring FormatVolume(double cubic_inches, bool with_units) const;
  ustring GetAreaUnitsString(double square_inches) const;
  ustring GetVolumeUnitsString(double cubic_inches) const;
  ustring FormatAreaPrecisionString(int precision) const;
  ustring FormatVolumePrecisionString(int precision) const;
  bool ParseArea(ustring const& text, double& square_inches) const;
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
