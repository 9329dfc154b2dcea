// Every hot call of the library beside an anchor from the standard library
// or {fmt}, measured in the same binary and the same run, with the ratio.
//
//   riravu_compare_benchmark [benchmark flags]     times every case and prints
//                                                  the summary table at the end
//   riravu_compare_benchmark --list                one case a line: name, anchor
//                                                  ("-" for an anchor) and call,
//                                                  separated by tabs
//   riravu_compare_benchmark --count=NAME [--iterations=N]
//                                                  runs one case N times inside
//                                                  CountLoop, for callgrind
//                                                  (bench/count.sh)
//
// Before any timing each case checks that its call gives the text or value it
// should, and aborts with a message otherwise: a fast wrong answer is no
// result. Inputs pass through Hide(), so the compiler can neither fold a
// call nor hoist it out of the loop.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/allocation_counter.h"
#include "common/units/angleformatter.h"
#include "common/units/anglenotations.h"
#include "common/units/lengthformatter.h"
#include "common/units/lengthnotations.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/typedinput.h"

using quorin::utils::quorin_ustring;

namespace {

// The value as the compiler must assume it: unknown. An asm barrier and not
// benchmark::DoNotOptimize, which with g++ 12 and Benchmark 1.7.1 can hand an
// uninitialised copy of a local double to the call.
inline double Hide(double value) {
#if defined(__x86_64__)
  // The "+x" constraint says the asm reads and rewrites `value` in an SSE register. No instruction
  // is emitted, yet the compiler must treat the result as new, and the double need not go through
  // memory.
  asm volatile("" : "+x"(value));
#else
  // Without an SSE register class to name, the barrier uses a memory operand, which can add a
  // store and a load to each call on these targets.
  asm volatile("" : "+m"(value));
#endif
  return value;
}
template <typename T>
T* Hide(T* pointer) {
  // Both parts matter: "+r" makes the address unknown, and the "memory" clobber makes the compiler
  // assume that what it points to may have changed. Text behind the pointer is therefore read
  // again on each call.
  asm volatile("" : "+r"(pointer) : : "memory");
  return pointer;
}

// Aborting ends the whole run, so no summary is printed once one case has given a wrong answer.
[[noreturn]] void Fail(char const* name, std::string const& got) {
  std::fprintf(stderr, "%s: wrong result %s\n", name, got.c_str());
  std::abort();
}
// The return type of `Run` picks the overload. This one serves the library's formatters, and
// converts to UTF-8 only to build the failure message.
void Expect(char const* name, quorin_ustring const& got, char const* want) {
  if (!(got == want)) Fail(name, "\"" + got.utf8() + "\", not \"" + want + "\"");
}
// Serves the anchors, whose results are a std::string or are turned into one by their `Check`.
void Expect(char const* name, std::string const& got, char const* want) {
  if (got != want) Fail(name, "\"" + got + "\", not \"" + want + "\"");
}
// Compares exactly, without a tolerance, so the expected values below must round to the very same
// double. A NaN also fails, as it differs from everything. "{}" prints the shortest text that
// reads back to the same double, so a difference in the last bit shows in the message.
void Expect(char const* name, double got, double want) {
  if (got != want) Fail(name, fmt::format("{}, not {}", got, want));
}

// ---- The library's calls -------------------------------------------------------

// Every operation is a type with Run(i), the measured call on input i, and
// Check(), which makes the same calls and aborts on a wrong answer.

struct LengthFormat {
  // The formatter is built inside the measured call, so its construction is part of the time.
  static auto Run(std::size_t) { return CLengthFormatter().Format(Hide(66.5)); }
  static void Check() { Expect("length_format", Run(0), "5' 6 1/2\""); }
};

// Entry i here belongs to entry i of the two text tables below, so the three must keep the same
// order and length. Only 1234.5678 is not exact at two decimals: the library marks it "~ 1234.57",
// while {fmt} writes a plain "1234.57".
constexpr double kNumbers[] = {66.5, 12.5, 0.3, 143.97, 1234.5678};
constexpr char const* kNumberTexts[] = {"66.50", "12.50", "0.30", "143.97", "~ 1234.57"};
constexpr char const* kNumberTexts2f[] = {"66.50", "12.50", "0.30", "143.97", "1234.57"};

struct NumericFormat {
  static auto Run(std::size_t i) {
    // Hides the address of the array, not one value, so the load and the modulo are part of the
    // measured call. With five numbers, i = 7 reads entry 2, which is 0.3. `FmtNumbers` picks its
    // input in the same way, which keeps the two comparable.
    return CNumericFormatter::Format(Hide(kNumbers)[i % std::size(kNumbers)], 2);
  }
  static void Check() {
    // Checks each of the five inputs, since the timed loop cycles through them all.
    for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
      Expect("numeric_format", Run(i), kNumberTexts[i]);
    }
  }
};

