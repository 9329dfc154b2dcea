// A dimension field, as a modelling application's property panel has one.
//
// The field shows a length in the user's units and reads back what the user
// types. Its settings live in a LengthInfo, the application's units settings;
// the field builds its formatter from them (MakeLengthFormatter), listens for
// their change notifications and shows its value again in the new units, as a
// panel redraws when the user changes the preferences. It reads typed text in
// the field mode of the typed reader, which takes what people type ("12 ft",
// "5 feet 6 inches", "6-1/2\"") and turns down half-typed text ("5' -", "3/")
// with a reason and the column to point at.
//
//   dimension_field "5' 6 1/2\"" "12 ft"
// types each text into the field in turn and prints what the field then
// shows, then switches the settings to yards with two decimals and to
// millimetres with one, printing the field after each change.

#include <cstdio>

#include "common/units/lengthformatter.h"
#include "common/units/lengthinfo.h"
#include "common/units/settingsformatters.h"
#include "common/units/typedinput.h"
#include "platform/notificationcenter.h"
#include "platform/quorin_ustring.h"

namespace {

using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;

class DimensionField {
 public:
  explicit DimensionField(LengthInfo& settings)
      : settings_(settings), formatter_(quorin::units::MakeLengthFormatter(settings)) {
    // Any change of format, unit or precision re-formats the shown value.
    token_ = CNotificationCenter::Default().AddObserver([this](char const* name, void* sender) {
      if (sender != static_cast<UnitsInfo*>(&settings_)) return;
      if (name == UnitsInfo::kFormatChanged || name == UnitsInfo::kUnitsChanged ||
          name == UnitsInfo::kPrecisionChanged) {
        formatter_ = quorin::units::MakeLengthFormatter(settings_);
        Show();
      }
    });
  }
  ~DimensionField() { CNotificationCenter::Default().RemoveObserver(token_); }
  DimensionField(DimensionField const&) = delete;
  DimensionField& operator=(DimensionField const&) = delete;

  // What the user typed, committed with Enter. A text the reader turns down
  // leaves the value as it was, as a field does; one it reads with a doubt
  // is taken, with a note the field could show beside it.
  bool Commit(char const* typed) {
    const quorin_ustring text(typed);
    const typedinput::Reading reading =
        typedinput::ReadLength(text, formatter_, typedinput::ReadMode::kField);
    if (!reading.ok) {
      std::printf("%-14s -> not a length: %s at %d; the field keeps %s\n", typed,
                  typedinput::Describe(reading, text).utf8().c_str(), reading.column,
                  Text().utf8().c_str());
      return false;
    }
    inches_ = reading.value;
    if (reading.caution != typedinput::ReadCaution::kNone) {
      std::printf("%-14s -> %s (note: %s)\n", typed, Text().utf8().c_str(),
                  typedinput::CautionText(reading.caution));
    } else {
      std::printf("%-14s -> %s\n", typed, Text().utf8().c_str());
    }
    return true;
  }

  void Show() const { std::printf("%-14s    %s\n", "", Text().utf8().c_str()); }

 private:
  // The value as the settings ask, "~ " marker included unless they turn it off.
  quorin_ustring Text() const {
    quorin_ustring text = formatter_.Format(inches_);
    if (settings_.GetSuppressApproximateDisplay()) quorin::units::DropApproximateMarker(text);
    return text;
  }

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

  // A preferences dialog applies its changes together: the last one
  // announces them, and the field redraws once.
  std::printf("settings: yards, two decimals\n");
  settings.SetFormat(UnitsInfo::kFormatDecimal, false);
  settings.SetUnits(UnitsInfo::kUnitsYards, false);
  settings.SetPrecision(2);
  std::printf("settings: millimetres, one decimal\n");
  settings.SetUnits(UnitsInfo::kUnitsMillimeters, false);
  settings.SetPrecision(1);
  return rejected == 0 ? 0 : 1;  // 1 when the field turned a text down
}
