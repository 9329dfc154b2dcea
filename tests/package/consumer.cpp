// An outside program using the installed library as a consumer would.
#include <cstdio>
#include <cstring>

#include "common/units/numericformatter.h"
#include "common/units/unitconversion.h"
#include "platform/quorin_ustring.h"

int main() {
  const quorin::utils::quorin_ustring text = CNumericFormatter::Format(2.675, 2);
  const bool ok = text == "~ 2.68" &&
                  quorin::units::conversion::toInchesFrom(kLengthUnitFeet) == 12.0 &&
                  RiravuDezazVersionNumber == 26.2 &&
                  std::strstr(reinterpret_cast<char const*>(RiravuDezazVersionString),
                              "common_units-26.2.242") != nullptr;
  std::printf("%s %s\n", text.utf8().c_str(), ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