struct LengthFormatMillimeters {
  static auto Run(std::size_t) {
    // 12.5 in * 25.4 = 317.5 mm, which is exact at one decimal, so the expected text carries no
    // "~".
    return CLengthFormatter().Format(Hide(12.5), kLengthFormatDecimal, 1, kLengthUnitMillimeters);
  }
  static void Check() { Expect("length_format_mm", Run(0), "317.5 mm"); }
};

struct LengthParse {
  // The static string is built on the first call, which `Check` makes before timing starts; later
  // calls pay only for the test that it exists. `TypedLengthRead` uses the same object, so both
  // cases read identical input.
  static quorin_ustring const& Text() {
    static const quorin_ustring text("5' 6 1/2\"");
    return text;
  }
  static double Run(std::size_t) {
    double inches = 0.0;
    // -1.0 stands for a failed parse. It can't equal the expected value, so `Check` turns a
    // refusal into an abort. The other readers below use the same convention.
    if (!CLengthFormatter().Parse(*Hide(&Text()), inches)) return -1.0;
    return inches;
  }
  static void Check() { Expect("length_parse", Run(0), 66.5); }
};

// The typed-input reader on the same text: it asks Parse first, so this is
// Parse's cost and the reader's own.
struct TypedLengthRead {
  // Returns the value only when the reading is ok, so a refused text reaches `Check` as -1.0.
  // Compared with `length_parse`, the ratio shows what the reader adds to a plain `Parse`.
  static double Run(std::size_t) {
    const quorin::units::typedinput::Reading r =
        quorin::units::typedinput::ReadLength(*Hide(&LengthParse::Text()), CLengthFormatter(),
                                              quorin::units::typedinput::ReadMode::kCompatible);
    return r.ok ? r.value : -1.0;
  }
  static void Check() { Expect("typed_length", Run(0), 66.5); }
};

// A text only the typed-input grammar reads: Parse turns it down first.
struct TypedLengthWords {
  static double Run(std::size_t) {
    static const quorin_ustring text("5 ft 6 in");
    const quorin::units::typedinput::Reading r = quorin::units::typedinput::ReadLength(
        *Hide(&text), CLengthFormatter(), quorin::units::typedinput::ReadMode::kCompatible);
    return r.ok ? r.value : -1.0;
  }
  // 5 ft * 12 + 6 in = 66 inches.
  static void Check() { Expect("typed_length_words", Run(0), 66.0); }
};

struct ScaleParse {
  static double Run(std::size_t) {
    static const quorin_ustring text("1:100");
    // Hiding the pointer to the static text leaves the string itself uncopied, so the time covers
    // the parse and not a copy made for the barrier.
    return ScaleFormatter::Parse(*Hide(&text));
  }
  static void Check() { Expect("scale_parse", Run(0), 0.01); }
};

struct AreaFormat {
  static auto Run(std::size_t) { return CLengthFormatter().FormatArea(Hide(288.0), true); }
  // 288 square inches / 144 = 2 square feet, written without decimals.
  static void Check() { Expect("area_format", Run(0), "2 ft\u00B2"); }
};

struct AreaParse {
  static double Run(std::size_t) {
    static const quorin_ustring text("2 ft\u00B2");
    double square_inches = 0.0;
    // The area comes back in square inches: 2 ft² * 144 = 288.
    if (!CLengthFormatter().ParseArea(*Hide(&text), square_inches)) return -1.0;
    return square_inches;
  }
  static void Check() { Expect("area_parse", Run(0), 288.0); }
};

struct ScaleFormat {
  static auto Run(std::size_t) { return ScaleFormatter::Format(Hide(0.01)); }
  static void Check() { Expect("scale_format", Run(0), "1:100"); }
};

constexpr double kQuarterTurn = 0.7853981633974483;  // 45 degrees

struct AngleFormat {
  static auto Run(std::size_t) { return CAngleFormatter().Format(Hide(kQuarterTurn)); }
  static void Check() { Expect("angle_format", Run(0), "45.0"); }
};

// The length notations: each writer beside fmt::format("{:.2f}") of the same
// value, each reader of a writer's text beside from_chars.
namespace notations = quorin::units::lengthnotations;

