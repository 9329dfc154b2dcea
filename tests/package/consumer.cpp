// An outside program using the installed library as a consumer would: a
// length, an area, an angle, a scale and a settings object, round trip.
#include <cstdio>
#include <cstring>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/lengthinfo.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/settingsformatters.h"
#include "common/units/unitconversion.h"
#include "platform/notificationcenter.h"
#include "platform/quorin_ustring.h"

namespace {

// Returns ok unchanged, and main combines the results with &=, which does not short-circuit, so
// one failure does not hide the later checks.
bool Check(bool ok, char const* what) {
  if (!ok) std::printf("WRONG: %s\n", what);
  return ok;
}

}  // namespace

int main() {
  bool ok = true;
  ok &= Check(CNumericFormatter::Format(2.675, 2) == "~ 2.68", "number text");
  ok &= Check(quorin::units::conversion::toInchesFrom(kLengthUnitFeet) == 12.0, "feet factor");
  ok &= Check(RiravuDezazVersionNumber == 26.2 &&
                  std::strstr(reinterpret_cast<char const*>(RiravuDezazVersionString),
                              "common_units-26.2.242") != nullptr,
              "version symbols");

  const CLengthFormatter lengths;
  // 66.5 inches are 5 feet, or 60 inches, plus 6 1/2; parsing that text has to give back exactly
  // 66.5.
  const quorin::utils::quorin_ustring text = lengths.Format(66.5);
  double inches = 0.0;
  ok &= Check(text == "5' 6 1/2\"" && lengths.Parse(text, inches) && inches == 66.5, "length");
  // 288 square inches divided by 144 are 2 square feet; the two bytes after "ft" are the UTF-8
  // form of the superscript two.
  ok &= Check(lengths.FormatArea(288.0, true) == "2 ft\xC2\xB2", "area");
  ok &= Check(CAngleFormatter().Format(0.7853981633974483) == "45.0", "angle");
  ok &= Check(ScaleFormatter::Parse(ScaleFormatter::Format(0.01)) == 0.01, "scale");

  // A settings object announces its changes; a subclass outside the library
  // needs the exported vtable and typeinfo.
  struct Observed : quorin::units::LengthInfo {};
  Observed info;
  int sent = 0;
  // The sender arrives as void*, so it is compared with the address of the UnitsInfo base, not of
  // the derived object. The lambda refers to locals of main, so it is removed again before they go
  // away.
  const int token = CNotificationCenter::Default().AddObserver([&](char const* name, void* sender) {
    sent += name == quorin::units::UnitsInfo::kPrecisionChanged &&
            sender == static_cast<quorin::units::UnitsInfo*>(&info);
  });
  info.SetPrecision(3);
  CNotificationCenter::Default().RemoveObserver(token);
  // The caller owns what Clone returns and deletes it through the base pointer.
  quorin::units::UnitsInfo* copy = info.Clone();
  ok &= Check(sent == 1 && copy->GetPrecision() == 3 && copy->GetType() == 0, "settings model");
  delete copy;

  quorin::units::LengthInfo yards;
  yards.SetUnits(quorin::units::UnitsInfo::kUnitsYards, false);
  ok &= Check(quorin::units::MakeLengthFormatter(yards).Format(36.0) == "1.00 yd",
              "settings formatter");

  std::printf("%s %s\n", text.utf8().c_str(), ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
