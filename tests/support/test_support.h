#pragma once

// What the test programs share: special values, text helpers, the unit
// factors computed from their definitions, the scale expressions, one
// notification recorder, a mismatch collector for long random runs and the
// base of the suites that need ',' as the decimal separator.

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"
#include "common/units/unitsinfo.h"
#include "platform/quorin_ustring.h"

namespace test_support {

using quorin::utils::quorin_ustring;

// ---- Values -------------------------------------------------------------------

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Stored in an out-parameter before a call: the call must overwrite it, or
// must leave it alone where the contract says so.
inline constexpr double kSentinel = -999.0;

// How many times longer the random sweeps run: 1 by default, more in builds
// configured with RIRAVUDEZAZ_LONG_TESTS.
#ifndef RIRAVUDEZAZ_SWEEP_SCALE
#define RIRAVUDEZAZ_SWEEP_SCALE 1
#endif
inline constexpr int kSweepScale = RIRAVUDEZAZ_SWEEP_SCALE;

// The same double, NaN equal to NaN; -0 equals 0.
bool SameValue(double a, double b);
// The same double, NaN equal to NaN; the sign of zero counts.
bool SameBits(double a, double b);

// ---- Text -----------------------------------------------------------------------

// printf into a std::string, any length.
__attribute__((format(printf, 1, 2))) std::string Printf(char const* format, ...);

// The pieces one after another. Appending, where "text" + a returned string
// would insert before it, keeps g++ -O3 from seeing an overlap that is none.
template <typename... Pieces>
std::string Cat(Pieces const&... pieces) {
  std::string out;
  (out.append(std::string_view(pieces)), ...);
  return out;
}

// Shortest text that reads back as `v` ("%.17g").
std::string Show(double v);

// The library's text as UTF-8, for comparisons with literals.
inline std::string Utf8(quorin_ustring const& text) { return text.utf8(); }
// UTF-8 text for the library.
inline quorin_ustring Text(std::string const& utf8) { return quorin_ustring(utf8); }
// The UTF-16 units of `text`, and back.
std::u16string Utf16(quorin_ustring const& text);
quorin_ustring FromUtf16(std::u16string_view units);
// ASCII or Latin-1 bytes as UTF-16 units, one for one.
std::u16string Widen(std::string_view bytes);
// Printable ASCII kept, every other unit as \uXXXX.
std::string Escaped(std::u16string_view units);

// The system decimal separator, and `text` with every '.' replaced by it.
char SystemSeparator();
std::string WithSystemSeparator(std::string text);

// `text` without the zeros that end its fraction, and without a '.' left last.
std::string StripFractionZeros(std::string text);

// UTF-16 units in a vector, for models that cut and search texts; they need
// no NUL. Ttof is ReadDouble's value, 0 where nothing is read.
using Units = std::vector<unsigned short>;
Units UnitsOf(quorin_ustring const& text);
quorin_ustring FromUnits(Units const& units);
bool ReadDouble(Units const& units, double& value);
double Ttof(Units const& units);

// ---- Random texts -------------------------------------------------------------------

// One of `pieces`, and up to `most` of them in a row.
std::string Pick(std::mt19937& rng, std::vector<std::string> const& pieces);
std::string RandomPieces(std::mt19937& rng, std::vector<std::string> const& pieces, int most);
// Now and then an embedded NUL, a lone surrogate or another odd unit in
// `utf8`, which the UTF-8 form could not carry.
quorin_ustring WithOddUnits(std::mt19937& rng, std::string const& utf8);

// ---- The number text every formatter writes --------------------------------------------

// Written out step by step: half away from zero through a signed 32-bit
// integer, printf of the rounded value, "~ " when the rounding moved the value
// by more than 1e-7, the system separator.
double ReferenceRound(double value, int precision);
std::string ReferenceFormat(double value, int precision);

// ---- Unit factors from their definitions ----------------------------------------

namespace factors {
inline constexpr double kMillimetersPerInch = 25.4;  // the international inch
inline constexpr double kCentimetersPerInch = kMillimetersPerInch / 10;
inline constexpr double kMetersPerInch = kMillimetersPerInch / 1000;
inline constexpr double kInchesPerFoot = 12;
inline constexpr double kInchesPerYard = 36;
inline constexpr double kPointsPerInch = 72;
inline constexpr double kCubicInchesPerGallon = 231;  // the US liquid gallon
inline constexpr double kCubicCentimetersPerLiter = 1000;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;
inline constexpr double kRadiansPerGradian = std::numbers::pi / 200;

inline constexpr double kInchesPerMillimeter = 1 / kMillimetersPerInch;
inline constexpr double kInchesPerCentimeter = 1 / kCentimetersPerInch;
inline constexpr double kInchesPerMeter = 1 / kMetersPerInch;

// Inches, square inches and cubic inches per unit, in the order of
// ELengthUnit, EAreaUnit and EVolumeUnit.
inline constexpr double kInchesPer[6] = {
    1, kInchesPerFoot, kInchesPerMillimeter, kInchesPerCentimeter, kInchesPerMeter, kInchesPerYard};
inline constexpr double kUnitsPerInch[6] = {1,
                                            1 / kInchesPerFoot,
                                            kMillimetersPerInch,
                                            kCentimetersPerInch,
                                            kMetersPerInch,
                                            1 / kInchesPerYard};
inline constexpr double kSquareInchesPer[6] = {1,
                                               kInchesPerFoot* kInchesPerFoot,
                                               1 / (kMillimetersPerInch * kMillimetersPerInch),
                                               1 / (kCentimetersPerInch * kCentimetersPerInch),
                                               1 / (kMetersPerInch * kMetersPerInch),
                                               kInchesPerYard* kInchesPerYard};
inline constexpr double kCubicInchesPer[8] = {
    1,
    kInchesPerFoot* kInchesPerFoot* kInchesPerFoot,
    1 / (kMillimetersPerInch * kMillimetersPerInch * kMillimetersPerInch),
    1 / (kCentimetersPerInch * kCentimetersPerInch * kCentimetersPerInch),
    1 / (kMetersPerInch * kMetersPerInch * kMetersPerInch),
    kInchesPerYard* kInchesPerYard* kInchesPerYard,
    kCubicCentimetersPerLiter / (kCentimetersPerInch * kCentimetersPerInch * kCentimetersPerInch),
    kCubicInchesPerGallon};
}  // namespace factors

// ---- The scale expressions --------------------------------------------------------

// The ECMAScript expressions a drawing scale is read with: the separators
// between its two sides, the text of a plain number, and the unit text at
// the end of a side.
std::regex const& ScaleSeparatorPattern();  // [:\/=]
std::regex const& ScaleNumberPattern();     // [0-9\.\,]*
std::regex const& ScaleUnitPattern();       // ([^\d\s]+)$

// ---- Notifications ------------------------------------------------------------------

struct Notification {
  char const* name;  // compared as a pointer: the setters send the very constants
  void* sender;
  bool operator==(Notification const&) const = default;
};
void PrintTo(Notification const& n, std::ostream* out);

// Records what the default notification centre delivers while it lives.
// `also`, when given, runs on each delivery as well, for checks of what an
// observer can see at that moment.
class NotificationRecorder {
 public:
  using Observer = std::function<void(char const* name, void* sender)>;
  explicit NotificationRecorder(Observer also = {});
  ~NotificationRecorder();
  NotificationRecorder(NotificationRecorder const&) = delete;
  NotificationRecorder& operator=(NotificationRecorder const&) = delete;