// Writes the inches as a decimal instead of a fraction: 66.5 is 5 feet and 6.50 inches.
struct EngineeringFormat {
  static auto Run(std::size_t) { return notations::FormatEngineering(Hide(66.5)); }
  static void Check() { Expect("engineering_format", Run(0), "5' 6.50\""); }
};
struct ScientificFormat {
  static auto Run(std::size_t) {
    // 66.5 in * 25.4 = 1689.1 mm, which four decimals of mantissa hold exactly as 1.6891E+03, so
    // no "~" is expected.
    return notations::FormatScientific(Hide(66.5), {4, notations::NotationUnit::kMillimeters});
  }
  static void Check() { Expect("scientific_format", Run(0), "1.6891E+03 mm"); }
};
struct SurveyFeetFormat {
  // A US survey foot is 1200/3937 m, about 12.000024 inches, so this input is 1000 survey feet.
  // 12000.0 would be 1000 international feet instead.
  static auto Run(std::size_t) { return notations::FormatSurveyFeet(Hide(12000.024000048)); }
  static void Check() { Expect("survey_feet_format", Run(0), "1000.00 ft (US)"); }
};
struct StationFormat {
  // 14814.72 in / 12 = 1234.56 ft. A station counts hundreds of feet before the plus sign and the
  // remaining feet after it, hence 12+34.56.
  static auto Run(std::size_t) { return notations::FormatStation(Hide(14814.72)); }
  static void Check() { Expect("station_format", Run(0), "12+34.56"); }
};

// ReadLength in the field mode, the default, of a writer's text.
template <char const* kText>
double ReadNotation(quorin::units::typedinput::LengthReadOptions const& options) {
  // Each `kText` instantiates its own function and so its own static string, built once by the
  // first call from `Check`.
  static const quorin_ustring text(kText);
  const quorin::units::typedinput::Reading r = quorin::units::typedinput::ReadLength(
      *Hide(&text), CLengthFormatter(), quorin::units::typedinput::ReadMode::kField, options);
  return r.ok ? r.value : -1.0;
}
// These are named arrays because a template argument of pointer type must refer to an object with
// static storage; a string literal is not allowed there.
constexpr char kEngineeringText[] = "5' 6.50\"";
constexpr char kScientificText[] = "1.6891E+03 mm";
constexpr char kSurveyFeetText[] = "1000.00 ft (US)";
constexpr char kStationText[] = "12+34.56";

struct EngineeringRead {
  static double Run(std::size_t) { return ReadNotation<kEngineeringText>({}); }
  static void Check() { Expect("engineering_read", Run(0), 66.5); }
};
struct ScientificRead {
  static double Run(std::size_t) { return ReadNotation<kScientificText>({}); }
  // The expected value multiplies by the reciprocal of 25.4 instead of dividing. The two forms can
  // differ in the last bit, and the comparison is exact.
  static void Check() { Expect("scientific_read", Run(0), 1689.1 * (1.0 / 25.4)); }
};
struct SurveyFeetRead {
  static double Run(std::size_t) { return ReadNotation<kSurveyFeetText>({}); }
  static void Check() {
    // Taken from the library's own constant, so the check holds the reader to the same foot as the
    // notation code.
    Expect("survey_feet_read", Run(0), 1000.0 * notations::kInchesPerSurveyFoot);
  }
};
struct StationRead {
  static double Run(std::size_t) {
    quorin::units::typedinput::LengthReadOptions options;
    // Station reading is switched on through the options for this case; the other length readers
    // here pass the defaults.
    options.stations = true;
    return ReadNotation<kStationText>(options);
  }
  // 12 stations are 1200 ft; with 34.56 ft more and 12 inches to the foot this gives 14814.72
  // inches.
  static void Check() { Expect("station_read", Run(0), (1200.0 + 34.56) * 12.0); }
};

// The angle notations: each writer beside fmt::format("{:.2f}") of the
// same value, ReadAngle of each writer's text (field mode) beside from_chars.
namespace angles = quorin::units::angles;
namespace typed = quorin::units::typedinput;

// The stored direction is 44.5 degrees in radians, counted from east. The same angle counted from
// north is 90 - 44.5 = 45.5, so `DmsFormat` expects 44°30' while the bearing and azimuth writers
// expect 45°30'.
constexpr double kBearingAngle = 0.7766715171374768;  // N 45°30'00" E
constexpr double kPitchAngle = 0.3217505543966422;    // 4/12
// This is atan(1/12). Its tangent is 0.08333..., so two decimals of a percent cannot hold it, and
// the writer's text starts with "~".
constexpr double kGradeAngle = 0.08314123188844123;   // 1:12, 8.33%

