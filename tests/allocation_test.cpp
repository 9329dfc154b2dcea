// The promise every header makes for its hot calls: formatting and reading
// ordinary texts (up to 31 UTF-16 units) allocates nothing. This program
// counts every operator new (bench/counting_new.cpp), and runs each call
// twice: once to fill what is built on first use (the settings' precision
// tables, the separator latch), then counted.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bench/counting_new.h"
#include "common/units/angleformatter.h"
#include "common/units/angleinfo.h"
#include "common/units/anglenotations.h"
#include "common/units/lengthformatter.h"
#include "common/units/lengthinfo.h"
#include "common/units/lengthnotations.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/settingsformatters.h"
#include "common/units/typedinput.h"
#include "platform/localization.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

namespace {

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;

// What one call allocates, after a first call that may fill caches.
std::size_t AllocationsOf(std::function<void()> const& call) {
  call();
  // Read only after the first call, so what that call built is not charged. Building the
  // std::function from a capturing lambda may allocate too, but the caller has done that before
  // this function starts. The result is a difference of two readings, so the counter need not
  // start at zero.
  const std::size_t before = ThreadAllocations();
  call();
  return ThreadAllocations() - before;
}

// Pairs a label for the failure message with a call that AllocationsOf runs twice. Apart from
// filled caches, a call must leave nothing behind that gives its second run less work than its
// first, or the count would be of something else.
struct HotCall {
  char const* name;
  std::function<void()> call;
};

// Results go here so that no call is optimised away.
volatile double g_sink = 0.0;
// The read and the write are spelled out because C++20 deprecates += on a volatile. The sum has no
// meaning and no test looks at it.
void Keep(double v) { g_sink = g_sink + v; }
void Keep(quorin_ustring const& text) { g_sink = g_sink + text.length(); }
void Keep(typedinput::Reading const& reading) { g_sink = g_sink + reading.value + reading.column; }

// Guards the other tests: a counter that stayed at 0 would let them all pass. 1e300 written out
// has 301 digits before the decimal point, far over the 31 units that fit without the heap. The
// checks ask for at least one allocation, since the exact number is not part of the promise.
TEST(Allocation, CountsWhatItShouldCount) {
  // The counter sees the library's allocations: a long text goes to the heap.
  EXPECT_GE(AllocationsOf([] { Keep(CNumericFormatter::Format(1e300, 3)); }), 1u);
  EXPECT_GE(AllocationsOf([] { Keep(quorin_ustring(std::string(100, 'x'))); }), 1u);
}

// Prepares formatters and texts, then a table of calls, then measures each entry. The preparation
// may allocate freely because it lies outside the counted runs. A new entry has to pass its result
// to Keep and use texts within 31 UTF-16 units.
TEST(Allocation, HotCallsAllocateNothingOnOrdinaryTexts) {
  const CLengthFormatter feet;  // feet and inches, sixteenths
  // Lengths go in as inches: this formatter turns the 12.5 of the table into 12.5 * 25.4 = 317.5
  // mm, which one decimal holds exactly and which is the length in mm_text.
  CLengthFormatter metric;
  metric.set_length_format(kLengthFormatDecimal);
  metric.set_length_unit(kLengthUnitMillimeters);
  metric.set_length_precision(1);
  metric.set_area_unit(kAreaUnitSquareMeters);
  metric.set_volume_unit(kVolumeUnitLiters);
  CLengthFormatter decimal_feet;
  decimal_feet.set_length_format(kLengthFormatDecimalFeet);
  decimal_feet.set_length_precision(2);
  CLengthFormatter fractional;
  fractional.set_length_format(kLengthFormatFractional);
  const CAngleFormatter angles;
  LengthInfo length_settings;
  length_settings.SetFormat(UnitsInfo::kFormatDecimal, false);
  length_settings.SetUnits(UnitsInfo::kUnitsYards, false);
  length_settings.SetSuppressApproximateDisplay(true);
  AngleInfo angle_settings;
  angle_settings.SetUnits(UnitsInfo::kUnitsDegrees, false);

  // Built once here, so that reading the texts is counted but making them is not. The longest,
  // bearing_text, has 17 UTF-16 units, well inside the 31.
  const quorin_ustring feet_text("~ -5' 6 1/2\"");
  const quorin_ustring dash_text("5'-6 1/2\"");
  const quorin_ustring mm_text("317.5 mm");
  const quorin_ustring inches_text("6 1/2");
  const quorin_ustring list_text("1' 2\", ~ 3\", 0\"");
  const quorin_ustring area_text("2 ft\xC2\xB2");
  const quorin_ustring volume_text("1.5 L");
  const quorin_ustring angle_text("~ 30");
  const quorin_ustring slope_text("1:12");
  const quorin_ustring scale_text("1 cm = 1 m");
  const quorin_ustring ratio_text("1:100");
  const quorin_ustring number_text("~ 2.5");
  const quorin_ustring typed_text("5 ft 6 1/2 in");
  const quorin_ustring typed_bad("5 fx");
  const quorin_ustring typed_area("2 sq ft");
  const quorin_ustring typed_volume("3 cu ft");
  // The literal has to be cut after the degree sign: a hex escape takes all the hex digits that
  // follow it, so joining the 15 to it would make one escape too large for a char. The compiler
  // joins the two halves after the escapes are read. The bearing and azimuth texts below are cut
  // for the same reason.
  const quorin_ustring typed_angle(
      "30\xC2\xB0"
      "15'");
  const quorin_ustring bearing_text(
      "~ N 45\xC2\xB0"
      "30'00.5\" W");
  const quorin_ustring grads_text("~ -50.0000g");
  const quorin_ustring azimuth_text(
      "135\xC2\xB0"
      "00'00\"");
  const quorin_ustring half_bearing("N 45\xC2\xB0");
  const quorin_ustring typed_scale("1/4\" = 1'-0\"");

  // Lambdas with [&] refer to the locals above, so the table must not outlive this test body.
  // Storing them in std::function may allocate, which does not matter here because counting starts
  // later, in the loop.
  const std::vector<HotCall> calls = {
      // Numbers.
      {"CNumericFormatter::Format", [] { Keep(CNumericFormatter::Format(3.14159, 2)); }},
      {"CNumericFormatter::Format member", [] { Keep(CNumericFormatter(0).Format(-2.5)); }},
      {"CNumericFormatter::Round", [] { Keep(CNumericFormatter::Round(2.675, 2)); }},
      {"CNumericFormatter::Parse",
       [&] {
         // v is set afresh in each run, so the warm-up and the counted run do the same work.
         // Choosing v or -v by the returned bool puts both results into the sink; the parsing
         // entries below follow the same pattern.
         double v = 0.0;
         Keep(CNumericFormatter::Parse(number_text, v) ? v : -v);
       }},
      {"CNumericFormatter::TTOF", [&] { Keep(CNumericFormatter::TTOF(mm_text)); }},
      {"CNumericFormatter separators",
       [] {
         Keep(CNumericFormatter::GetDecimalPointChar() + CNumericFormatter::GetSeparatorChar());
       }},
      {"TextToDouble",
       [&] {
         // The 5 covers the characters 317.5 at the front of mm_text and leaves out the space and
         // the unit.
         double v = 0.0;
         Keep(quorin::osutils::TextToDouble(mm_text.c_str(), 5, v) ? v : -v);
       }},
      // Lengths.
      {"CLengthFormatter::Format feet and inches", [&] { Keep(feet.Format(66.5)); }},
      {"CLengthFormatter::Format marked", [&] { Keep(feet.Format(-11.97)); }},
      {"CLengthFormatter::Format decimal", [&] { Keep(metric.Format(12.5)); }},
      {"CLengthFormatter::Format decimal feet", [&] { Keep(decimal_feet.Format(30.0)); }},
      {"CLengthFormatter::Format fractional", [&] { Keep(fractional.Format(66.5)); }},
      {"CLengthFormatter::FormatInches",
       [&] { Keep(feet.FormatInches(6.5, kLengthFormatFeetInches, 4, kLengthUnitInches)); }},
      {"CLengthFormatter::FormatAndStrip",
       [&] { Keep(feet.FormatAndStrip(12.5, kLengthFormatDecimal, 2, kLengthUnitFeet, true)); }},
      {"CLengthFormatter::FormatCoordinates",
       [&] { Keep(feet.FormatCoordinates(14.0, 3.0, 0.0)); }},
      {"CLengthFormatter::FormatPrecisionString", [&] { Keep(feet.FormatPrecisionString(4)); }},
      {"CLengthFormatter::Round", [&] { Keep(feet.Round(66.4, kLengthFormatFeetInches, 4)); }},
      {"CLengthFormatter::GetUnitsString",
       [] { Keep(CLengthFormatter::GetUnitsString(kLengthUnitYards)); }},
      {"CLengthFormatter labels",
       [] {
         Keep(CLengthFormatter::GetInchesString());
         Keep(CLengthFormatter::GetGallonsString());
       }},
      {"CLengthFormatter::Parse",
       [&] {
         double v = 0.0;
         Keep(feet.Parse(feet_text, v) ? v : -v);
       }},
      {"CLengthFormatter::Parse dash",
       [&] {
         double v = 0.0;
         Keep(feet.Parse(dash_text, v) ? v : -v);
       }},
      {"CLengthFormatter::Parse metric",
       [&] {
         double v = 0.0;
         Keep(metric.Parse(mm_text, v) ? v : -v);
       }},
      {"CLengthFormatter::Parse list",
       [&] {
         // The array has room for the 3 values asked for, one for each length in list_text: 14, 3
         // and 0 inches, the middle one marked as approximate.
         double v[3] = {};
         Keep(feet.Parse(list_text, 3, v) + v[0]);
       }},
      {"CLengthFormatter::ParseInches",
       [&] {
         double v = 0.0;
         Keep(feet.ParseInches(inches_text, v) ? v : -v);
       }},
      {"CLengthFormatter::GetUnitsFromTextIfAny",
       [&] {
         int position = 3;
         ELengthUnit unit = kLengthUnitInches;
         Keep(feet.GetUnitsFromTextIfAny(mm_text, position, unit) ? unit : -1);
       }},
      // Areas and volumes.
      {"CLengthFormatter::FormatArea", [&] { Keep(feet.FormatArea(288.0, true)); }},
      {"CLengthFormatter::FormatArea metric", [&] { Keep(metric.FormatArea(15500.0, true)); }},
      {"CLengthFormatter::FormatVolume", [&] { Keep(metric.FormatVolume(100.0, true)); }},
      {"CLengthFormatter::GetAreaUnitsString", [&] { Keep(feet.GetAreaUnitsString(288.0)); }},
      {"CLengthFormatter::FormatAreaPrecisionString",
       [&] { Keep(metric.FormatAreaPrecisionString(2)); }},
      {"CLengthFormatter::ParseArea",
       [&] {
         double v = 0.0;
         Keep(feet.ParseArea(area_text, v) ? v : -v);
       }},
      {"CLengthFormatter::ParseVolume",
       [&] {
         double v = 0.0;
         Keep(metric.ParseVolume(volume_text, v) ? v : -v);
       }},
      // Angles.
      {"CAngleFormatter::Format", [&] { Keep(angles.Format(1.0)); }},
      {"CAngleFormatter::FormatDegrees", [&] { Keep(angles.FormatDegrees(22.5)); }},
      {"CAngleFormatter::Parse",
       [&] {
         double v = 0.0;
         Keep(angles.Parse(angle_text, v) ? v : -v);
       }},
      {"CAngleFormatter::Parse slope",
       [&] {
         double v = 0.0;
         Keep(angles.Parse(slope_text, v) ? v : -v);
       }},
      {"CAngleFormatter::ParseSlope",
       [&] {
         // The copy is made inside the counted run, so this entry also requires that copying a
         // short quorin_ustring stays off the heap.
         quorin_ustring text = slope_text;
         double v = 0.0;
         Keep(angles.ParseSlope(text, v) ? v : -v);
       }},
      // Scales.
      {"ScaleFormatter::Format", [] { Keep(ScaleFormatter::Format(0.01)); }},
      {"ScaleFormatter::Format enlarging", [] { Keep(ScaleFormatter::Format(2.5)); }},
      {"ScaleFormatter::Parse lengths", [&] { Keep(ScaleFormatter::Parse(scale_text)); }},
      {"ScaleFormatter::Parse ratio", [&] { Keep(ScaleFormatter::Parse(ratio_text)); }},
      // Typed input, both modes.
      {"ReadLength",
       [&] { Keep(typedinput::ReadLength(typed_text, feet, typedinput::ReadMode::kCompatible)); }},
      {"ReadLength field",
       [&] { Keep(typedinput::ReadLength(typed_text, feet, typedinput::ReadMode::kField)); }},
      {"ReadLength format and unit",
       [&] {
         Keep(typedinput::ReadLength(mm_text, kLengthFormatDecimal, kLengthUnitMillimeters,
                                     typedinput::ReadMode::kCompatible));
       }},
      {"ReadLength refused",
       [&] { Keep(typedinput::ReadLength(typed_bad, feet, typedinput::ReadMode::kCompatible)); }},
      {"ReadLength refused, described",
       [&] {
         const typedinput::Reading reading =
             typedinput::ReadLength(typed_bad, feet, typedinput::ReadMode::kCompatible);
         Keep(typedinput::Describe(reading, typed_bad));
       }},
      {"ReadArea",
       [&] { Keep(typedinput::ReadArea(typed_area, feet, typedinput::ReadMode::kCompatible)); }},
      {"ReadVolume",
       [&] {
         Keep(typedinput::ReadVolume(typed_volume, feet, typedinput::ReadMode::kCompatible));
       }},
      {"ReadAngle",
       [&] { Keep(typedinput::ReadAngle(typed_angle, typedinput::ReadMode::kCompatible)); }},
      {"ReadAngle field",
       [&] { Keep(typedinput::ReadAngle(slope_text, typedinput::ReadMode::kField)); }},
      // Angle notations, written and read back.
      {"angles::FormatDms", [] { Keep(quorin::units::angles::FormatDms(0.7766715171374768)); }},
      {"angles::FormatGrads", [] { Keep(quorin::units::angles::FormatGrads(-1.0)); }},
      {"angles::FormatRadians", [] { Keep(quorin::units::angles::FormatRadians(1.0)); }},
      {"angles::FormatBearing",
       [] { Keep(quorin::units::angles::FormatBearing(-1.784599160164202)); }},
      {"angles::FormatAzimuth",
       [] {
         Keep(quorin::units::angles::FormatAzimuth(1.0, {{}, true}));
       }},
      {"angles::FormatGrade", [] { Keep(quorin::units::angles::FormatGrade(0.0831)); }},
      {"angles::FormatPitch", [] { Keep(quorin::units::angles::FormatPitch(-0.5)); }},
      {"ReadAngle bearing",
       [&] { Keep(typedinput::ReadAngle(bearing_text, typedinput::ReadMode::kField)); }},
      {"ReadAngle grads",
       [&] { Keep(typedinput::ReadAngle(grads_text, typedinput::ReadMode::kCompatible)); }},
      {"ReadAngle azimuth",
       [&] {
         // Without the azimuth reference the text would read as 135° counter-clockwise from east.
         // With it the direction is 90 - 135 = -45°, that is 315°.
         Keep(typedinput::ReadAngle(azimuth_text, typedinput::ReadMode::kField,
                                    {typedinput::AngleReference::kAzimuth}));
       }},
      {"ReadAngle half-typed bearing",
       [&] { Keep(typedinput::ReadAngle(half_bearing, typedinput::ReadMode::kField)); }},
      {"ReadScale",
       [&] { Keep(typedinput::ReadScale(typed_scale, typedinput::ReadMode::kCompatible)); }},
      {"FormatArchitecturalScale", [] { Keep(typedinput::FormatArchitecturalScale(1.0 / 48)); }},
      // Settings and the formatters built from them.
      {"MakeLengthFormatter",
       [&] { Keep(quorin::units::MakeLengthFormatter(length_settings).length_precision()); }},
      {"MakeAngleFormatter",
       [&] { Keep(quorin::units::MakeAngleFormatter(angle_settings).precision()); }},
      {"FormatLength", [&] { Keep(quorin::units::FormatLength(length_settings, 37.0)); }},
      {"FormatAngle", [&] { Keep(quorin::units::FormatAngle(angle_settings, 1.0)); }},
      {"DropApproximateMarker",
       [] {
         // Made anew in each run: the function works on the text it is given, so the counted run
         // has to start from a marked text again. Constructing these 11 units is therefore counted
         // as well.
         quorin_ustring text("~ 5' 6 1/2\"");
         Keep(quorin::units::DropApproximateMarker(text) ? text.length() : 0);
       }},
      {"LengthInfo precisions and steps",
       [&] {
         // Four results share one entry, so a failure names the group and not the member. Take the
         // sum apart to find which one allocated.
         Keep(length_settings.GetPrecision() + length_settings.GetPrecision(0.05) +
              length_settings.Round(1.234) + length_settings.PrecisionAsUnit());
       }},
      {"AngleInfo precisions and steps",
       [&] {
         Keep(angle_settings.GetPrecision() + angle_settings.GetPrecision(0.001) +
              angle_settings.Round(0.5) + angle_settings.PrecisionAsUnit());
       }},
  };
  // EXPECT lets the loop go on after a failure, so one run lists the name of each call that
  // allocates. The order of the entries does not matter for the count, since each call is warmed
  // by its own first run.
  for (HotCall const& hot : calls) {
    EXPECT_EQ(AllocationsOf(hot.call), 0u) << hot.name;
  }
}

// The length notations' writers, and ReadLength of what they write.
TEST(Allocation, LengthNotationsAllocateNothing) {
  namespace notations = quorin::units::lengthnotations;
  // Bare station texts such as 12+34.56 are read with this option on; the text that starts with
  // Sta is read below without it.
  typedinput::LengthReadOptions stations;
  stations.stations = true;
  const quorin_ustring engineering("5'-6.50\"");
  // The same length as the 66.5 inches of the engineering text: 66.5 * 25.4 = 1689.1 mm, which is
  // 1.6891E+03.
  const quorin_ustring scientific("1.6891E+03 mm");
  // A US survey foot is 1200/3937 m, about 12.000024 inches, so this text stands for the 12000.024
  // inches that FormatSurveyFeet is given in the table.
  const quorin_ustring survey("1000.00 ft (US)");
  // A station is 100 feet here: 12 * 100 + 34.56 = 1234.56 feet, or 14814.72 inches, the length
  // FormatStation gets below with a minus sign.
  const quorin_ustring station("12+34.56");
  const quorin_ustring marked("Sta 12+34.56");
  const CLengthFormatter feet;
  const std::vector<HotCall> calls = {
      {"FormatEngineering",
       [] {
         Keep(notations::FormatEngineering(-66.5, {2, true}));
       }},
      {"FormatEngineering marked", [] { Keep(notations::FormatEngineering(143.999)); }},
      {"FormatScientific",
       [] {
         Keep(notations::FormatScientific(66.5, {4, notations::NotationUnit::kMillimeters}));
       }},
      {"FormatScientific survey feet",
       [] {
         Keep(notations::FormatScientific(-1e9, {9, notations::NotationUnit::kSurveyFeet}));
       }},
      {"FormatScientific printf", [] { Keep(notations::FormatScientific(9.5, {0})); }},
      {"FormatSurveyFeet", [] { Keep(notations::FormatSurveyFeet(12000.024000048)); }},
      {"FormatStation", [] { Keep(notations::FormatStation(-14814.72)); }},
      {"FormatStation km",
       [] {
         Keep(notations::FormatStation(1e9, {3, notations::StationLength::kMeters1000}));
       }},
      {"ReadLength engineering", [&] { Keep(typedinput::ReadLength(engineering, feet)); }},
      {"ReadLength scientific", [&] { Keep(typedinput::ReadLength(scientific, feet)); }},
      {"ReadLength survey feet", [&] { Keep(typedinput::ReadLength(survey, feet)); }},
      {"ReadLength station",
       [&] {
         Keep(typedinput::ReadLength(station, feet, typedinput::ReadMode::kField, stations));
       }},
      {"ReadLength Sta", [&] { Keep(typedinput::ReadLength(marked, feet)); }},
  };
  for (HotCall const& hot : calls) {
    EXPECT_EQ(AllocationsOf(hot.call), 0u) << hot.name;
  }
}

// Translated labels stay within the promise: a lookup of an installed
// translation allocates nothing after the first on this thread.
TEST(Allocation, TranslatedLabelsAllocateNothing) {
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  const CLengthFormatter feet;
  // An area of 2 square feet with pi as the foot label, so reading it goes through the installed
  // translation.
  const quorin_ustring text("2 pi\xC2\xB2");
  // The first run pays for the first lookup on this thread and the second is counted. 288 square
  // inches are 288 / 144 = 2 square feet, so the text stays short.
  EXPECT_EQ(AllocationsOf([&] { Keep(feet.FormatArea(288.0, true)); }), 0u);
  EXPECT_EQ(AllocationsOf([&] {
              double v = 0.0;
              Keep(feet.ParseArea(text, v) ? v : -v);
            }),
            0u);
  EXPECT_EQ(AllocationsOf(
                [&] { Keep(typedinput::ReadArea(text, feet, typedinput::ReadMode::kCompatible)); }),
            0u);
  // The translation outlives this test body, so it has to be removed here, or later tests in the
  // program would write and read pi for feet. The checks above use EXPECT, so a failed one does
  // not skip this line.
  Localization::ClearTranslations();
}

}  // namespace
