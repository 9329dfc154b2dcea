// A dimension field, as a modelling application's property panel has one.
//
// The field shows a length in the user's units and reads back what the user
// types. Its settings live in a LengthInfo, the application's units settings;
// the field listens for their change notifications and shows its value again
// in the new units, as a panel redraws when the user changes the preferences.
//
//   dimension_field "5' 6 1/2\"" "12 ft"
// types each text into the field in turn, prints what the field then shows,
// switches the settings to millimetres with one decimal, and prints the field
// again.

#include <cstdio>

#include "common/units/lengthformatter.h"
#include "common/units/lengthinfo.h"
#include "platform/notificationcenter.h"
#include "platform/quorin_ustring.h"

namespace {

using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
using quorin::utils::quorin_ustring;

// The length formatter that writes what the settings ask for. The first five
// units are numbered alike in both enumerations; the settings' points and
// yards have no length-text unit and fall back to inches.
CLengthFormatter FormatterFor(LengthInfo const& settings) {
  CLengthFormatter formatter;
  formatter.set_length_format(static_cast<ELengthFormat>(settings.GetFormat()));
  const UnitsInfo::Units units = settings.GetUnits();
  formatter.set_length_unit(units <= UnitsInfo::kUnitsMeters ? static_cast<ELengthUnit>(units)
                                                             : kLengthUnitInches);
  formatter.set_length_precision(settings.GetPrecision());
  formatter.set_suppress_units_display(settings.GetSuppressUnitsDisplay());
  formatter.set_show_fraction(settings.GetShowFraction());
  return formatter;
}

class DimensionField {
 public:
  explicit DimensionField(LengthInfo& settings) : settings_(settings), formatter_(FormatterFor(settings)) {
    // Any change of format, unit or precision re-formats the shown value.
    token_ = CNotificationCenter::Default().AddObserver([this](char const* name, void* sender) {
      if (sender != static_cast<UnitsInfo*>(&settings_)) return;
      if (name == UnitsInfo::kFormatChanged || name == UnitsInfo::kUnitsChanged ||
          name == UnitsInfo::kPrecisionChanged) {
        formatter_ = FormatterFor(settings_);
        Show();
      }
    });
  }
  ~DimensionField() { CNotificationCenter::Default().RemoveObserver(token_); }
  DimensionField(DimensionField const&) = delete;
  DimensionField& operator=(DimensionField const&) = delete;

  // What the user typed, committed with Enter. A text the formatter cannot
  // read leaves the value as it was, as a field does.
  bool Commit(char const* typed) {
    double inches = 0.0;
    if (!formatter_.Parse(quorin_ustring(typed), inches)) {
      std::printf("%-14s -> not a length; the field keeps %s\n", typed,
                  formatter_.Format(inches_).utf8().c_str());
      return false;
    }
    inches_ = inches;
    std::printf("%-14s -> %s\n", typed, formatter_.Format(inches_).utf8().c_str());
    return true;
  }

  void Show() const { std::printf("%-14s    %s\n", "", formatter_.Format(inches_).utf8().c_str()); }

 private:
  LengthInfo& settings_;
  CLengthFormatter formatter_;
  double inches_ = 0.0;
  int token_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  LengthInfo settings;
  settings.SetFormat(UnitsInfo::kFormatFeetInches, false);
  settings.SetPrecision(4, false);  // sixteenths

  DimensionField field(settings);
  int rejected = 0;
  for (int i = 1; i < argc; ++i) rejected += field.Commit(argv[i]) ? 0 : 1;
  if (argc < 2) field.Commit("5' 6 1/2\"");

  std::printf("settings: millimetres, one decimal\n");
  settings.SetFormat(UnitsInfo::kFormatDecimal);  // each change redraws the field
  settings.SetUnits(UnitsInfo::kUnitsMillimeters);
  settings.SetPrecision(1);
  return rejected == 0 ? 0 : 1;  // 1 when the field turned a text down
}