struct DmsFormat {
  static auto Run(std::size_t) { return angles::FormatDms(Hide(kBearingAngle)); }
  static void Check() { Expect("dms_format", Run(0), "44\u00B030'00\""); }
};
struct GradsFormat {
  // A full turn has 400 grads, so 45 degrees is 50 grads.
  static auto Run(std::size_t) { return angles::FormatGrads(Hide(kQuarterTurn)); }
  static void Check() { Expect("grads_format", Run(0), "50.0000g"); }
};
struct RadiansFormat {
  static auto Run(std::size_t) { return angles::FormatRadians(Hide(kQuarterTurn)); }
  // Pi/4 is 0.785398..., so four decimals round it and the marker is expected.
  static void Check() { Expect("radians_format", Run(0), "~ 0.7854 rad"); }
};
struct BearingFormat {
  static auto Run(std::size_t) { return angles::FormatBearing(Hide(kBearingAngle)); }
  static void Check() { Expect("bearing_format", Run(0), "N 45\u00B030'00\" E"); }
};
struct AzimuthFormat {
  static auto Run(std::size_t) { return angles::FormatAzimuth(Hide(kBearingAngle)); }
  static void Check() { Expect("azimuth_format", Run(0), "45\u00B030'00\""); }
};
struct GradeFormat {
  static auto Run(std::size_t) { return angles::FormatGrade(Hide(kGradeAngle)); }
  static void Check() { Expect("grade_format", Run(0), "~ 8.33%"); }
};
struct PitchFormat {
  // The tangent of the angle is 1/3, written as a rise over a run of 12: 4/12.
  static auto Run(std::size_t) { return angles::FormatPitch(Hide(kPitchAngle)); }
  static void Check() { Expect("pitch_format", Run(0), "4/12"); }
};

template <char const* kText>
double ReadAngleText(typed::AngleReadOptions const& options) {
  // As in `ReadNotation`, there is one static string per instantiated text, built before timing
  // begins.
  static const quorin_ustring text(kText);
  const typed::Reading r = typed::ReadAngle(*Hide(&text), typed::ReadMode::kField, options);
  return r.ok ? r.value : -1.0;
}
// The reader texts match the writers' results above, but the radians and grade texts leave out the
// "~ " marker.
constexpr char kDmsText[] = "44\u00B030'00\"";
constexpr char kGradsText[] = "50.0000g";
constexpr char kRadiansText[] = "0.7854 rad";
constexpr char kBearingText[] = "N 45\u00B030'00\" E";
constexpr char kAzimuthText[] = "45\u00B030'00\"";
constexpr char kGradeText[] = "8.33%";
constexpr char kPitchText[] = "4/12";

struct DmsRead {
  static double Run(std::size_t) { return ReadAngleText<kDmsText>({}); }
  // The exact comparison depends on the digits of this degree factor. Writing it as pi/180 gives a
  // different double and could fail the check.
  static void Check() { Expect("dms_read", Run(0), 44.5 * 0.0174532925199433); }
};
struct GradsRead {
  static double Run(std::size_t) { return ReadAngleText<kGradsText>({}); }
  static void Check() { Expect("grads_read", Run(0), 50 * (3.141592653589793 / 200)); }
};
struct RadiansRead {
  static double Run(std::size_t) { return ReadAngleText<kRadiansText>({}); }
  // Expects the rounded 0.7854 of the text, not pi/4: digits dropped in writing can't come back.
  static void Check() { Expect("radians_read", Run(0), 0.7854); }
};
struct BearingRead {
  static double Run(std::size_t) { return ReadAngleText<kBearingText>({}); }
  static void Check() {
    // Converts the quadrant bearing with the library's own function, so this checks that the
    // reader agrees with it, not the conversion itself.
    Expect("bearing_read", Run(0), angles::DirectionFromBearing({'N', 45.5, 'E'}));
  }
};
struct AzimuthRead {
  static double Run(std::size_t) {
    // The text alone looks like a plain angle, as in `DmsRead`. The option is what makes the
    // reader count it from north.
    return ReadAngleText<kAzimuthText>({typed::AngleReference::kAzimuth});
  }
  static void Check() { Expect("azimuth_read", Run(0), angles::DirectionFromAzimuth(45.5)); }
};
struct GradeRead {
  static double Run(std::size_t) { return ReadAngleText<kGradeText>({}); }
  // 8.33% is a slope of 0.0833, so the result is close to `kGradeAngle` but not equal to it.
  static void Check() { Expect("grade_read", Run(0), std::atan(0.0833)); }
};
struct PitchRead {
  static double Run(std::size_t) { return ReadAngleText<kPitchText>({}); }
  static void Check() { Expect("pitch_read", Run(0), std::atan2(4.0, 12.0)); }
};