  // What was delivered since the last call.
  std::vector<Notification> Take();

 private:
  std::vector<Notification> seen_;
  Observer also_;
  int token_;
};

// The notification `info` sends about itself.
inline Notification Sent(char const* name, quorin::units::UnitsInfo& info) {
  return {name, static_cast<quorin::units::UnitsInfo*>(&info)};
}

// Exactly one notification `name` from `sender` since the last Take, or none.
void ExpectOne(NotificationRecorder& recorder, char const* name, quorin::units::UnitsInfo& sender);
void ExpectNone(NotificationRecorder& recorder);

// The five options of a settings object by number: 0 suppress units,
// 1 suppress dashes, 2 force units, 3 show fraction, 4 suppress approximate.
bool Option(quorin::units::UnitsInfo const& info, int k);
void SetOption(quorin::units::UnitsInfo& info, int k, bool on);

// ---- Long random runs --------------------------------------------------------------

// Collects the mismatches of a long random run: the first three of each kind
// fail at once with their details, the rest are counted and reported when
// the collector goes.
class Mismatches {
 public:
  Mismatches() = default;
  Mismatches(Mismatches const&) = delete;
  Mismatches& operator=(Mismatches const&) = delete;
  ~Mismatches();
  void Add(std::string const& kind, std::string const& detail);

 private:
  std::map<std::string, int> by_kind_;
};

// ---- Settings objects -------------------------------------------------------------

// A LengthInfo or AngleInfo with these settings, set without notifying.
inline quorin::units::LengthInfo LengthSettings(quorin::units::UnitsInfo::Format format,
                                                quorin::units::UnitsInfo::Units units,
                                                int precision) {
  quorin::units::LengthInfo info;
  info.SetFormat(format, false);
  info.SetUnits(units, false);
  info.SetPrecision(precision, false);
  return info;
}
inline quorin::units::AngleInfo AngleSettings(quorin::units::UnitsInfo::Units units,
                                              int precision) {
  quorin::units::AngleInfo info;
  info.SetUnits(units, false);
  info.SetPrecision(precision, false);
  return info;
}

// ---- The comma suites --------------------------------------------------------------

// Base of the suites that need ',' as the decimal separator: the separator
// is set once, before anything reads it, by --decimal-separator=, on the
// command line. Without it the suite is skipped.
class CommaSuite : public testing::Test {
 protected:
  void SetUp() override;
};

}  // namespace test_support