// ---- Anchors ---------------------------------------------------------------------

template <double const& kValue, char const* kText>
struct Fmt {
  // `kValue` is a reference to a constant, and `Hide` takes its value by copy, so {fmt} gets a
  // double that the compiler can't fold into the text.
  static auto Run(std::size_t) { return fmt::format("{:.2f}", Hide(kValue)); }
  static void Check() { Expect("fmt", Run(0), kText); }
};
// Named objects are needed here, since the template takes a reference and a pointer to static
// storage. `kTextQuarter` belongs to `kQuarterTurn`: 0.785... rounds to 0.79.
constexpr double k66_5 = 66.5, k12_5 = 12.5, k288 = 288.0, k0_01 = 0.01;
constexpr char kText66_5[] = "66.50", kText12_5[] = "12.50", kText288[] = "288.00",
               kText0_01[] = "0.01", kTextQuarter[] = "0.79";

struct FmtNumbers {
  static auto Run(std::size_t i) {
    return fmt::format("{:.2f}", Hide(kNumbers)[i % std::size(kNumbers)]);
  }
  static void Check() {
    for (std::size_t i = 0; i < std::size(kNumbers); ++i) Expect("fmt", Run(i), kNumberTexts2f[i]);
  }
};

// A fixed text in a buffer: what to_chars and snprintf leave.
struct Chars {
  // `size` is the length without a terminator. std::to_chars writes no terminating zero, so its
  // text must be read through `size`.
  char text[32];
  int size;
};

struct ToChars {
  static Chars Run(std::size_t) {
    Chars out;
    // `result.ptr` points one past the last character written, so for "66.50" the difference to
    // the start of the buffer is 5.
    const auto result = std::to_chars(out.text, out.text + sizeof out.text, Hide(66.5),
                                      std::chars_format::fixed, 2);
    out.size = static_cast<int>(result.ptr - out.text);
    return out;
  }
  static void Check() {
    const Chars c = Run(0);
    Expect("to_chars", std::string(c.text, static_cast<std::size_t>(c.size)), "66.50");
  }
};

struct Snprintf {
  static Chars Run(std::size_t) {
    Chars out;
    out.size = std::snprintf(out.text, sizeof out.text, "%.2f", Hide(66.5));
    return out;
  }
  // snprintf terminates its text, so the string can be built without `size`.
  static void Check() { Expect("snprintf", std::string(Run(0).text), "66.50"); }
};

constexpr char kNumberText[] = "66.5";

struct FromChars {
  static double Run(std::size_t) {
    // The strlen runs on the hidden pointer and is timed too, since from_chars needs the end of
    // the text. If nothing can be read, `value` keeps its 0.0 and `Check` fails.
    char const* text = Hide(kNumberText);
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
  }
  static void Check() { Expect("from_chars", Run(0), 66.5); }
};

struct Strtod {
  static double Run(std::size_t) { return std::strtod(Hide(kNumberText), nullptr); }
  static void Check() { Expect("strtod", Run(0), 66.5); }
};

// "1:100" read with the three expressions of scale text, built once: split at
// the separators, each side matched as a number and searched for a unit.
struct RegexScale {
  static double Run(std::size_t) {
    // Compiling a std::regex is costly, so the three are static: `Check` pays for them, and the
    // timed loop measures only splitting and matching.
    static const std::regex separators("[:\\/=]");
    static const std::regex number("[0-9\\.\\,]*");
    static const std::regex unit("([^\\d\\s]+)$");
    static const std::string text = "1:100";
    std::string const& s = *Hide(&text);
    std::string sides[2];
    int count = 0;
    // Submatch -1 yields the pieces between the separators instead of the separators: "1:100"
    // gives "1" and then "100".
    for (std::sregex_token_iterator it(s.begin(), s.end(), separators, -1), end; it != end; ++it) {
      // A third piece means more than one separator. Returning here also keeps `count` within the
      // two elements of `sides`.
      if (count == 2) return 0.0;
      sides[count++] = *it;
    }
    if (count != 2) return 0.0;
    std::smatch match;
    for (std::string const& side : sides) {
      // The search finds a run of characters at the end of a side that are neither digits nor
      // spaces, such as a unit. The match must cover the whole side. Either result rejects the
      // text with 0.0.
      if (std::regex_search(side, match, unit) || !std::regex_match(side, number)) return 0.0;
    }
    // Paper side over model side: 1 / 100 = 0.01.
    return std::strtod(sides[0].c_str(), nullptr) / std::strtod(sides[1].c_str(), nullptr);
  }
  static void Check() { Expect("regex_scale", Run(0), 0.01); }
};

// ---- Loops -----------------------------------------------------------------------

template <typename Op>
void Timed(benchmark::State& state) {
  // Runs before the counter exists, so the static strings and regexes it builds, and its own
  // allocations, are not charged to the loop.
  Op::Check();
  const AllocationCounter allocations;  // counts operator new on this thread
  std::size_t i = 0;
  for (auto _ : state) {
    // `result` is destroyed at the end of each pass, so freeing a returned string is part of the
    // time.
    auto result = Op::Run(i++);
    benchmark::DoNotOptimize(result);
  }
  // Must follow the loop: the count is then complete, and the benchmark library divides it by the
  // number of iterations.
  allocations.Report(state);
}

// The loop callgrind counts (bench/count.sh collects inside it only).
template <typename Op>
[[gnu::noinline]] void CountLoop(std::size_t iterations) {
  // noinline keeps this a function with its own symbol, which callgrind needs in order to collect
  // inside it. The index runs from 0 as in `Timed`, so a case with several inputs cycles through
  // them in the same order.
  for (std::size_t i = 0; i < iterations; ++i) {
    auto result = Op::Run(i);
    benchmark::DoNotOptimize(result);
  }
}

template <typename Op>
void Count(std::size_t iterations) {
  Op::Check();
  (void)Op::Run(0);  // lazy binding and first-use caches, outside the count
  CountLoop<Op>(iterations);
}

// One row per case. The two function pointers hide the operation's type, so operations with
// different result types fit in one table and are chosen by name at run time.
struct Case {
  char const* name;
  char const* call;    // what it measures, for the summary
  char const* anchor;  // the case it is compared with; nullptr for an anchor
  void (*timed)(benchmark::State&);
  void (*count)(std::size_t);
};

template <typename Op>
constexpr Case Make(char const* name, char const* call, char const* anchor) {
  // Instantiates both loops for `Op`, so the timed and the counted run of a case make the same
  // call.
  return Case{name, call, anchor, &Timed<Op>, &Count<Op>};
}

// `name` is the key for --count, for the benchmark registration and for the summary, so it must be
// unique. `anchor` must spell the name of another row exactly, or the summary leaves the ratio
// cells blank. An anchor may itself be a library case: `typed_length` is measured against
// `length_parse`. The summary prints its rows in this order.
constexpr Case kCases[] = {
    Make<LengthFormat>("length_format", "CLengthFormatter().Format(66.5) -> 5' 6 1/2\"",
                       "fmt_66.5"),
    Make<NumericFormat>("numeric_format", "CNumericFormatter::Format(v, 2), five values",
                        "fmt_numbers"),
    Make<LengthFormatMillimeters>("length_format_mm", "Format(12.5, decimal, 1, mm) -> 317.5 mm",
                                  "fmt_12.5"),
    Make<AreaFormat>("area_format", "FormatArea(288.0, true) -> 2 ft\u00B2", "fmt_288"),
    Make<ScaleFormat>("scale_format", "ScaleFormatter::Format(0.01) -> 1:100", "fmt_0.01"),
    Make<AngleFormat>("angle_format", "CAngleFormatter().Format(0.785...) -> 45.0", "fmt_0.785"),
    Make<LengthParse>("length_parse", "Parse(\"5' 6 1/2\\\"\") -> 66.5", "from_chars"),
    Make<TypedLengthRead>("typed_length", "ReadLength(\"5' 6 1/2\\\"\") -> 66.5", "length_parse"),
    Make<TypedLengthWords>("typed_length_words", "ReadLength(\"5 ft 6 in\") -> 66", "length_parse"),
    Make<ScaleParse>("scale_parse", "ScaleFormatter::Parse(\"1:100\") -> 0.01", "from_chars"),
    Make<AreaParse>("area_parse", "ParseArea(\"2 ft\u00B2\") -> 288", "from_chars"),
    Make<EngineeringFormat>("engineering_format", "FormatEngineering(66.5) -> 5' 6.50\"",
                            "fmt_66.5"),
    Make<ScientificFormat>("scientific_format", "FormatScientific(66.5, mm) -> 1.6891E+03 mm",
                           "fmt_66.5"),
    Make<SurveyFeetFormat>("survey_feet_format",
                           "FormatSurveyFeet(12000.024...) -> 1000.00 ft (US)", "fmt_66.5"),
    Make<StationFormat>("station_format", "FormatStation(14814.72) -> 12+34.56", "fmt_66.5"),
    Make<EngineeringRead>("engineering_read", "ReadLength(\"5' 6.50\\\"\") -> 66.5", "from_chars"),
    Make<ScientificRead>("scientific_read", "ReadLength(\"1.6891E+03 mm\") -> 66.5...",
                         "from_chars"),
    Make<SurveyFeetRead>("survey_feet_read", "ReadLength(\"1000.00 ft (US)\")", "from_chars"),
    Make<StationRead>("station_read", "ReadLength(\"12+34.56\", stations)", "from_chars"),
    Make<DmsFormat>("dms_format", "FormatDms(0.776...) -> 44\u00B030'00\"", "fmt_0.785"),
    Make<GradsFormat>("grads_format", "FormatGrads(0.785...) -> 50.0000g", "fmt_0.785"),
    Make<RadiansFormat>("radians_format", "FormatRadians(0.785...) -> ~ 0.7854 rad", "fmt_0.785"),
    Make<BearingFormat>("bearing_format", "FormatBearing(0.776...) -> N 45\u00B030'00\" E",
                        "fmt_0.785"),
    Make<AzimuthFormat>("azimuth_format", "FormatAzimuth(0.776...) -> 45\u00B030'00\"",
                        "fmt_0.785"),
    Make<GradeFormat>("grade_format", "FormatGrade(0.0831...) -> ~ 8.33%", "fmt_0.785"),
    Make<PitchFormat>("pitch_format", "FormatPitch(0.321...) -> 4/12", "fmt_0.785"),
    Make<DmsRead>("dms_read", "ReadAngle(\"44\u00B030'00\\\"\")", "from_chars"),
    Make<GradsRead>("grads_read", "ReadAngle(\"50.0000g\")", "from_chars"),
    Make<RadiansRead>("radians_read", "ReadAngle(\"0.7854 rad\")", "from_chars"),
    Make<BearingRead>("bearing_read", "ReadAngle(\"N 45\u00B030'00\\\" E\")", "from_chars"),
    Make<AzimuthRead>("azimuth_read", "ReadAngle(\"45\u00B030'00\\\"\", azimuth)", "from_chars"),
    Make<GradeRead>("grade_read", "ReadAngle(\"8.33%\")", "from_chars"),
    Make<PitchRead>("pitch_read", "ReadAngle(\"4/12\")", "from_chars"),
    Make<Fmt<k66_5, kText66_5>>("fmt_66.5", "fmt::format(\"{:.2f}\", 66.5)", nullptr),
    Make<FmtNumbers>("fmt_numbers", "fmt::format(\"{:.2f}\", v), five values", nullptr),
    Make<Fmt<k12_5, kText12_5>>("fmt_12.5", "fmt::format(\"{:.2f}\", 12.5)", nullptr),
    Make<Fmt<k288, kText288>>("fmt_288", "fmt::format(\"{:.2f}\", 288.0)", nullptr),
    Make<Fmt<k0_01, kText0_01>>("fmt_0.01", "fmt::format(\"{:.2f}\", 0.01)", nullptr),
    Make<Fmt<kQuarterTurn, kTextQuarter>>("fmt_0.785", "fmt::format(\"{:.2f}\", 0.785...)",
                                          nullptr),
    Make<ToChars>("to_chars", "std::to_chars(fixed, 2) of 66.5", nullptr),
    Make<Snprintf>("snprintf", "snprintf(\"%.2f\", 66.5)", nullptr),
    Make<FromChars>("from_chars", "std::from_chars(\"66.5\")", nullptr),
    Make<Strtod>("strtod", "strtod(\"66.5\")", nullptr),
    Make<RegexScale>("regex_scale", "std::regex split and match of \"1:100\"", nullptr),
};

// Compares the whole name, so a prefix finds nothing. Returns nullptr for an unknown name;
// otherwise the pointer is into the static table and stays valid.
Case const* Find(std::string_view name) {
  for (Case const& c : kCases) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// ---- Summary ---------------------------------------------------------------------

// Collects the time per iteration of every repetition while the console
// reporter prints as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // `ns` has one entry per repetition; `allocs` holds the largest allocation average among them.
  struct Times {
    std::vector<double> ns;
    double allocs = 0.0;
  };
  // Keyed by the name a case was registered with, which is `Case::name`; `PrintSummary` looks rows
  // up by it.
  std::map<std::string, Times> times;

  void ReportRuns(std::vector<Run> const& runs) override {
    for (Run const& run : runs) {
      // With repetitions the library also reports aggregates such as mean and median. They are
      // skipped, or they would enter the list as if they were measured runs.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Times& t = times[run.run_name.function_name];
      t.ns.push_back(run.GetAdjustedRealTime());  // ns: every case is registered in ns
      const auto it = run.counters.find("allocs");
      // Takes the maximum over the repetitions, so one that allocated more is not hidden by a
      // later one that allocated less.
      if (it != run.counters.end()) t.allocs = std::max(t.allocs, it->second.value);
    }
    // The base class still gets each run, including those skipped above, so the console output is
    // unaffected.
    ConsoleReporter::ReportRuns(runs);
  }
};

// The list must not be empty, as the result of min_element is dereferenced; `PrintSummary` tests
// for that first.
double Fastest(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  // Sorts its own copy, so the caller's order is kept. An even count averages the middle two: {4,
  // 1, 3, 2} gives (2 + 3) / 2 = 2.5. An empty list is not allowed here either.
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void PrintSummary(CollectingReporter const& reporter) {
  auto const& times = reporter.times;
  std::size_t repetitions = 0;
  // Cases can have different numbers of entries, for example after an error, so the heading gives
  // the largest.
  for (auto const& [name, t] : times) repetitions = std::max(repetitions, t.ns.size());
  std::printf("\nSummary: fastest and median of %zu repetitions, ns per call\n\n", repetitions);
  std::printf(
      "| case | ns fastest | ns median | allocs | anchor | anchor ns fastest | "
      "ratio fastest | ratio median |\n");
  std::printf("|---|---:|---:|---:|---|---:|---:|---:|\n");
  for (Case const& c : kCases) {
    const auto own = times.find(c.name);
    // A case left out by a benchmark filter has no times, and its row is dropped.
    if (own == times.end() || own->second.ns.empty()) continue;
    const double fast = Fastest(own->second.ns);
    const double median = Median(own->second.ns);
    std::printf("| %s | %.2f | %.2f | %.0f |", c.call, fast, median, own->second.allocs);
    // The nullptr test must come first, because the map's key is a std::string and can't be built
    // from a null pointer.
    const auto anchor = c.anchor != nullptr ? times.find(c.anchor) : times.end();
    if (anchor == times.end() || anchor->second.ns.empty()) {
      // Four empty cells complete the eight columns, for an anchor's own row or when the anchor
      // was not run.
      std::printf(" | | | |\n");
      continue;
    }
    const double anchor_fast = Fastest(anchor->second.ns);
    const double anchor_median = Median(anchor->second.ns);
    // Ratios are case over anchor, fastest with fastest and median with median: 30 ns against 20
    // ns prints 1.50x, and a value below 1 means the case is faster than its anchor.
    std::printf(" %s | %.2f | %.2fx | %.2fx |\n", c.anchor, anchor_fast, fast / anchor_fast,
                median / anchor_median);
  }
}

// Gives the exit code for main: 2 for an unknown name, 0 after the loop. This path never starts
// the benchmark library.
int RunCount(char const* name, std::size_t iterations) {
  Case const* c = Find(name);
  if (c == nullptr) {
    std::fprintf(stderr, "no case %s (see --list)\n", name);
    return 2;
  }
  c->count(iterations);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  char const* count = nullptr;
  std::size_t iterations = 10000;
  // The program name stays in front because benchmark::Initialize expects an argument list shaped
  // like argv.
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--list") {
      for (Case const& c : kCases) {
        std::printf("%s\t%s\t%s\n", c.name, c.anchor != nullptr ? c.anchor : "-", c.call);
      }
      return 0;
    }
    if (arg.starts_with("--count=")) {
      // Points into argv, which lives as long as the program, so no copy is needed.
      count = argv[i] + std::strlen("--count=");
    } else if (arg.starts_with("--iterations=")) {
      // Text that is not a number gives 0; the counted loop then does nothing, though the check
      // and the warm-up call still run. The value is used only together with --count.
      iterations = std::strtoull(argv[i] + std::strlen("--iterations="), nullptr, 10);
    } else {
      rest.push_back(argv[i]);
    }
  }
  // Decided after all arguments are read, so --iterations may stand before or after --count.
  if (count != nullptr) return RunCount(count, iterations);

  for (Case const& c : kCases) {
    // The unit must stay nanoseconds: `CollectingReporter` stores times in the registered unit,
    // and the summary labels them ns.
    benchmark::RegisterBenchmark(c.name, c.timed)->Unit(benchmark::kNanosecond);
  }
  // Initialize removes the flags it knows and lowers `rest_count` accordingly. What is left was
  // recognised by neither parser and ends the program with 1.
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Needs the finished run, since each ratio combines two cases and an anchor is registered after
  // the cases that use it.
  PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
