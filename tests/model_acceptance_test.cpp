// Acceptance checks of the foundations and of the units settings model,
// written from their contracts: the platform string and services, the unit
// factors and version symbols, CNumericFormatter, and UnitsInfo, LengthInfo
// and AngleInfo with their notifications.
//
// The reference computations in this file (printf through snprintf, a number
// reader built on std::from_chars, the rounding and the whole settings model)
// share no code with the library, so a difference is a difference of
// behaviour. Random inputs stay inside the documented domain; every seed is
// fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"
#include "common/units/numericformatter.h"
#include "common/units/unitconversion.h"
#include "common/units/unitsinfo.h"
#include "platform/localization.h"
#include "platform/notificationcenter.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
using quorin::utils::quorin_ustring;
namespace conv = quorin::units::conversion;

namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

quorin_ustring U16(std::u16string_view text) {
  // The vector holds one unit more than the text, so data() points at real storage and a NUL
  // follows the text even when it is empty. The length goes to the constructor separately, so a
  // NUL inside the text is kept as part of the string.
  std::vector<unsigned short> units(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i) units[i] = static_cast<unsigned short>(text[i]);
  return quorin_ustring(units.data(), static_cast<int>(text.size()));
}

// Goes by length() and not by the terminating NUL, so units after an embedded NUL are compared
// too. A surrogate pair comes out as two elements, just as it is stored.
std::u16string Units(quorin_ustring const& s) {
  std::u16string out;
  for (int i = 0; i < s.length(); ++i) out.push_back(static_cast<char16_t>(s.c_str()[i]));
  return out;
}

std::u16string Widen(std::string const& ascii) {
  std::u16string out;
  // The step through unsigned char keeps bytes from 0x80 up in the range U+0080 to U+00FF. Without
  // it a platform with signed char would turn the byte 0xC3 into the unit 0xFFC3.
  for (char c : ascii) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::string Hex(std::u16string const& s) {
  std::string out;
  for (char16_t c : s) {
    char buf[16];
    if (c >= 0x20 && c < 0x7f) {
      buf[0] = static_cast<char>(c);
      buf[1] = 0;
    } else {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
    }
    out += buf;
  }
  return out;
}

std::string Num(double v) {
  char buf[64];
  // Seventeen significant digits give different texts for any two different finite doubles, so a
  // mismatch in the last bit is visible in the message.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Same double, NaN equal to NaN and the sign of zero significant.
bool Same(double a, double b) {
  // NaN has to be handled first because it compares unequal even to itself. The sign bits are
  // compared as well, since == takes -0 and 0 as equal.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// Same double, NaN equal to NaN, -0 equal to 0.
bool SameValue(double a, double b) {
  // Used where the sign of a zero is not part of the contract under test, above all for values
  // read from text.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

template <typename... Args>
std::string Printf(char const* format, Args... args) {
  // Formats twice: the first call has no buffer and only returns the length, the second writes.
  // The string gets one extra char for the NUL that snprintf adds, and the last resize cuts it off
  // again.
  int n = std::snprintf(nullptr, 0, format, args...);
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Collects mismatches of a long random run: the first few are reported in
// full, the rest only counted by kind.
class Mismatches {
 public:
  void Add(std::string const& kind, std::string const& detail) {
    // The count is raised before the comparison, so mismatches one to three of a kind are reported
    // in full and the fourth and later ones are only counted.
    if (++by_kind_[kind] <= 3) ADD_FAILURE() << kind << ": " << detail;
  }
  // Reports the totals when the collector goes out of scope, so it has to be a local of the
  // running test. With five mismatches of one kind the log holds three full reports and then "5
  // mismatches in all".
  ~Mismatches() {
    for (auto const& [kind, count] : by_kind_) {
      if (count > 3) ADD_FAILURE() << kind << ": " << count << " mismatches in all";
    }
  }

 private:
  std::map<std::string, int> by_kind_;
};

// ---------------------------------------------------------------------------
// Reference number reader: the text form TextToDouble accepts.
// ---------------------------------------------------------------------------

struct Read {
  // True when the whole text was used up. A false result still comes with a meaningful value:
  // "12.5 mm" reads as false and 12.5.
  bool ok;
  double value;
};

// Walks the text once with the index i: blanks, one optional sign, digits with at most one
// separator, blanks again. The text is accepted when i has then reached its end. For " -1.5 x" the
// value is -1.5, the walk stops at 'x', and ok is false.
Read ReferenceRead(std::u16string const& text, char16_t separator) {
  std::size_t i = 0;
  // Gives NUL past the end, which is neither blank, sign nor digit, so the loops below stop there
  // without a bounds check of their own.
  auto at = [&](std::size_t k) -> char16_t { return k < text.size() ? text[k] : u'\0'; };
  while (at(i) == u' ') ++i;
  bool negative = false;
  if (at(i) == u'+' || at(i) == u'-') {
    negative = at(i) == u'-';
    ++i;
  }
  std::string digits;
  bool seen_separator = false;
  int count = 0;
  for (;;) {
    char16_t c = at(i);
    if (c >= u'0' && c <= u'9') {
      digits.push_back(static_cast<char>(c));
      // Digits are counted apart from the separator, so that "." and "-." are recognised as texts
      // without a number although they have characters in the number part.
      ++count;
      ++i;
    } else if (c == separator && !seen_separator) {
      // The separator is stored as a point because from_chars knows no other. A second separator
      // falls through to the break: "1.2.3" is read as 1.2 and refused for what is left.
      digits.push_back('.');
      seen_separator = true;
      ++i;
    } else {
      break;
    }
  }
  // A text without digits gives a plain zero. The sign is dropped here, so "-" does not become -0.
  if (count == 0) return {false, 0.0};
  double value = 0.0;
  // from_chars ignores the locale and rounds correctly, and it takes both "5." and ".5". It
  // accepts no leading '+', which is why the sign was taken off before and is applied afterwards.
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
    // Reports that the reference itself has failed, not the library. The random texts have at most
    // 109 digits, so their values stay within the range of a double.
    ADD_FAILURE() << "reference reader could not read " << digits;
  }
  if (negative) value = -value;
  while (at(i) == u' ') ++i;
  return {i == text.size(), value};
}

// Random texts around numbers: blanks, signs, digits, separators, trailers.
std::u16string RandomNumberText(std::mt19937_64& rng) {
  // Draws from 0 to n - 1. The standard fixes the output of this generator, while it leaves the
  // algorithm of the distribution classes open, so with the plain remainder a seed gives the same
  // texts on every platform.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::u16string t;
  if (pick(10) == 0) {
    // Anything from a small alphabet.
    static constexpr char16_t kAlphabet[] = u" \t+-0123456789.,eExa~\u00a0\u0661";
    int n = pick(8);
    // std::size counts the NUL that ends the literal, so one is subtracted and the NUL is not
    // among the characters drawn.
    for (int k = 0; k < n; ++k) t.push_back(kAlphabet[pick(static_cast<int>(std::size(kAlphabet)) - 1)]);
    return t;
  }
  for (int k = pick(4); k > 0; --k) t.push_back(pick(6) == 0 ? u'\t' : u' ');
  // A quarter of the texts get a single '-', an eighth a '+', and a few a double minus, which has
  // to be refused with the value 0.
  switch (pick(8)) {
    case 0: t.push_back(u'+'); break;
    case 1: case 2: t.push_back(u'-'); break;
    case 3: if (pick(4) == 0) t += u"--"; break;
    default: break;
  }
  // One text in six gets 40 to 109 digits, far more than a double can hold, so that the rounding
  // of long numbers is exercised. The others have 0 to 17 digits, and with 0 there may be no
  // number at all.
  int digits = pick(6) == 0 ? 40 + pick(70) : pick(18);
  // The position runs from 0 to digits inclusive, so the separator can lead as in ".5" or trail as
  // in "5.". The loop below makes one turn more than there are digits for the trailing case, and
  // -1 matches no turn.
  int separator_at = pick(3) == 0 ? -1 : pick(digits + 1);
  for (int k = 0; k <= digits; ++k) {
    if (k == separator_at) t.push_back(pick(2) == 0 ? u'.' : u',');
    // A third of the digits are forced to 0, which yields runs of leading and trailing zeros more
    // often than even draws would.
    if (k < digits) t.push_back(static_cast<char16_t>(u'0' + (pick(3) == 0 ? 0 : pick(10))));
  }
  switch (pick(10)) {
    case 0: for (int k = pick(3) + 1; k > 0; --k) t.push_back(u' '); break;
    case 1: t += u" mm"; break;
    case 2: t += u"e5"; break;
    case 3: t += u"\t"; break;
    // Usually this is a second separator and ends the number early. If no separator was written
    // before, it simply adds a fraction and the text can still be valid, which the reference
    // reader works out for itself.
    case 4: t.push_back(pick(2) == 0 ? u'.' : u','); t.push_back(u'5'); break;
    case 5: t += u"\""; break;
    case 6: t += u"  x"; break;
    default: break;
  }
  return t;
}

void CheckTextToDoubleOnRandomTexts(char16_t separator, std::uint64_t seed) {
  // The library takes its separator from the system, while the reference gets it as an argument.
  // If the two differ, each text with a separator would look like a fault, so the check stops
  // here.
  ASSERT_EQ(quorin::osutils::GetDecimalSeparator(), static_cast<unsigned short>(separator));
  std::mt19937_64 rng(seed);
  Mismatches bad;
  for (int iter = 0; iter < 40000; ++iter) {
    std::u16string text = RandomNumberText(rng);
    Read want = ReferenceRead(text, separator);
    quorin_ustring s = U16(text);
    // Filled with a value that stands for "not written", so a call that leaves its output alone on
    // a refused text shows up as a mismatch.
    double got = -12345.678;
    bool ok = quorin::osutils::TextToDouble(s.c_str(), got);
    if (ok != want.ok || !SameValue(got, want.value)) {
      bad.Add("TextToDouble", "\"" + Hex(text) + "\": want " + (want.ok ? "true " : "false ") +
                                  Num(want.value) + ", got " + (ok ? "true " : "false ") + Num(got));
    }
    // to_double and, below, TTOF have no way to report a refusal, so only the number is compared:
    // the leading number of the text, or 0 when there is none.
    if (!SameValue(s.to_double(), want.value)) {
      bad.Add("to_double", "\"" + Hex(text) + "\": want " + Num(want.value) + ", got " +
                               Num(s.to_double()));
    }
    if (!SameValue(CNumericFormatter::TTOF(s), want.value)) {
      bad.Add("TTOF", "\"" + Hex(text) + "\": want " + Num(want.value) + ", got " +
                          Num(CNumericFormatter::TTOF(s)));
    }
    // Parse drops one leading '~' and reads the rest the same way.
    quorin_ustring marked = U16(u"~" + text);
    // The reference reads the text without the added mark. If the random text itself starts with
    // '~', the library sees two marks, drops one, and has to refuse the rest, just as the
    // reference refuses the bare text.
    Read want_marked = ReferenceRead(text, separator);
    double parsed = -12345.678;
    bool parsed_ok = CNumericFormatter::Parse(marked, parsed);
    if (parsed_ok != want_marked.ok || !SameValue(parsed, want_marked.value)) {
      bad.Add("Parse", "\"~" + Hex(text) + "\": want " + (want_marked.ok ? "true " : "false ") +
                           Num(want_marked.value) + ", got " + (parsed_ok ? "true " : "false ") +
                           Num(parsed));
    }
  }
}

// ---------------------------------------------------------------------------
// Reference numeric formatter, step by step.
// ---------------------------------------------------------------------------

double ReferenceRound(double value, int precision) {
  // Works on the magnitude and puts the sign back at the end, so halves go away from zero: -2.5 at
  // precision 0 becomes 2.5 + 0.5, is cut to 3 and returned as -3. A value of -0.4 gives -0, but
  // -0 itself gives 0 because it is not less than 0.
  double a = std::fabs(value);
  double r;
  if (precision == 0) {
    // The cast cuts off the fraction. It is defined only while the sum fits 32 bits, so callers
    // have to keep value times 10^precision below that limit.
    r = static_cast<double>(static_cast<std::int32_t>(a + 0.5));
  } else {
    double scale = 10.0;
    for (int k = 1; k < precision; ++k) scale *= 10.0;
    // Half a step is added before scaling, and this order decides the last bit. 2.675 at two
    // places gives 2.68 * 100, cut to 268, hence 2.68. For 1.005 the product falls just short of
    // 101, is cut to 100, and the result is 1.00.
    r = static_cast<double>(static_cast<std::int32_t>((1.0 / scale * 0.5 + a) * scale)) / scale;
  }
  return value < 0 ? -r : r;
}

std::u16string ReferenceFormat(double value, int precision, char16_t separator) {
  // Rounds first and prints the rounded number, so the rounding rule of printf has no say in the
  // digits. At precision 0 the number is printed as an integer and loses the sign of a zero: -0.4
  // becomes "~ 0", while -0.004 at two places becomes "~ -0.00".
  double r = ReferenceRound(value, precision);
  std::string text = precision != 0 ? Printf("%.*lf", precision, r)
                                    : Printf("%d", static_cast<int>(r));
  // Marks a text that differs from the value by more than 1e-7. For 3.14159 at two places the
  // difference is 0.00159 and the text is "~ 3.14"; for 0.00000005 it is 5e-8 and the text stays
  // "0.00".
  if (std::fabs(value - r) > 1e-7) text = "~ " + text;
  std::u16string out = Widen(text);
  for (char16_t& c : out) {
    if (c == u'.') c = separator;
  }
  return out;
}

// A value whose rounding at `precision` stays inside 32 bits.
double RandomNumericValue(std::mt19937_64& rng, int precision) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  double scale = std::pow(10.0, precision);
  // Two below the largest 32-bit integer, divided by the scale, so that the half added in rounding
  // cannot overflow. The limit shrinks fast with the precision: at 17 places it is about 2.1e-8.
  double limit = (2147483647.0 - 2.0) / scale;
  double v;
  switch (pick(5)) {
    case 4: {
      // Right at the 1e-7 limit of the marker, on either side.
      static constexpr double kOffsets[] = {1e-7, -1e-7, 0.99e-7, -1.01e-7, 1.01e-7, 2e-7};
      // The top 53 bits of the draw, scaled by 2^-53, give a number from 0 up to but not including
      // 1. Multiplied by the upper bound and cut to whole steps, it becomes a value that already
      // sits on the rounding grid, and the offset then moves it off.
      double r = std::floor(std::min(limit, 1e4) * std::ldexp(static_cast<double>(rng() >> 11), -53) *
                            scale) / scale;
      v = r + kOffsets[pick(6)];
      break;
    }
    case 0: {
      // A decimal text with one digit beyond the precision, often a 5.
      std::string text = std::to_string(rng() % static_cast<std::uint64_t>(std::min(limit, 1e6) + 1));
      text += '.';
      for (int k = 0; k < precision; ++k) text += static_cast<char>('0' + pick(10));
      text += pick(2) == 0 ? '5' : static_cast<char>('0' + pick(10));
      // Reading the digits back gives the double nearest to the decimal text. A trailing 5
      // therefore lies slightly above or below the true half, or right on it, which are the cases
      // where rounding rules part.
      std::from_chars(text.data(), text.data() + text.size(), v);
      break;
    }
    case 1:
      // Exact binary halves and quarters.
      v = static_cast<double>(pick(100000)) / static_cast<double>(1 << pick(6));
      break;
    case 2:
      // Small values, below a thousandth, many of which round to zero at low precisions.
      v = std::ldexp(static_cast<double>(rng() >> 11), -53) * std::min(limit, 1e-3);
      break;
    default: {
      // The exponent is drawn evenly, so small and large magnitudes are equally frequent. The
      // lower end lies nine decades below the last digit kept, where the result is zero.
      double e = std::uniform_real_distribution<double>(-9.0 - precision, std::log10(limit))(rng);
      v = std::pow(10.0, e);
      break;
    }
  }
  // The cases above may reach the limit: at 17 places an offset of 1e-7 alone is larger than it.
  // Such a value is replaced by half the limit with its sign kept, so the 32-bit casts stay
  // defined.
  if (std::fabs(v) >= limit) v = std::copysign(limit * 0.5, v);
  return pick(2) == 0 ? -v : v;
}

void CheckNumericFormatterOnRandomValues(char16_t separator, std::uint64_t seed) {
  ASSERT_EQ(CNumericFormatter::GetDecimalPointChar(), static_cast<unsigned short>(separator));
  std::mt19937_64 rng(seed);
  Mismatches bad;
  for (int iter = 0; iter < 60000; ++iter) {
    // Every fourth round draws a precision from 0 to 17, the others from 0 to 9.
    int precision = static_cast<int>(rng() % (iter % 4 == 0 ? 18 : 10));
    double v = RandomNumericValue(rng, precision);
    double want_round = ReferenceRound(v, precision);
    std::u16string want_text = ReferenceFormat(v, precision, separator);
    std::string where = "(" + Num(v) + ", " + std::to_string(precision) + ")";
    // Strict about the sign of zero, since Round has to return -0 for a small negative value.
    if (!Same(CNumericFormatter::Round(v, precision), want_round)) {
      bad.Add("Round", where + ": want " + Num(want_round) + ", got " +
                           Num(CNumericFormatter::Round(v, precision)));
    }
    std::u16string got_text = Units(CNumericFormatter::Format(v, precision));
    if (got_text != want_text) {
      bad.Add("Format", where + ": want \"" + Hex(want_text) + "\", got \"" + Hex(got_text) + "\"");
    }
    CNumericFormatter member(precision);
    if (Units(member.Format(v)) != want_text || !Same(member.Round(v), want_round)) {
      bad.Add("member", where);
    }
    member.SetPrecision(precision + 1);
    // One more decimal multiplies the scaled value by ten and can push it out of 32 bits, so the
    // check is skipped there. The new precision has to act on the same object, without a new one
    // being made.
    if (std::fabs(v) * std::pow(10.0, precision + 1) < 2e9 &&
        !Same(member.Round(v), ReferenceRound(v, precision + 1))) {
      bad.Add("SetPrecision", where);
    }
    // What Format writes, Parse reads back as the rounded value.
    double back = -1.0;
    bool ok = CNumericFormatter::Parse(CNumericFormatter::Format(v, precision), back);
    // Compared without regard to the sign of zero, because the text may have lost it: -0.4 at
    // precision 0 is written as "~ 0" but rounds to -0.
    if (!ok || !SameValue(back, want_round)) {
      bad.Add("Parse(Format)", where + ": got " + (ok ? "true " : "false ") + Num(back) +
                                   ", want " + Num(want_round));
    }
  }
}

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

// What an observer saw: the name pointer, the sender, and the sender's
// settings as the observer read them while it was notified.
struct Seen {
  // Kept as a pointer and not copied as text, because the checks also compare its identity with
  // the constants of UnitsInfo.
  char const* name;
  void* sender;
  int format;
  int units;
  int precision;
};

class Recorder {
 public:
  // Registers with the process-wide centre and casts each sender to UnitsInfo without a check.
  // While a Recorder lives, only UnitsInfo objects may therefore send through that centre. The
  // settings are read inside the callback, so they show what an observer can see at that moment.
  Recorder()
      : token_(CNotificationCenter::Default().AddObserver([this](char const* name, void* sender) {
          auto* info = static_cast<UnitsInfo*>(sender);
          seen_.push_back({name, sender, static_cast<int>(info->GetFormat()),
                           static_cast<int>(info->GetUnits()), info->GetPrecision()});
        })) {}
  // The registered function holds a pointer to this object, so it has to be taken off the list
  // before the object is gone.
  ~Recorder() { CNotificationCenter::Default().RemoveObserver(token_); }
  // A copy would share the token and remove the observer twice, and the registered function would
  // go on writing into the original.
  Recorder(Recorder const&) = delete;
  Recorder& operator=(Recorder const&) = delete;

  // Hands out what has gathered and leaves the list empty, so each check covers just the
  // notifications sent since the check before it.
  std::vector<Seen> Take() {
    std::vector<Seen> out;
    out.swap(seen_);
    return out;
  }

 private:
  // Declared before the token on purpose: members are built in this order, so the list exists by
  // the time the observer is registered and can be called.
  std::vector<Seen> seen_;
  int token_;
};

void ExpectOne(Recorder& recorder, char const* name, UnitsInfo& sender) {
  std::vector<Seen> seen = recorder.Take();
  // Stops this helper when the count is wrong, so that seen[0] below is not read from an empty
  // list. Only the helper returns; the calling test goes on.
  ASSERT_EQ(seen.size(), 1u) << "expected one " << name;
  // Compares the addresses. Observers may tell notifications apart by comparing the pointer with
  // the constant, so an equal text stored elsewhere would not be enough.
  EXPECT_EQ(seen[0].name, name) << "name pointer " << (seen[0].name ? seen[0].name : "(null)");
  EXPECT_STREQ(seen[0].name, name);
  EXPECT_EQ(seen[0].sender, static_cast<void*>(&sender));
}

void ExpectNone(Recorder& recorder) {
  std::vector<Seen> seen = recorder.Take();
  EXPECT_TRUE(seen.empty()) << seen.size() << " notifications, the first "
                            << (seen.empty() ? "" : seen[0].name);
}

// ---------------------------------------------------------------------------
// Reference settings model
// ---------------------------------------------------------------------------

constexpr int kLengthType = 0;
// These two numbers are also what GetType() is expected to return, so the model's type can be
// compared with it directly.
constexpr int kAngleType = 1;
constexpr double kDegree = 0.017453292519943295;   // pi/180
constexpr double kGradian = 0.015707963267948967;  // pi/200

// Mirrors the stored settings of one object as plain integers. The unit and the precision are kept
// exactly as they were set; the values in force are worked out on reading by ModelUnits and
// ModelPrecision. Keeping the two apart is what lets a limited value come back later.
struct Model {
  int type;
  int format;
  int units;
  int precision;
  bool flags[5];  // suppress units, suppress dashes, force units, show fraction, suppress approx.
};

// A new length is decimal, in inches, with two places. A new angle, next line, is decimal, in
// radians, with four.
Model NewLength() { return {kLengthType, 0, 0, 2, {false, false, false, false, false}}; }
Model NewAngle() { return {kAngleType, 0, 8, 4, {false, false, false, false, false}}; }

bool IsFraction(int format) { return format == 1 || format == 3; }

// The size of a unit in inches. The quotients are written out because results are compared bit for
// bit. A number that stands for no length unit counts as 1.
double InchesIn(int units) {
  switch (units) {
    case 1: return 12.0;
    case 2: return 1.0 / 25.4;
    case 3: return 1.0 / 2.54;
    case 4: return 1.0 / 0.0254;
    case 5: return 1.0 / 72.0;
    case 11: return 36.0;
    default: return 1.0;
  }
}

// A table of its own and not the reciprocal of the one above: 1 / (1 / x) need not give x back in
// doubles, and both directions are checked for exact equality.
double UnitsPerInch(int units) {
  switch (units) {
    case 1: return 1.0 / 12.0;
    case 2: return 25.4;
    case 3: return 2.54;
    case 4: return 0.0254;
    case 5: return 72.0;
    case 11: return 1.0 / 36.0;
    default: return 1.0;
  }
}

// Here a unit that is no angle has size 0, unlike the length table with its 1. Steps become 0 and
// quotients infinite or NaN, which ModelClosest and ModelRound treat as cases of their own.
double RadiansIn(int units) {
  switch (units) {
    case 8: return 1.0;
    case 9: return kDegree;
    case 10: return kGradian;
    default: return 0.0;
  }
}

// Formats with fractions are bound to inches and decimal feet to feet; other formats use the
// stored unit. With format 2 and unit 4, metres are stored and feet are in force.
int ModelValidUnits(int format, int units) {
  if (IsFraction(format)) return 0;
  if (format == 2) return 1;
  return units;
}

int ModelUnits(Model const& m) {
  return m.type == kLengthType ? ModelValidUnits(m.format, m.units) : m.units;
}

double ModelScale(Model const& m, int units) {
  return m.type == kLengthType ? InchesIn(units) : RadiansIn(units);
}

// Goes by the unit in force, not the stored one. Points stored under decimal feet are read as feet
// and allow six places; the same points under the plain decimal format allow one.
int ModelMax(Model const& m) {
  if (m.type == kLengthType) {
    if (IsFraction(m.format)) return 6;
    int u = ModelUnits(m);
    if (u >= 0 && u <= 4) return 6;
    if (u == 5) return 1;
    return 4;
  }
  switch (m.units) {
    case 8: return 4;
    case 9: case 10: return 2;
    default: return 4;
  }
}

// Only an upper limit: a negative precision passes unchanged, and the stored number is not
// altered.
int ModelPrecision(Model const& m) { return std::min(m.precision, ModelMax(m)); }

// The size of the last shown digit, in inches or radians. The arguments alone decide about format,
// precision and unit; the model only supplies the kind. For fractions the unit is left out, since
// the step is a part of an inch: precision 4 gives 1/16 = 0.0625.
double ModelStep(Model const& m, int format, int precision, int units) {
  if (m.type == kLengthType && IsFraction(format)) {
    // 1 << precision for 0 to 30; the same power of two beyond (documented).
    if (precision == 0) return 1.0;
    if (precision >= 1 && precision <= 30) return 1.0 / static_cast<double>(1 << precision);
    // Also taken for negative precisions, where the step grows: -3 gives 8. A shift of the integer
    // 1 would be undefined at both ends.
    return std::ldexp(1.0, -precision);
  }
  // The power is inverted first and then multiplied by the scale; another order could change the
  // last bit and fail the exact comparison. Three places in decimal feet give 0.001 * 12 = 0.012,
  // and a precision of -1 in inches gives 10.
  double step = precision == 0 ? 1.0 : 1.0 / std::pow(10.0, precision);
  return step * ModelScale(m, units);
}

double ModelStep(Model const& m) { return ModelStep(m, m.format, ModelPrecision(m), ModelUnits(m)); }

int ModelClosest(Model const& m, double amount) {
  // A unit of no size: the quotient is infinite or no number, and no
  // comparison below would hold.
  if (ModelScale(m, ModelUnits(m)) == 0.0) return 7;
  // Finds the power of the base nearest to the amount in the unit in force. For 0.05 in decimals,
  // 0.1 is nearer than 1 and 0.01 nearer than 0.1, but 0.001 is farther than 0.01, so the answer
  // is 2. For fractions the base is 2, and 0.05 gives 4, that is 1/16.
  double v = amount / ModelScale(m, ModelUnits(m));
  double base = m.type == kLengthType && IsFraction(m.format) ? 2.0 : 10.0;
  double s[8];
  s[0] = 1.0;
  for (int k = 0; k < 7; ++k) s[k + 1] = s[k] / base;
  for (int p = 0; p <= 6; ++p) {
    // Stops at the first place where the next smaller power lies farther away. The comparison is
    // strict, so a tie goes on to the finer one: 0.75 in halves is equally far from 1 and 0.5 and
    // gives 1.
    if (std::fabs(v - s[p + 1]) > std::fabs(v - s[p])) return p;
  }
  // No step was farther than the one before. This happens for zero, for negative amounts, which
  // are nearer to each smaller power, and for NaN, where no comparison holds.
  return 7;
}

double ModelRound(Model const& m, double amount) {
  double step = ModelStep(m);
  if (step == 0.0) return std::numeric_limits<double>::quiet_NaN();  // 0 * infinity, or NaN
  // Halves go up, not away from zero as in ReferenceRound. With a step of 0.0625, the amount
  // 0.03125 becomes 0.0625, but -0.03125 becomes -0.5 + 0.5 = 0.
  return step * std::floor(amount / step + 0.5);
}

// The concrete copy: through the getters of `from` and the setters of `to`,
// step by step, so that `to` and `from` may be the same object.
void ModelAssign(Model& to, Model const& from) {
  // The values in force are written, not the stored ones, so the target loses what the format or
  // the maximum was hiding. Decimal feet with stored metres and precision 8 end up with feet and
  // precision 6. The order matters when both are one object: the precision is then limited by the
  // unit just written.
  to.format = from.format;
  to.units = ModelUnits(from);
  to.precision = ModelPrecision(from);
  for (int k = 0; k < 5; ++k) {
    if (k == 1 && to.type == kAngleType) continue;  // the dashes flag stays
    to.flags[k] = from.flags[k];
  }
}

Model ModelCopy(Model const& from) {
  // The starting format, unit and precision are all overwritten by the assignment. What survives
  // from this line is the cleared dashes flag of an angle, which the assignment skips, so a copied
  // angle always starts without it.
  Model to{from.type, 0, 6, -1, {false, false, false, false, false}};
  ModelAssign(to, from);
  return to;
}

// The index follows the order of Model::flags, and SetFlag uses the same order. The three have to
// change together, or the checks would compare one option with another.
bool Flag(UnitsInfo const& o, int k) {
  switch (k) {
    case 0: return o.GetSuppressUnitsDisplay();
    case 1: return o.GetSuppressDashesDisplay();
    case 2: return o.GetForceUnitsDisplay();
    case 3: return o.GetShowFraction();
    default: return o.GetSuppressApproximateDisplay();
  }
}

void SetFlag(UnitsInfo& o, int k, bool on) {
  switch (k) {
    case 0: o.SetSuppressUnitsDisplay(on); break;
    case 1: o.SetSuppressDashesDisplay(on); break;
    case 2: o.SetForceUnitsDisplay(on); break;
    case 3: o.SetShowFraction(on); break;
    default: o.SetSuppressApproximateDisplay(on); break;
  }
}

// Shows the stored values, not those in force, so a failure message tells how the object got into
// its state.
std::string Describe(Model const& m) {
  return std::string(m.type == kLengthType ? "Length" : "Angle") + "{format " +
         std::to_string(m.format) + ", units " + std::to_string(m.units) + ", precision " +
         std::to_string(m.precision) + "}";
}

double RandomAmount(std::mt19937_64& rng, Model const& m) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  double v;
  switch (pick(8)) {
    case 0: v = 0.0; break;
    case 1: {
      // On or half-way between multiples of the current step.
      double step = ModelStep(m);
      // Multiples from -1000 to 1000 of the step, half of them moved by half a step. There the
      // direction of rounding and the last bit of the product show.
      v = (static_cast<double>(pick(2001) - 1000) + (pick(2) == 0 ? 0.5 : 0.0)) * step;
      if (!std::isfinite(v)) v = 1.0;
      break;
    }
    case 2: {
      // Half-way between two neighbouring steps of a precision.
      double base = m.type == kLengthType && IsFraction(m.format) ? 2.0 : 10.0;
      double hi = std::pow(base, -pick(7));
      // For k = 1 in decimals this is (0.1 + 0.01) / 2 = 0.055, the point where ClosestPrecision
      // changes its answer. The factor turns it from the unit in force into inches or radians.
      v = (hi + hi / base) / 2.0 * ModelScale(m, ModelUnits(m));
      break;
    }
    case 3: v = std::numeric_limits<double>::quiet_NaN(); break;
    default: v = std::pow(10.0, std::uniform_real_distribution<double>(-9.0, 4.0)(rng)); break;
  }
  // Applied to the zero and the NaN as well, so -0 is among the amounts.
  return pick(4) == 0 ? -v : v;
}

// Every query of `o` against the model.
void CheckQueries(UnitsInfo const& o, Model const& m, std::mt19937_64& rng, Mismatches& bad,
                  std::string const& where) {
  // Draws its amounts from the generator that also drives the script. Adding or removing a draw
  // anywhere below changes all later steps of a seed, though not what they prove.
  std::string at = where + " " + Describe(m);
  if (o.GetType() != m.type) bad.Add("GetType", at);
  if (static_cast<int>(o.GetFormat()) != m.format) {
    bad.Add("GetFormat", at + ": got " + std::to_string(static_cast<int>(o.GetFormat())));
  }
  if (static_cast<int>(o.GetUnits()) != ModelUnits(m)) {
    bad.Add("GetUnits", at + ": want " + std::to_string(ModelUnits(m)) + ", got " +
                            std::to_string(static_cast<int>(o.GetUnits())));
  }
  if (!Same(o.GetUnitsScale(), ModelScale(m, ModelUnits(m)))) {
    bad.Add("GetUnitsScale()", at + ": want " + Num(ModelScale(m, ModelUnits(m))) + ", got " +
                                   Num(o.GetUnitsScale()));
  }
  // Runs over unit numbers that fit the other kind or no kind at all, since a length has to answer
  // 1 and an angle 0 for them.
  for (int u = 0; u <= 12; ++u) {
    if (!Same(o.GetUnitsScale(static_cast<UnitsInfo::Units>(u)), ModelScale(m, u))) {
      bad.Add("GetUnitsScale(u)", at + " u " + std::to_string(u));
    }
  }
  if (o.GetMaxPrecision() != ModelMax(m)) {
    bad.Add("GetMaxPrecision", at + ": want " + std::to_string(ModelMax(m)) + ", got " +
                                   std::to_string(o.GetMaxPrecision()));
  }
  if (o.GetPrecision() != ModelPrecision(m)) {
    bad.Add("GetPrecision()", at + ": want " + std::to_string(ModelPrecision(m)) + ", got " +
                                  std::to_string(o.GetPrecision()));
  }
  if (!Same(o.PrecisionAsUnit(), ModelStep(m))) {
    bad.Add("PrecisionAsUnit()", at + ": want " + Num(ModelStep(m)) + ", got " +
                                     Num(o.PrecisionAsUnit()));
  }
  for (int k = 0; k < 5; ++k) {
    if (Flag(o, k) != m.flags[k]) bad.Add("flag " + std::to_string(k), at);
  }
  for (int k = 0; k < 4; ++k) {
    double amount = RandomAmount(rng, m);
    std::string with = at + " amount " + Num(amount);
    int closest = ModelClosest(m, amount);
    if (o.ClosestPrecision(amount) != closest) {
      bad.Add("ClosestPrecision", with + ": want " + std::to_string(closest) + ", got " +
                                      std::to_string(o.ClosestPrecision(amount)));
    }
    // This overload answers from the amount alone and limits the result by the maximum; the stored
    // precision plays no part.
    if (o.GetPrecision(amount) != std::min(closest, ModelMax(m))) {
      bad.Add("GetPrecision(amount)", with + ": got " + std::to_string(o.GetPrecision(amount)));
    }
    if (!Same(o.Round(amount), ModelRound(m, amount))) {
      bad.Add("Round", with + ": want " + Num(ModelRound(m, amount)) + ", got " +
                           Num(o.Round(amount)));
    }
  }
  int f = static_cast<int>(rng() % 4);
  // From -3 to 40, so that the fractions leave the range of an integer shift on both sides.
  int p = static_cast<int>(rng() % 44) - 3;
  int u = static_cast<int>(rng() % 13);
  // Format, precision and unit are drawn freely here and need not match the settings of the
  // object, which must not leak into the answer.
  double want = ModelStep(m, f, p, u);
  double got = o.PrecisionAsUnit(static_cast<UnitsInfo::Format>(f), p, static_cast<UnitsInfo::Units>(u));
  if (!Same(got, want)) {
    bad.Add("PrecisionAsUnit(f, p, u)", at + " (" + std::to_string(f) + ", " + std::to_string(p) +
                                            ", " + std::to_string(u) + "): want " + Num(want) +
                                            ", got " + Num(got));
  }
}

// ===========================================================================
// Platform: the string
// ===========================================================================

TEST(ModelUstring, ConstructorsAndAccess) {
  EXPECT_TRUE(quorin_ustring().empty());
  EXPECT_EQ(quorin_ustring().length(), 0);
  // Even without contents, c_str() has to point at a terminating NUL.
  EXPECT_EQ(quorin_ustring().c_str()[0], 0);

  quorin_ustring ascii("5' 6\"");
  EXPECT_EQ(Units(ascii), u"5' 6\"");
  EXPECT_EQ(ascii.c_str()[ascii.length()], 0);
  EXPECT_EQ(ascii[1], u'\'');

  // Without a length the constructor stops at the NUL; with one, as in the second check, it takes
  // exactly that many units.
  unsigned short const units[] = {'a', 0x00B2, 'b', 0};
  EXPECT_EQ(Units(quorin_ustring(units)), u"a\u00b2b");
  EXPECT_EQ(Units(quorin_ustring(units, 2)), u"a\u00b2");

  EXPECT_EQ(Units(quorin_ustring(L"m\u00b3")), u"m\u00b3");
  // Text from std::string is decoded as UTF-8: the two bytes c2 b2 become the single unit U+00B2.
  EXPECT_EQ(Units(quorin_ustring(std::string("m\xc2\xb2 \xc2\xb5m"))), u"m\u00b2 \u00b5m");
  EXPECT_EQ(Units(quorin_ustring(1, static_cast<unsigned short>(','))), u",");

  quorin_ustring copy(ascii);
  EXPECT_TRUE(copy == ascii);
  quorin_ustring moved(std::move(copy));
  EXPECT_TRUE(moved == ascii);
  quorin_ustring assigned;
  assigned = moved;
  EXPECT_TRUE(assigned == "5' 6\"");
  assigned = quorin_ustring("x");
  EXPECT_TRUE(assigned == "x");
  EXPECT_TRUE(assigned != ascii);

  // Longer than the inline buffer.
  std::string long_text(100, 'z');
  quorin_ustring big(long_text.c_str());
  EXPECT_EQ(big.length(), 100);
  EXPECT_EQ(big.utf8(), long_text);
  // The copy needs storage of its own: appending to it must neither change nor reuse the text of
  // the original while both are longer than the inline buffer.
  quorin_ustring big_copy = big;
  big_copy += big;
  EXPECT_EQ(big_copy.length(), 200);
  EXPECT_EQ(big_copy.c_str()[200], 0);

  EXPECT_EQ(quorin_ustring(std::string("m\xc2\xb2")).utf8(), "m\xc2\xb2");
}

TEST(ModelUstring, LeftRightMidFindAndCompare) {
  quorin_ustring s("12.5 mm");
  EXPECT_TRUE(s.Left(2) == "12");
  EXPECT_TRUE(s.Right(2) == "mm");
  EXPECT_TRUE(s.Mid(5) == "mm");
  // Counts beyond the length take the whole string, and a start equal to the length, two lines
  // below, gives an empty one.
  EXPECT_TRUE(s.Left(99) == "12.5 mm");
  EXPECT_TRUE(s.Right(99) == "12.5 mm");
  EXPECT_TRUE(s.Mid(s.length()).empty());
  EXPECT_TRUE(s.Left(0).empty());

  EXPECT_EQ(s.find(quorin_ustring("m")), 5);
  EXPECT_EQ(s.rfind(quorin_ustring("m")), 6);
  EXPECT_EQ(s.rfind(quorin_ustring("m"), quorin_ustring::npos), 6);
  // Only the sign is checked for a text that is not found, so callers should test for a negative
  // result and not for one special number.
  EXPECT_LT(s.find(quorin_ustring("cm")), 0);
  EXPECT_LT(s.rfind(quorin_ustring("cm")), 0);
  EXPECT_EQ(s.find(quorin_ustring("m"), 6), 6);
  EXPECT_EQ(s.Find('m'), 5);
  EXPECT_EQ(s.ReverseFind('m'), 6);
  EXPECT_LT(s.Find('x'), 0);
  EXPECT_LT(s.ReverseFind('x'), 0);

  // Only equal or unequal is asserted; the order that compare gives to different strings is left
  // open.
  EXPECT_EQ(quorin_ustring("mm").compare(quorin_ustring("mm")), 0);
  EXPECT_NE(quorin_ustring("mm").compare(quorin_ustring("MM")), 0);
  EXPECT_NE(quorin_ustring("mm").compare(quorin_ustring("mmm")), 0);
  EXPECT_EQ(quorin_ustring("Yd").compare_nocase(quorin_ustring("yD")), 0);
  EXPECT_EQ(quorin_ustring("CM").compare_nocase(quorin_ustring("cm")), 0);
  // Only the ASCII letters fold: '@' and '`', '[' and '{', 'é' and 'É' differ.
  EXPECT_NE(quorin_ustring("@").compare_nocase(quorin_ustring("`")), 0);
  EXPECT_NE(quorin_ustring("[").compare_nocase(quorin_ustring("{")), 0);
  EXPECT_NE(U16(u"\u00e9").compare_nocase(U16(u"\u00c9")), 0);
  EXPECT_NE(quorin_ustring("m").compare_nocase(quorin_ustring("mm")), 0);

  // Random splits: Left and Mid make the whole, Right is the tail.
  std::mt19937_64 rng(11);
  for (int iter = 0; iter < 500; ++iter) {
    std::u16string text;
    int n = static_cast<int>(rng() % 50);
    // With five letters and up to 49 units, repeats are frequent, so the first and the last
    // occurrence of a needle often differ.
    for (int k = 0; k < n; ++k) text.push_back(static_cast<char16_t>(u'a' + rng() % 5));
    quorin_ustring t = U16(text);
    int cut = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
    quorin_ustring whole = t.Left(cut);
    whole += t.Mid(cut);
    EXPECT_TRUE(whole == t);
    EXPECT_TRUE(t.Right(n - cut) == t.Mid(cut));
    // The needle is cut from the text itself and so is always found, though find may report an
    // earlier place than cut. It is empty only when cut is at the very end, and the search is
    // skipped then.
    std::u16string needle = text.substr(cut, rng() % 3 + 1);
    if (!needle.empty()) {
      auto want_find = text.find(needle);
      auto want_rfind = text.rfind(needle);
      EXPECT_EQ(t.find(U16(needle)), static_cast<int>(want_find));
      EXPECT_EQ(t.rfind(U16(needle)), static_cast<int>(want_rfind));
    }
  }
}

TEST(ModelUstring, AppendTrimClearReplace) {
  quorin_ustring s("5");
  s += quorin_ustring("' ");
  unsigned short const six[] = {'6', 0};
  // A bare unit pointer is read up to its NUL.
  s += six;
  s += static_cast<unsigned short>('"');
  EXPECT_TRUE(s == "5' 6\"");

  struct TrimCase {
    char const* text;
    char const* trimmed;
  };
  constexpr TrimCase kTrims[] = {
      {"  12 mm  ", "12 mm"}, {"12", "12"}, {"    ", ""}, {"", ""},
      {"\t12\t", "\t12\t"},  // a tab is not a blank
      {" \t1 ", "\t1"},
  };
  for (auto const& c : kTrims) {
    quorin_ustring t(c.text);
    quorin_ustring& r = t.trim();
    // trim works in place and returns the object itself, so calls can be chained without a copy.
    EXPECT_EQ(&r, &t);
    EXPECT_TRUE(t == c.trimmed) << '"' << c.text << "\" -> \"" << t.utf8() << '"';
  }

  quorin_ustring d("1.234.5");
  d.replace_all(static_cast<unsigned short>('.'), static_cast<unsigned short>(','));
  EXPECT_TRUE(d == "1,234,5");
  quorin_ustring w("a--b--c");
  w.replace_all(quorin_ustring("--"), quorin_ustring("-"));
  EXPECT_TRUE(w == "a-b-c");

  s.clear();
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.c_str()[0], 0);

  // Replacements that grow the text past the inline buffer, and texts that
  // hold what they replace.
  quorin_ustring grow("a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p");
  grow.replace_all(quorin_ustring("."), quorin_ustring("::"));
  EXPECT_TRUE(grow == "a::b::c::d::e::f::g::h::i::j::k::l::m::n::o::p") << grow.utf8();
  quorin_ustring again("aXa");
  // Replaced text is not searched again. If it were, each new "aa" would match once more and the
  // call would not end.
  again.replace_all(quorin_ustring("a"), quorin_ustring("aa"));
  EXPECT_TRUE(again == "aaXaa") << again.utf8();
  quorin_ustring empty_from("abc");
  empty_from.replace_all(quorin_ustring(""), quorin_ustring("x"));
  EXPECT_TRUE(empty_from == "abc");

  // Appending a string to itself, across the inline capacity.
  quorin_ustring self("abcdefghijklmnopqrstuvwxyz01234");
  // Source and target are one buffer, and the append has to move to larger storage. The old units
  // must still be readable while they are copied. The length goes from 31 to 62 and then to 124.
  self += self;
  self += self;
  EXPECT_EQ(self.length(), 124);
  EXPECT_EQ(self.utf8(), std::string(4 * std::string("abcdefghijklmnopqrstuvwxyz01234").size(), ' ')
                             .replace(0, 124, "abcdefghijklmnopqrstuvwxyz01234abcdefghijklmnopqrstuvwxyz01234"
                                              "abcdefghijklmnopqrstuvwxyz01234abcdefghijklmnopqrstuvwxyz01234"));
  // The same danger through a raw pointer: the argument points into the storage that the append is
  // about to replace.
  self += self.c_str();
  EXPECT_EQ(self.length(), 248);
  quorin_ustring padded(std::string(40, ' ') + "x" + std::string(40, ' '));
  EXPECT_TRUE(padded.trim() == "x");
  // A 4-byte character that straddles the inline capacity.
  quorin_ustring straddle(std::string(30, 'a') + "\xf0\x9f\x98\x80" "b");
  // Thirty letters, two units for the character beyond U+FFFF, and one more letter. The pair has
  // to stay in order across the change of storage.
  EXPECT_EQ(straddle.length(), 33);
  EXPECT_EQ(straddle[30], 0xD83D);
  EXPECT_EQ(straddle[31], 0xDE00);
  EXPECT_EQ(straddle.utf8(), std::string(30, 'a') + "\xf0\x9f\x98\x80" "b");
}

TEST(ModelUstring, IsUDigit) {
  for (unsigned u = 0; u < 0x10000; ++u) {
    bool digit = u >= '0' && u <= '9';
    // Covers every 16-bit value, so digits of other scripts are shown to be refused. The result is
    // compared with 0 because any nonzero answer counts as yes.
    ASSERT_EQ(isudigit(static_cast<unsigned short>(u)) != 0, digit) << u;
  }
}

TEST(ModelUstring, FormatMatchesPrintf) {
  std::mt19937_64 rng(0xF0F0);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Values chosen for hard rounding: exact binary fractions that end on a decimal tie, magnitudes
  // from 1e-20 to 1e22, numbers ending in .5, random 53-bit patterns, both zeros, and ordinary
  // numbers.
  auto value = [&]() {
    double v;
    switch (pick(6)) {
      case 0: v = static_cast<double>(pick(200000)) / static_cast<double>(1 << pick(12)); break;
      case 1: v = std::pow(10.0, std::uniform_real_distribution<double>(-20.0, 22.0)(rng)); break;
      case 2: v = static_cast<double>(pick(1000)) + 0.5; break;
      case 3: v = std::ldexp(static_cast<double>(rng() >> 11), pick(80) - 70); break;
      case 4: v = pick(2) == 0 ? 0.0 : -0.0; break;
      default: v = std::uniform_real_distribution<double>(0.0, 1e4)(rng); break;
    }
    return pick(2) == 0 ? -v : v;
  };
  Mismatches bad;
  for (int iter = 0; iter < 30000; ++iter) {
    // The format, the expected text and the argument list grow side by side, one piece at a time,
    // so the arguments stay in the order of their conversions.
    std::string format;
    std::string want;
    std::vector<quorin_ustring::FormatArg> args;
    for (int piece = pick(4) + 1; piece > 0; --piece) {
      switch (pick(8)) {
        case 0: {
          static constexpr char kText[] = "ab' \"/-:~ Z";
          std::string lit;
          for (int k = pick(4) + 1; k > 0; --k) lit += kText[pick(static_cast<int>(sizeof kText) - 1)];
          format += lit;
          want += lit;
          break;
        }
        case 1: {
          // A third of the integers span the full 32-bit range, the smallest negative included,
          // whose magnitude does not fit an int.
          int i = pick(3) == 0 ? static_cast<int>(static_cast<std::uint32_t>(rng()))
                               : pick(2001) - 1000;
          format += "%d";
          want += Printf("%d", i);
          args.emplace_back(i);
          break;
        }
        case 2: case 3: {
          // A negative precision passed for the star counts as none given, so -1 means the six
          // places of a plain %f.
          int p = pick(10) == 0 ? -1 : pick(21);
          double v = value();
          format += pick(2) == 0 ? "%.*f" : "%.*lf";
          // The reference always uses %.*f, though the library may get %.*lf: the l has no effect
          // on this conversion.
          want += Printf("%.*f", p, v);
          args.emplace_back(p);
          args.emplace_back(v);
          break;
        }
        case 4: case 5: {
          int p = pick(21);
          double v = value();
          std::string conversion = "%." + std::to_string(p) + (pick(2) == 0 ? "f" : "lf");
          format += conversion;
          want += Printf(conversion.c_str(), v);
          args.emplace_back(v);
          break;
        }
        case 6:
          format += "%%";
          want += "%";
          break;
        default: {
          int p = pick(8);
          // The factor makes texts of up to about 300 digits before the point. The largest value,
          // near 1e302, is still finite.
          double v = value() * 1e280;
          format += "%.*lf";
          want += Printf("%.*lf", p, v);
          args.emplace_back(p);
          args.emplace_back(v);
          break;
        }
      }
    }
    // The old text has to be replaced and not extended.
    quorin_ustring s("old contents");
    s.FormatArgs(format.c_str(), args.data(), static_cast<int>(args.size()));
    if (s.utf8() != want) {
      bad.Add("Format", "\"" + format + "\": want \"" + want + "\", got \"" + s.utf8() + "\"");
    }
  }
}

TEST(ModelUstring, FormatTextAndUnknownConversions) {
  quorin_ustring label(std::string("m\xc2\xb2"));
  quorin_ustring s;
  // For %s the argument is a pointer to UTF-16 units, not to chars.
  s.Format("%d %s", 12, label.c_str());
  EXPECT_EQ(Units(s), u"12 m\u00b2");
  s.Format("%d' %d/%d\"", 5, 1, 2);
  EXPECT_TRUE(s == "5' 1/2\"");
  // Nothing is read that was not passed, and nothing of the wrong kind.
  s.Format("%d %d", 5);
  // A conversion without an argument is copied to the output as it stands.
  EXPECT_TRUE(s == "5 %d") << s.utf8();
  s.Format("%x");
  EXPECT_TRUE(s == "%x") << s.utf8();
  // A double for %d and, below, an int for %.2f are not converted; the conversion text stays in
  // the output.
  s.Format("%d", 2.5);
  EXPECT_TRUE(s == "%d") << s.utf8();
  s.Format("%.2f", 3);
  EXPECT_TRUE(s == "%.2f") << s.utf8();
  s.Format("100%%");
  EXPECT_TRUE(s == "100%") << s.utf8();
  // An unknown conversion is copied and uses up no argument, so the 7 goes to the %d behind it.
  s.Format("%5d %d", 7);
  EXPECT_TRUE(s == "%5d 7") << s.utf8();
  // The star took the 3, but the value for the f is missing. The whole conversion is given up and
  // the 3 is handed to the %d that follows.
  s.Format("%.*f %d", 3);
  EXPECT_TRUE(s == "%.*f 3") << s.utf8();
  s.Format("%.*f", 2.5);
  EXPECT_TRUE(s == "%.*f") << s.utf8();
  s.Format("[%s]", static_cast<unsigned short const*>(nullptr));
  EXPECT_TRUE(s == "[]") << s.utf8();
  s.Format("%");
  EXPECT_TRUE(s == "%") << s.utf8();

  // The text ends at the first NUL for TextToDouble.
  unsigned short const embedded[] = {'1', '2', 0, '5', 0};
  // With an explicit length the NUL and the 5 belong to the string. TextToDouble sees only a
  // pointer, stops at the NUL and reads 12.
  quorin_ustring with_nul(embedded, 4);
  EXPECT_EQ(with_nul.length(), 4);
  double v = 0.0;
  EXPECT_TRUE(quorin::osutils::TextToDouble(with_nul.c_str(), v));
  EXPECT_EQ(v, 12.0);
}

TEST(ModelUstring, TextToDoubleExamples) {
  struct Case {
    char16_t const* text;
    bool ok;
    double value;
  };
  // Refused texts still have a defined value, the number read so far. "1e5" stops at the 'e' and
  // gives 1, "0x10" gives 0, and "- 1" has no digit right after its sign. A tab is no blank,
  // before or after the number.
  constexpr Case kCases[] = {
      {u"5", true, 5.0},         {u"5.", true, 5.0},        {u".5", true, 0.5},
      {u"  -12.5", true, -12.5}, {u"+3", true, 3.0},        {u"12.5 mm", false, 12.5},
      {u"12.5  ", true, 12.5},   {u"abc", false, 0.0},      {u"", false, 0.0},
      {u"-", false, 0.0},        {u".", false, 0.0},        {u"\t5", false, 0.0},
      {u"5\t", false, 5.0},      {u"1e5", false, 1.0},      {u"inf", false, 0.0},
      {u"nan", false, 0.0},      {u"0x10", false, 0.0},     {u"1,5", false, 1.0},
      {u"1.2.3", false, 1.2},    {u"--1", false, 0.0},      {u"+-1", false, 0.0},
      {u"0.1", true, 0.1},       {u"2.675", true, 2.675},   {u"- 1", false, 0.0},
      {u"\u0661", false, 0.0},   {u"007", true, 7.0},
      {u"9007199254740993", true, 9007199254740992.0},  // correctly rounded (ties to even)
      {u"0.30000000000000001666", true, 0.30000000000000004},
  };
  for (auto const& c : kCases) {
    quorin_ustring s = U16(c.text);
    // A start value that no case expects, so the check also proves that the output is written when
    // the text is refused.
    double v = -99.0;
    EXPECT_EQ(quorin::osutils::TextToDouble(s.c_str(), v), c.ok) << Hex(c.text);
    EXPECT_TRUE(SameValue(v, c.value)) << Hex(c.text) << " -> " << Num(v);
    EXPECT_TRUE(SameValue(s.to_double(), c.value)) << Hex(c.text);
  }
  double v = -99.0;
  EXPECT_FALSE(quorin::osutils::TextToDouble(nullptr, v));
  EXPECT_EQ(v, 0.0);
}

TEST(ModelUstring, TextToDoubleRoundsLongTextsCorrectly) {
  // 2^-1075, the half-way point between 0 and the smallest subnormal, exactly.
  std::string const half_min =
      "0." + std::string(323, '0') +
      "24703282292062327208828439643411068618252990130716238221279284125033775363510437593264991"
      "81808179961898982823477228588654633283551779698981993873980053909390631503565951557022639"
      "22908583924491051844359318028499365361525003193704576782492193656236698636584807570015857"
      "69269903706311928279558551332927834338409351978015531246597263579574622766465272827220056"
      "37400648549997709659947045402082816622623785739345073633900796776193057750674017632467360"
      "09689513405355374585166611342237666786041621596804619144672918403005300575308490487653917"
      "11386591646239524912623653881879636239373280423891018672348497668235089863388587925628302"
      "75599565752445550725518931369083625477918694866799496832404970582102851318545139621383772"
      "2826145437693412532098591327667236328125";
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  // 9007199254740993 is 2^53 + 1, midway between two doubles. With zeros behind it the tie goes to
  // the even ...992, while a single 1 after 300 zeros lifts it to ...994. A number too large gives
  // infinity and still counts as read. The last text exceeds the largest double but lies below the
  // point where rounding goes to infinity.
  const Case kCases[] = {
      // Half-way between two doubles, decided by a digit far beyond the 120th.
      {"9007199254740993." + std::string(300, '0') + "1", true, 9007199254740994.0},
      {"9007199254740993." + std::string(300, '0'), true, 9007199254740992.0},
      {std::string(500, '0') + "1.5", true, 1.5},
      {"-" + std::string(200, '0') + "." + std::string(200, '0') + "1 ", true, -1e-201},
      {half_min, true, 0.0},
      {half_min + "1", true, 4.9406564584124654e-324},
      {"0." + std::string(322, '0') + "5", true, 4.9406564584124654e-323},
      {"1" + std::string(400, '0'), true, std::numeric_limits<double>::infinity()},
      {"-1" + std::string(400, '0') + " mm", false, -std::numeric_limits<double>::infinity()},
      {"179769313486231580793728971405301" + std::string(276, '0'), true, 1.7976931348623157e308},
  };
  for (auto const& c : kCases) {
    quorin_ustring s(c.text.c_str());
    double v = -99.0;
    bool ok = quorin::osutils::TextToDouble(s.c_str(), v);
    EXPECT_EQ(ok, c.ok) << c.text.size() << " units: " << c.text.substr(0, 40);
    EXPECT_TRUE(SameValue(v, c.value)) << c.text.substr(0, 40) << "... -> " << Num(v)
                                       << ", want " << Num(c.value);
  }
}

TEST(ModelUstring, TextToDoubleMatchesReferenceReader) {
  CheckTextToDoubleOnRandomTexts(u'.', 0x7E57);
}

TEST(ModelUstring, Utf8ToUtf16Bounds) {
  using quorin::utils::UTF8ToUTF16;
  // "a", "é" (2 bytes), "€" (3 bytes), U+1F600 (4 bytes, a surrogate pair), "b".
  char const* text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" "b";
  std::u16string full = u"a\u00e9\u20ac\U0001F600b";
  constexpr unsigned short kSentinel = 0xBEEF;
  // Tries each buffer size from nothing to more than the seven units needed. The array is longer
  // than the largest count, so that a write past the end is seen in the units that should still
  // hold the sentinel.
  for (unsigned long count = 0; count <= 10; ++count) {
    unsigned short buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), kSentinel);
    unsigned short* out = UTF8ToUTF16(text, buffer, count);
    EXPECT_EQ(out, buffer);
    for (unsigned long k = count; k < 12; ++k) {
      ASSERT_EQ(buffer[k], kSentinel) << "count " << count << " wrote unit " << k;
    }
    if (count == 0) continue;
    std::u16string got;
    unsigned long k = 0;
    while (k < count && buffer[k] != 0 && buffer[k] != kSentinel) got.push_back(static_cast<char16_t>(buffer[k++]));
    // There has to be a NUL within the count, however short the buffer is. A count of 0 has no
    // room for one and was left out above.
    ASSERT_LT(k, count) << "no NUL within " << count;
    EXPECT_EQ(buffer[k], 0) << "count " << count;
    EXPECT_EQ(got, full.substr(0, got.size())) << "count " << count;
    // A character that does not fit whole is left out: the pair is not split.
    EXPECT_TRUE(got.empty() || (got.back() < 0xD800 || got.back() > 0xDBFF)) << "count " << count;
    // The prefix is as long as whole characters allow.
    std::size_t whole = 0;
    // The lengths in units at which a whole character ends; 4 is missing because it would split
    // the pair. One unit is needed for the NUL: a count of 5 still gives 3 units, and only a count
    // of 6 holds the pair.
    for (std::size_t size : {0u, 1u, 2u, 3u, 5u, 6u}) {
      if (size + 1 <= count) whole = size;
    }
    EXPECT_EQ(got.size(), whole) << "count " << count;
  }

  struct Malformed {
    char const* bytes;  // followed by a NUL, then bytes that must never be read as text
    std::size_t length;
  };
  const Malformed kMalformed[] = {
      {"\xff", 1}, {"\xc3", 1}, {"\xc0\xaf", 2}, {"\xed\xa0\x80", 3}, {"\xf0\x9f", 2},
      {"\x80", 1}, {"\xf4\x90\x80\x80", 4},
  };
  for (auto const& m : kMalformed) {
    char input[16] = {};
    std::memcpy(input, m.bytes, m.length);
    input[m.length] = 0;
    // A decoder that trusts the length given by a lead byte would step over the NUL and pick this
    // letter up.
    input[m.length + 1] = 'Q';  // past the end of the text
    unsigned short buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), kSentinel);
    UTF8ToUTF16(input, buffer, 16);
    std::u16string got;
    for (int k = 0; k < 16 && buffer[k] != 0; ++k) got.push_back(static_cast<char16_t>(buffer[k]));
    EXPECT_FALSE(got.empty()) << Hex(Widen(m.bytes));
    // Each unit has to be the replacement character. How many a malformed sequence gives is left
    // open, apart from there being at least one.
    for (char16_t c : got) {
      EXPECT_EQ(c, u'\uFFFD') << "malformed " << Hex(Widen(m.bytes)) << " gave " << Hex(got);
    }
    // The constructor follows the same rules.
    EXPECT_EQ(Units(quorin_ustring(input)), got) << Hex(Widen(m.bytes));
  }
  unsigned short untouched[2] = {kSentinel, kSentinel};
  UTF8ToUTF16("abc", untouched, 0);
  EXPECT_EQ(untouched[0], kSentinel);
}

// ===========================================================================
// Platform: translations and notifications
// ===========================================================================

TEST(ModelLocalization, TranslationsAndDefaults) {
  // Translations are shared by the whole process, so the test starts from an empty table and
  // clears it again afterwards.
  Localization::ClearTranslations();
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm");
  // The default text is UTF-8 and is decoded on the way out, whereas a translation is handed over
  // as UTF-16.
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring("Model test key", "\xc2\xb5m")), u"\u00b5m");
  Localization::SetTranslation("Model test key", U16(u"Millimeter"));
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring("Model test key", "mm")), u"Millimeter");
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring("Other model key", "in")), u"in");
  Localization::SetTranslation("Model test key", U16(u"mm\u00b2"));
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm\u00b2");
  Localization::ClearTranslations();
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm");
  // Without a default the result is an empty string, and without a key, next line, the default is
  // returned.
  EXPECT_TRUE(Localization::LookupStringReturnUstring("Model test key", nullptr).empty());
  EXPECT_EQ(Units(Localization::LookupStringReturnUstring(nullptr, "in")), u"in");
}

TEST(ModelLocalization, ConcurrentLookupsAndChanges) {
  std::atomic<bool> stop{false};
  // The readers only count what is wrong and the main thread judges at the end. A lookup during a
  // change may give the default or either translation, but not a mixture.
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        std::u16string got = Units(Localization::LookupStringReturnUstring("Concurrent key", "dflt"));
        if (got != u"dflt" && got != u"one" && got != u"two") wrong.fetch_add(1);
      }
    });
  }
  for (int k = 0; k < 2000; ++k) {
    Localization::SetTranslation("Concurrent key", U16(k % 2 == 0 ? u"one" : u"two"));
    if (k % 100 == 0) Localization::ClearTranslations();
  }
  // The readers hold references to the two atomics and must have ended before these go out of
  // scope, so the flag is raised and each thread joined before anything else.
  stop = true;
  for (auto& r : readers) r.join();
  Localization::ClearTranslations();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(ModelNotificationCenter, DeliversInOrderOfAdding) {
  // A centre of its own, so observers of the process-wide one cannot disturb the order.
  CNotificationCenter centre;
  std::vector<int> order;
  int sender = 0;
  int t1 = centre.AddObserver([&](char const* name, void* s) {
    EXPECT_STREQ(name, "n");
    EXPECT_EQ(s, &sender);
    order.push_back(1);
  });
  int t2 = centre.AddObserver([&](char const*, void*) { order.push_back(2); });
  int t3 = centre.AddObserver([&](char const*, void*) { order.push_back(3); });
  EXPECT_GT(t1, 0);
  EXPECT_GT(t2, 0);
  EXPECT_GT(t3, 0);
  EXPECT_NE(t1, t2);
  EXPECT_NE(t2, t3);
  // An empty function is refused with 0. Real tokens are positive, so 0 cannot be mistaken for
  // one.
  EXPECT_EQ(centre.AddObserver(CNotificationCenter::Observer()), 0);
  centre.SendNotification("n", &sender);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  centre.RemoveObserver(t2);
  // A token that was not given out is ignored, and the other observers stay.
  centre.RemoveObserver(12345);
  order.clear();
  centre.SendNotification("n", &sender);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(&CNotificationCenter::Default(), &CNotificationCenter::Default());
}

TEST(ModelNotificationCenter, ObserversChangeTheListWhileNotified) {
  CNotificationCenter centre;
  std::vector<int> order;
  // The tokens live outside the observers because an observer is registered before its own token
  // is known. The functions hold references and read the number only when they are called.
  int t_late = 0;
  int t3 = 0;
  int t_self = 0;
  bool added = false;
  centre.AddObserver([&](char const*, void*) {
    order.push_back(1);
    // The observer is called again by the next send; without this flag it would add another one
    // each time.
    if (!added) {
      added = true;
      t_late = centre.AddObserver([&](char const*, void*) { order.push_back(4); });
    }
  });
  centre.AddObserver([&](char const*, void*) {
    order.push_back(2);
    // Takes effect within the running delivery: observer 3 is still on the list when it starts but
    // must not be called. On the second send the token is already gone and the call does nothing.
    centre.RemoveObserver(t3);
  });
  t3 = centre.AddObserver([&](char const*, void*) { order.push_back(3); });
  t_self = centre.AddObserver([&](char const*, void*) {
    order.push_back(5);
    // The function removes itself while it runs, so the centre has to keep it alive until the call
    // returns.
    centre.RemoveObserver(t_self);
  });
  centre.SendNotification("n", nullptr);
  // 3 was removed before its turn; 4 was added during the delivery.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 5}));
  order.clear();
  centre.SendNotification("n", nullptr);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
  centre.RemoveObserver(t_late);
  order.clear();
  centre.SendNotification("n", nullptr);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ModelNotificationCenter, ObserverThatChangesTheSenderAgain) {
  // An observer that answers a unit change by setting the precision: the
  // nested notification reaches every observer before the outer delivery
  // goes on.
  std::vector<std::string> order;
  LengthInfo length;
  int first = CNotificationCenter::Default().AddObserver([&](char const* name, void* sender) {
    order.push_back(std::string("1 ") + name);
    // Only the unit change is answered. The precision change sent from here calls this same
    // observer again, and without the test of the name it would go on calling itself.
    if (name == UnitsInfo::kUnitsChanged) static_cast<UnitsInfo*>(sender)->SetPrecision(1);
  });
  int second = CNotificationCenter::Default().AddObserver(
      [&](char const* name, void*) { order.push_back(std::string("2 ") + name); });
  length.SetUnits(UnitsInfo::kUnitsMeters);
  // Both functions refer to locals of this test and sit in the process-wide centre, so they are
  // removed before the test ends.
  CNotificationCenter::Default().RemoveObserver(first);
  CNotificationCenter::Default().RemoveObserver(second);
  std::string const units = UnitsInfo::kUnitsChanged;
  std::string const precision = UnitsInfo::kPrecisionChanged;
  EXPECT_EQ(order, (std::vector<std::string>{"1 " + units, "1 " + precision, "2 " + precision,
                                             "2 " + units}));
  EXPECT_EQ(length.GetPrecision(), 1);
}

TEST(ModelNotificationCenter, ConcurrentObserversAndSends) {
  CNotificationCenter centre;
  std::atomic<int> calls{0};
  // This observer stays registered throughout while other threads add and remove theirs. Exactly
  // one call for each send is expected: the changes may neither skip it nor call it twice.
  int steady = centre.AddObserver([&](char const*, void*) { calls.fetch_add(1); });
  std::atomic<bool> stop{false};
  std::vector<std::thread> churn;
  for (int t = 0; t < 3; ++t) {
    churn.emplace_back([&] {
      while (!stop.load()) {
        int token = centre.AddObserver([](char const*, void*) {});
        centre.RemoveObserver(token);
      }
    });
  }
  for (int k = 0; k < 20000; ++k) centre.SendNotification("n", nullptr);
  stop = true;
  for (auto& t : churn) t.join();
  centre.RemoveObserver(steady);
  EXPECT_EQ(calls.load(), 20000);
}

// ===========================================================================
// Unit factors and version symbols
// ===========================================================================

TEST(ModelConversion, FactorTables) {
  struct LengthRow {
    ELengthUnit unit;
    double from_inches;
    double to_inches;
  };
  constexpr LengthRow kLengths[] = {
      {kLengthUnitInches, 1.0, 1.0},
      {kLengthUnitFeet, 0.08333333333333333, 12.0},
      {kLengthUnitMillimeters, 25.4, 0.03937007874015748},
      {kLengthUnitCentimeters, 2.54, 0.39370078740157477},
      {kLengthUnitMeters, 0.0254, 39.37007874015748},
      {kLengthUnitYards, 0.027777777777777776, 36.0},
  };
  for (auto const& r : kLengths) {
    // Compared exactly, not within a tolerance, so a factor that is off in its last bit fails.
    EXPECT_EQ(conv::fromInchesTo(r.unit), r.from_inches) << r.unit;
    EXPECT_EQ(conv::toInchesFrom(r.unit), r.to_inches) << r.unit;
  }
  constexpr double kAreas[] = {1.0, 144.0, 0.0015500031000062, 0.15500031000062, 1550.0031000062002,
                               1296.0};
  for (int u = 0; u < 6; ++u) {
    // The index is used as the enumerator itself, so the rows of the table have to follow the
    // numbers of the enum. The volume table below works in the same way.
    EXPECT_EQ(conv::toSquareInchesFrom(static_cast<EAreaUnit>(u)), kAreas[u]) << u;
  }
  constexpr double kVolumes[] = {1.0, 1728.0, 6.102374409473229e-05, 0.06102374409473229,
                                 61023.74409473229, 46656.0, 61.02374409473229, 231.0};
  for (int u = 0; u < 8; ++u) {
    EXPECT_EQ(conv::toCubicInchesFrom(static_cast<EVolumeUnit>(u)), kVolumes[u]) << u;
  }
  // The stored doubles are what the expressions give.
  EXPECT_EQ(conv::toInchesFrom(kLengthUnitMillimeters), 1.0 / 25.4);
  EXPECT_EQ(conv::fromInchesTo(kLengthUnitFeet), 1.0 / 12.0);
  EXPECT_EQ(conv::toCubicInchesFrom(kVolumeUnitLiters), 1.0 / 0.016387064);
  EXPECT_EQ(conv::toSquareInchesFrom(kAreaUnitSquareMeters), 1.0 / 0.00064516);
}

TEST(ModelConversion, FactorsOverSettingsUnits) {
  for (int u = 0; u <= 12; ++u) {
    auto unit = static_cast<UnitsInfo::Units>(u);
    // Numbers that are no length unit, radians and degrees among them, have to give 1 in both
    // directions.
    EXPECT_EQ(conv::toInchesFrom(unit), InchesIn(u)) << u;
    EXPECT_EQ(conv::fromInchesTo(unit), UnitsPerInch(u)) << u;
  }
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsPoints), 0.013888888888888888);
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsCentimeters), 0.39370078740157477);
  EXPECT_EQ(conv::fromInchesTo(UnitsInfo::kUnitsYards), 0.027777777777777776);
}

TEST(ModelConversion, VersionSymbols) {
  EXPECT_STREQ(reinterpret_cast<char const*>(RiravuDezazVersionString),
               "@(#)PROGRAM:RiravuDezaz  PROJECT:common_units-26.2.242\n");
  EXPECT_EQ(RiravuDezazVersionNumber, 26.2);
}

// ===========================================================================
// Numeric formatter
// ===========================================================================

struct FormatCase {
  // Shared by the tests with '.' and with ',', which differ only in the expected texts.
  double value;
  int precision;
  char16_t const* text;
};

TEST(ModelNumeric, FormatExamples) {
  // 99.995 carries through to 100.00. The value 1e-7 at precision 0 has a difference equal to the
  // limit and not above it, so no marker is written.
  constexpr FormatCase kCases[] = {
      {3.14159, 2, u"~ 3.14"}, {1234.5, 1, u"1234.5"},  {1.0, 3, u"1.000"},
      {2.5, 0, u"~ 3"},        {-2.5, 0, u"~ -3"},      {2.675, 2, u"~ 2.68"},
      {1.005, 2, u"~ 1.00"},   {99.995, 2, u"~ 100.00"}, {0.00000005, 2, u"0.00"},
      {-0.4, 0, u"~ 0"},       {-0.004, 2, u"~ -0.00"},
      // The rounding of the value, not printf's, decides; the marker is strict.
      {-0.0, 2, u"0.00"},      {0.0000001, 0, u"0"},     {12.0, 0, u"12"},
      {-7.25, 1, u"~ -7.3"},   {0.125, 2, u"~ 0.13"},   {-1.5, 0, u"~ -2"},
  };
  for (auto const& c : kCases) {
    EXPECT_EQ(Units(CNumericFormatter::Format(c.value, c.precision)), std::u16string(c.text))
        << "Format(" << Num(c.value) << ", " << c.precision << ")";
    EXPECT_EQ(Units(CNumericFormatter(c.precision).Format(c.value)), std::u16string(c.text));
  }
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), u',');
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), u'.');
}

TEST(ModelNumeric, RoundExamples) {
  struct Case {
    double value;
    int precision;
    double rounded;
  };
  constexpr Case kCases[] = {
      {2.675, 2, 2.68}, {-2.5, 0, -3.0}, {1.005, 2, 1.0}, {0.05, 1, 0.1},  {0.15, 1, 0.2},
      {-0.004, 2, -0.0}, {-0.4, 0, -0.0}, {2.5, 0, 3.0},  {99.995, 2, 100.0}, {-0.0, 3, 0.0},
  };
  for (auto const& c : kCases) {
    EXPECT_TRUE(Same(CNumericFormatter::Round(c.value, c.precision), c.rounded))
        << "Round(" << Num(c.value) << ", " << c.precision << ") = "
        << Num(CNumericFormatter::Round(c.value, c.precision));
    EXPECT_TRUE(Same(CNumericFormatter(c.precision).Round(c.value), c.rounded));
  }
}

TEST(ModelNumeric, DocumentedOutOfDomainResults) {
  // The value does not fit 32 bits, yet its full text is expected. Infinities and NaN are likewise
  // printed as words and without a marker.
  EXPECT_EQ(Units(CNumericFormatter::Format(3e9, 0)), u"3000000000");
  std::u16string nan_text = Units(CNumericFormatter::Format(std::nan(""), 2));
  // Whether a NaN prints with a sign depends on the C library, so both spellings are accepted.
  EXPECT_TRUE(nan_text == u"nan" || nan_text == u"-nan") << Hex(nan_text);
  EXPECT_EQ(Units(CNumericFormatter::Format(std::numeric_limits<double>::infinity(), 2)), u"inf");
  EXPECT_EQ(Units(CNumericFormatter::Format(-std::numeric_limits<double>::infinity(), 0)), u"-inf");
  // A negative precision is treated as 0.
  EXPECT_EQ(Units(CNumericFormatter::Format(2.5, -3)), Units(CNumericFormatter::Format(2.5, 0)));
  EXPECT_TRUE(std::isnan(CNumericFormatter::Round(std::nan(""), 2)));
  EXPECT_EQ(CNumericFormatter::Round(2.5, -1), 3.0);
}

TEST(ModelNumeric, ParseAndTtof) {
  struct Case {
    char16_t const* text;
    bool ok;
    double value;
  };
  // The mark counts only as the very first unit and only once: "~~1" and " ~1" are refused with 0.
  // After it the ordinary rules hold, so blanks and a sign may follow.
  constexpr Case kCases[] = {
      {u"~ 2.5", true, 2.5},  {u"~", false, 0.0},      {u"", false, 0.0},
      {u"~-3", true, -3.0},   {u"~~1", false, 0.0},    {u" ~1", false, 0.0},
      {u"~ -0.00", true, 0.0}, {u"12.5 mm", false, 12.5}, {u"1234.5", true, 1234.5},
      {u"1,5", false, 1.0},
  };
  for (auto const& c : kCases) {
    double v = -99.0;
    EXPECT_EQ(CNumericFormatter::Parse(U16(c.text), v), c.ok) << Hex(c.text);
    EXPECT_TRUE(SameValue(v, c.value)) << Hex(c.text) << " -> " << Num(v);
  }
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("12.5 mm")), 12.5);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("abc")), 0.0);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("")), 0.0);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring(" -7.5")), -7.5);
}

TEST(ModelNumeric, MatchesReferenceOnRandomValues) { CheckNumericFormatterOnRandomValues(u'.', 0xA11CE); }

TEST(ModelNumeric, PlatformFormatKeepsThePoint) {
  quorin_ustring s;
  s.Format("%.2f", 2.5);
  EXPECT_TRUE(s == "2.50");
}

// With ',' as the system decimal separator (a process of its own).

TEST(ModelNumericComma, FormatAndSeparators) {
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), u',');
  // When the comma is the decimal separator, the separator between values changes to a semicolon,
  // so the two cannot be confused.
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), u';');
  constexpr FormatCase kCases[] = {
      {1234.5, 1, u"1234,5"}, {2.675, 2, u"~ 2,68"}, {-0.004, 2, u"~ -0,00"},
      {2.5, 0, u"~ 3"},       {1.0, 3, u"1,000"},
  };
  for (auto const& c : kCases) {
    EXPECT_EQ(Units(CNumericFormatter::Format(c.value, c.precision)), std::u16string(c.text))
        << "Format(" << Num(c.value) << ", " << c.precision << ")";
  }
  // The platform's printf stays in the classic locale.
  quorin_ustring s;
  s.Format("%.*lf", 1, 1234.5);
  EXPECT_TRUE(s == "1234.5");
}

TEST(ModelNumericComma, ParseReadsTheSystemSeparator) {
  struct Case {
    char16_t const* text;
    bool ok;
    double value;
  };
  // With the comma in force a point ends the number: "2.5" reads as 2 and is refused.
  constexpr Case kCases[] = {
      {u"~ 2,5", true, 2.5}, {u"2.5", false, 2.0}, {u",5", true, 0.5}, {u"5,", true, 5.0},
      {u"1,2,3", false, 1.2}, {u"12,5 mm", false, 12.5},
  };
  for (auto const& c : kCases) {
    double v = -99.0;
    EXPECT_EQ(CNumericFormatter::Parse(U16(c.text), v), c.ok) << Hex(c.text);
    EXPECT_TRUE(SameValue(v, c.value)) << Hex(c.text) << " -> " << Num(v);
  }
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("12,5 mm")), 12.5);
}

TEST(ModelNumericComma, MatchesReferenceOnRandomValues) {
  CheckNumericFormatterOnRandomValues(u',', 0xC0FFEE);
}

TEST(ModelNumericComma, TextToDoubleMatchesReferenceReader) {
  CheckTextToDoubleOnRandomTexts(u',', 0xC0DE);
}

// ===========================================================================
// Settings model: the base and its notifications
// ===========================================================================

TEST(ModelUnitsInfo, NotificationNames) {
  EXPECT_STREQ(UnitsInfo::kFormatChanged, "quorin::units::UnitsInfo::kFormatChanged");
  EXPECT_STREQ(UnitsInfo::kUnitsChanged, "quorin::units::UnitsInfo::kUnitsChanged");
  EXPECT_STREQ(UnitsInfo::kPrecisionChanged, "quorin::units::UnitsInfo::kPrecisionChanged");
  EXPECT_STREQ(UnitsInfo::kOptionsChanged, "quorin::units::UnitsInfo::kOptionsChanged");
  EXPECT_TRUE(UnitsInfo::SupportsFractionsFormat());
}

TEST(ModelUnitsInfo, SettersNotifyAsAsked) {
  Recorder recorder;
  LengthInfo length;
  AngleInfo angle;
  // Both objects were made after the recorder began to listen, so a notification sent while
  // constructing would be caught here.
  ExpectNone(recorder);  // constructing sends nothing
  // The same steps run for both kinds through the base class. Neither kind refuses a unit of the
  // other, so degrees on a length are stored and announced.
  for (UnitsInfo* info : {static_cast<UnitsInfo*>(&length), static_cast<UnitsInfo*>(&angle)}) {
    SCOPED_TRACE(info->GetType());
    // Setting a value again still notifies: observers cannot take a notification as proof of a
    // change.
    info->SetFormat(info->GetFormat());  // the value already stored
    ExpectOne(recorder, UnitsInfo::kFormatChanged, *info);
    info->SetFormat(UnitsInfo::kFormatFractional, true);
    ExpectOne(recorder, UnitsInfo::kFormatChanged, *info);
    // With false the value is stored in silence, as the next two checks show.
    info->SetFormat(UnitsInfo::kFormatDecimal, false);
    ExpectNone(recorder);
    EXPECT_EQ(info->GetFormat(), UnitsInfo::kFormatDecimal);

    info->SetUnits(UnitsInfo::kUnitsDegrees);
    ExpectOne(recorder, UnitsInfo::kUnitsChanged, *info);
    info->SetUnits(UnitsInfo::kUnitsDegrees, true);
    ExpectOne(recorder, UnitsInfo::kUnitsChanged, *info);
    info->SetUnits(UnitsInfo::kUnitsMillimeters, false);
    ExpectNone(recorder);

    info->SetPrecision(info->GetPrecision());
    ExpectOne(recorder, UnitsInfo::kPrecisionChanged, *info);
    info->SetPrecision(1, true);
    ExpectOne(recorder, UnitsInfo::kPrecisionChanged, *info);
    info->SetPrecision(3, false);
    ExpectNone(recorder);

    for (int k = 0; k < 5; ++k) {
      SetFlag(*info, k, true);
      EXPECT_TRUE(Flag(*info, k));
      SetFlag(*info, k, false);
      EXPECT_FALSE(Flag(*info, k));
    }
    ExpectNone(recorder);  // options send nothing, kOptionsChanged included
  }
  // Through the concrete types too.
  length.SetUnits(UnitsInfo::kUnitsFeet);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, length);
  angle.SetFormat(UnitsInfo::kFormatFeetInches);
  ExpectOne(recorder, UnitsInfo::kFormatChanged, angle);
}

TEST(ModelUnitsInfo, ObserversSeeTheNewValue) {
  Recorder recorder;
  LengthInfo length;
  length.SetUnits(UnitsInfo::kUnitsMeters);
  length.SetPrecision(5);
  length.SetFormat(UnitsInfo::kFormatDecimalFeet);
  std::vector<Seen> seen = recorder.Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].units, UnitsInfo::kUnitsMeters);
  EXPECT_EQ(seen[1].precision, 5);
  EXPECT_EQ(seen[2].format, UnitsInfo::kFormatDecimalFeet);
  // Metres are still stored at this point. The observer reads feet because the new format is
  // already in force when the notification arrives.
  EXPECT_EQ(seen[2].units, UnitsInfo::kUnitsFeet);
}

TEST(ModelUnitsInfo, ClampedPrecisionComesBack) {
  LengthInfo length;
  length.SetPrecision(3, false);
  // The stored 3 is only hidden by the maximum of 1 for points and is visible again once the unit
  // allows it.
  length.SetUnits(UnitsInfo::kUnitsPoints, false);
  EXPECT_EQ(length.GetPrecision(), 1);
  length.SetUnits(UnitsInfo::kUnitsMillimeters, false);
  EXPECT_EQ(length.GetPrecision(), 3);

  LengthInfo high;
  // One stored 9 is read three ways: 6 in inches, 4 in yards, and 6 again when feet and inches
  // take over from the yards.
  high.SetPrecision(9, false);
  EXPECT_EQ(high.GetPrecision(), 6);
  high.SetUnits(UnitsInfo::kUnitsYards, false);
  EXPECT_EQ(high.GetPrecision(), 4);
  high.SetFormat(UnitsInfo::kFormatFeetInches, false);
  EXPECT_EQ(high.GetPrecision(), 6);

  LengthInfo low;
  low.SetPrecision(-2, false);
  EXPECT_EQ(low.GetPrecision(), -2);  // only the maximum caps it

  LengthInfo amount;
  amount.SetPrecision(0, false);
  // The stored precision of 0 is not used. The amount 0.05 asks for two places; 0.0 gives 7 from
  // ClosestPrecision and is limited to 6.
  EXPECT_EQ(amount.GetPrecision(0.05), 2);
  EXPECT_EQ(amount.GetPrecision(0.0), 6);
}

TEST(ModelUnitsInfo, BaseAssignmentCopiesRaw) {
  Recorder recorder;
  LengthInfo source;
  source.SetFormat(UnitsInfo::kFormatFeetInches, false);
  source.SetUnits(UnitsInfo::kUnitsMillimeters, false);
  source.SetPrecision(9, false);
  source.SetSuppressDashesDisplay(true);
  source.SetShowFraction(true);

  LengthInfo target;
  // Assigning through this reference picks the operator of the base class, which copies the stored
  // fields as they are. Assigning the LengthInfo directly would store the values in force instead.
  UnitsInfo& as_base = target;
  as_base = source;
  ExpectNone(recorder);
  EXPECT_EQ(target.GetFormat(), UnitsInfo::kFormatFeetInches);
  EXPECT_TRUE(target.GetSuppressDashesDisplay());
  EXPECT_TRUE(target.GetShowFraction());
  EXPECT_EQ(target.GetPrecision(), 6);
  target.SetFormat(UnitsInfo::kFormatDecimal, false);
  // While feet and inches were set, the unit read as inches.
  EXPECT_EQ(target.GetUnits(), UnitsInfo::kUnitsMillimeters);  // the stored unit came along
  target.SetUnits(UnitsInfo::kUnits7, false);
  target.SetFormat(UnitsInfo::kFormatFractional, false);
  EXPECT_EQ(target.GetPrecision(), 6);
  target.SetFormat(UnitsInfo::kFormatDecimal, false);
  target.SetUnits(UnitsInfo::kUnitsMeters, false);
  target.SetPrecision(target.GetPrecision(), false);
  EXPECT_EQ(target.GetPrecision(), 6);

  // Raw across kinds as well: an angle takes a length's fields.
  AngleInfo angle;
  UnitsInfo& angle_base = angle;
  angle_base = source;
  ExpectNone(recorder);
  EXPECT_EQ(angle.GetUnits(), UnitsInfo::kUnitsMillimeters);
  EXPECT_TRUE(angle.GetSuppressDashesDisplay());
  EXPECT_EQ(angle.GetPrecision(), 4);  // 9 stored, maximum 4 for a non-angle unit
  EXPECT_EQ(angle.GetType(), 1);

  // The qualified name calls the function of the base class and not the override; it returns 0
  // whatever the amount.
  EXPECT_EQ(source.UnitsInfo::Round(5.0), 0.0);
  EXPECT_EQ(angle.UnitsInfo::Round(-3.0), 0.0);
}

// ===========================================================================
// Settings model: lengths
// ===========================================================================

LengthInfo MakeLength(int format, int units, int precision) {
  LengthInfo l;
  // All three settings are stored without a notification, so the helper can be used while a
  // recorder is listening. Nothing is limited here: a precision of 9 is stored as 9.
  l.SetFormat(static_cast<UnitsInfo::Format>(format), false);
  l.SetUnits(static_cast<UnitsInfo::Units>(units), false);
  l.SetPrecision(precision, false);
  return l;
}

TEST(ModelLengthInfo, NewObject) {
  Recorder recorder;
  LengthInfo l;
  ExpectNone(recorder);
  EXPECT_EQ(l.GetType(), 0);
  EXPECT_EQ(l.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(l.GetUnits(), UnitsInfo::kUnitsInches);
  EXPECT_EQ(l.GetPrecision(), 2);
  EXPECT_EQ(l.PrecisionAsUnit(), 0.01);
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(Flag(l, k));
  // 1.234 / 0.01 is 123.4; with the half added and cut down this is 123 steps, hence 1.23.
  EXPECT_EQ(l.Round(1.234), 1.23);
}

TEST(ModelLengthInfo, StepExamples) {
  struct Case {
    int format;
    int units;
    int precision;
    double step;
  };
  // The fourth row stores three places but is limited to one, so the step is 0.1 of a point, 1/720
  // inch. In the fifth, millimetres are ignored because a fraction is always a part of an inch. A
  // precision of -1, last row, gives a step of ten inches.
  constexpr Case kCases[] = {
      {0, 3, 2, 0.003937007874015748},  // decimal centimetres
      {2, 4, 3, 0.012},                 // decimal feet, whatever the stored unit
      {1, 0, 4, 0.0625},                // feet and inches, sixteenths
      {0, 5, 3, 1.0 / 720.0},           // points, clamped to 1 decimal
      {3, 2, 0, 1.0},
      {0, 1, 0, 12.0},
      {0, 0, -1, 10.0},
  };
  for (auto const& c : kCases) {
    LengthInfo l = MakeLength(c.format, c.units, c.precision);
    EXPECT_EQ(l.PrecisionAsUnit(), c.step)
        << c.format << "/" << c.units << "/" << c.precision << ": " << Num(l.PrecisionAsUnit());
  }
  LengthInfo l;
  // The object is still decimal in inches; only the arguments count.
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatFeetInches, 3, UnitsInfo::kUnitsMillimeters), 0.125);
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 0, UnitsInfo::kUnitsFeet), 12.0);
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatFractional, 0, UnitsInfo::kUnitsFeet), 1.0);
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 2, UnitsInfo::kUnitsCentimeters),
            0.003937007874015748);

  LengthInfo points = MakeLength(0, 5, 3);
  EXPECT_EQ(points.GetMaxPrecision(), 1);
  EXPECT_EQ(points.GetPrecision(), 1);
}

TEST(ModelLengthInfo, ClosestPrecisionExamples) {
  struct Case {
    int format;
    double inches;
    int closest;
  };
  // The amounts are inches and are first turned into the unit in force. With format 2, one inch is
  // 0.083 feet, nearest to 0.1, so the answer is 1.
  constexpr Case kCases[] = {
      {0, 12.0, 0}, {0, 0.3, 1}, {0, 0.5, 1}, {0, 0.05, 2}, {0, 0.004, 3}, {0, 0.0, 7},
      {0, -1.0, 7}, {1, 0.3, 2}, {1, 0.05, 4}, {1, 0.75, 1}, {3, 0.05, 4}, {2, 1.0, 1},
      {1, 1e-9, 7},
  };
  for (auto const& c : kCases) {
    LengthInfo l = MakeLength(c.format, 0, 2);
    EXPECT_EQ(l.ClosestPrecision(c.inches), c.closest) << c.format << " " << Num(c.inches);
  }
  LengthInfo l;
  EXPECT_EQ(l.ClosestPrecision(std::nan("")), 7);
  EXPECT_EQ(l.GetPrecision(0.0), 6);
  LengthInfo fractions = MakeLength(1, 0, 2);
  EXPECT_EQ(fractions.GetPrecision(0.0), 6);
  LengthInfo yards = MakeLength(0, 11, 2);
  // The tiny amount gives 7, which is then limited by the maximum for yards.
  EXPECT_EQ(yards.GetPrecision(1e-9), 4);
}

TEST(ModelLengthInfo, RoundExamples) {
  struct Case {
    double inches;
    double rounded;
  };
  // With sixteenths, 1.04 is 16.64 steps and goes to 17, that is 1.0625. The last two rows show
  // that halves go up: 0.03125 is raised to a full step, while -0.03125 rises to a zero without a
  // minus sign.
  constexpr Case kCases[] = {
      {1.03, 1.0}, {1.04, 1.0625}, {-1.04, -1.0625}, {0.03125, 0.0625}, {-0.03125, 0.0},
  };
  LengthInfo l = MakeLength(1, 0, 4);
  for (auto const& c : kCases) {
    EXPECT_TRUE(Same(l.Round(c.inches), c.rounded)) << Num(c.inches) << " -> " << Num(l.Round(c.inches));
  }
  EXPECT_EQ(LengthInfo().Round(1.234), 1.23);
}

TEST(ModelLengthInfo, EffectiveUnitAndMaximum) {
  Recorder recorder;
  LengthInfo l = MakeLength(2, 4, 2);
  EXPECT_EQ(l.GetUnits(), UnitsInfo::kUnitsFeet);
  EXPECT_EQ(l.GetUnitsScale(), 12.0);
  EXPECT_EQ(l.GetMaxPrecision(), 6);
  l.SetFormat(UnitsInfo::kFormatDecimal);
  ExpectOne(recorder, UnitsInfo::kFormatChanged, l);
  EXPECT_EQ(l.GetUnits(), UnitsInfo::kUnitsMeters);

  LengthInfo f = MakeLength(1, 0, 2);
  // The unit is stored and announced although the format keeps inches in force. It appears once
  // the format is decimal.
  f.SetUnits(UnitsInfo::kUnitsMillimeters);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, f);
  EXPECT_EQ(f.GetUnits(), UnitsInfo::kUnitsInches);
  f.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(f.GetUnits(), UnitsInfo::kUnitsMillimeters);

  EXPECT_EQ(LengthInfo::ValidUnitsForFormat(UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsMeters),
            UnitsInfo::kUnitsFeet);
  EXPECT_EQ(LengthInfo::ValidUnitsForFormat(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMeters),
            UnitsInfo::kUnitsMeters);
  // Runs past the named formats: a number that names none has to behave like the decimal format
  // and keep the unit.
  for (int format = 0; format < 8; ++format) {
    for (int u = 0; u <= 12; ++u) {
      EXPECT_EQ(static_cast<int>(LengthInfo::ValidUnitsForFormat(static_cast<UnitsInfo::Format>(format),
                                                                  static_cast<UnitsInfo::Units>(u))),
                ModelValidUnits(format, u));
    }
  }

  // Indexed by the unit number: six places up to metres, one for points, four for the rest. It
  // holds for the decimal format only, since the other named formats bring their own unit and with
  // it six places.
  constexpr int kMaxByUnit[] = {6, 6, 6, 6, 6, 1, 4, 4, 4, 4, 4, 4, 4};
  for (int u = 0; u <= 12; ++u) {
    EXPECT_EQ(MakeLength(0, u, 2).GetMaxPrecision(), kMaxByUnit[u]) << u;
    EXPECT_EQ(MakeLength(1, u, 2).GetMaxPrecision(), 6) << u;
    EXPECT_EQ(MakeLength(3, u, 2).GetMaxPrecision(), 6) << u;
    EXPECT_EQ(MakeLength(2, u, 2).GetMaxPrecision(), 6) << u;
    EXPECT_EQ(MakeLength(5, u, 2).GetMaxPrecision(), kMaxByUnit[u]) << u;  // another format value
  }
}

TEST(ModelLengthInfo, CopiesNormalise) {
  Recorder recorder;
  LengthInfo source = MakeLength(1, 2, 9);
  source.SetSuppressDashesDisplay(true);
  source.SetForceUnitsDisplay(true);

  LengthInfo copy(source);
  // Clone hands over ownership of a new object, so the pointer is wrapped at once.
  std::unique_ptr<UnitsInfo> clone(source.Clone());
  LengthInfo assigned;
  assigned = source;
  ExpectNone(recorder);
  ASSERT_EQ(clone->GetType(), 0);
  ASSERT_NE(dynamic_cast<LengthInfo*>(clone.get()), nullptr);
  for (UnitsInfo* c : {static_cast<UnitsInfo*>(&copy), clone.get(), static_cast<UnitsInfo*>(&assigned)}) {
    EXPECT_EQ(c->GetFormat(), UnitsInfo::kFormatFeetInches);
    EXPECT_EQ(c->GetPrecision(), 6);
    EXPECT_TRUE(c->GetSuppressDashesDisplay());
    EXPECT_TRUE(c->GetForceUnitsDisplay());
    // The switch to decimal uncovers the stored unit. The copies kept inches, the unit in force
    // when they were made, while the source still has its millimetres.
    c->SetFormat(UnitsInfo::kFormatDecimal, false);
    EXPECT_EQ(c->GetUnits(), UnitsInfo::kUnitsInches);
    EXPECT_EQ(c->GetPrecision(), 6);
  }
  source.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(source.GetUnits(), UnitsInfo::kUnitsMillimeters);

  // Self-assignment normalises too.
  LengthInfo self = MakeLength(2, 4, 8);
  LengthInfo const& same = self;
  self = same;
  ExpectNone(recorder);
  self.SetFormat(UnitsInfo::kFormatDecimal, false);
  // Metres were stored before, but the assignment wrote back feet, the unit in force under decimal
  // feet.
  EXPECT_EQ(self.GetUnits(), UnitsInfo::kUnitsFeet);
  EXPECT_EQ(self.GetPrecision(), 6);
  self.SetUnits(UnitsInfo::kUnitsPoints, false);
  self.SetUnits(UnitsInfo::kUnitsInches, false);
  EXPECT_EQ(self.GetPrecision(), 6);  // 8 is gone for good
}

// ===========================================================================
// Settings model: angles
// ===========================================================================

AngleInfo MakeAngle(int units, int precision) {
  AngleInfo a;
  a.SetUnits(static_cast<UnitsInfo::Units>(units), false);
  a.SetPrecision(precision, false);
  return a;
}

TEST(ModelAngleInfo, NewObjectAndUnits) {
  Recorder recorder;
  AngleInfo a;
  ExpectNone(recorder);
  EXPECT_EQ(a.GetType(), 1);
  EXPECT_EQ(a.GetUnits(), UnitsInfo::kUnitsRadians);
  EXPECT_EQ(a.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(a.GetPrecision(), 4);
  EXPECT_EQ(a.PrecisionAsUnit(), 0.0001);
  // 0.123456 is 1234.56 steps of 0.0001 and goes to 1235. The product is written out because a
  // decimal literal could differ from it in the last bit.
  EXPECT_EQ(a.Round(0.123456), 0.0001 * 1235.0);

  a.SetUnits(UnitsInfo::kUnitsDegrees);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, a);
  // The four places are still stored and only limited to two in degrees; going back to radians
  // shows them again.
  EXPECT_EQ(a.GetPrecision(), 2);
  a.SetUnits(UnitsInfo::kUnitsRadians);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, a);
  EXPECT_EQ(a.GetPrecision(), 4);

  // The format is stored and announced, and changes no answer.
  AngleInfo b = MakeAngle(9, 1);
  // Step and closest precision are taken before the format changes and compared afterwards, since
  // for a length the same format would change both.
  double step = b.PrecisionAsUnit();
  int closest = b.ClosestPrecision(0.01);
  b.SetFormat(UnitsInfo::kFormatFeetInches);
  ExpectOne(recorder, UnitsInfo::kFormatChanged, b);
  EXPECT_EQ(b.GetFormat(), UnitsInfo::kFormatFeetInches);
  EXPECT_EQ(b.PrecisionAsUnit(), step);
  EXPECT_EQ(b.ClosestPrecision(0.01), closest);
  EXPECT_EQ(b.GetMaxPrecision(), 2);
  EXPECT_EQ(b.GetUnitsScale(), kDegree);
}

TEST(ModelAngleInfo, StepsScalesAndRounding) {
  AngleInfo a;
  EXPECT_EQ(a.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 2, UnitsInfo::kUnitsDegrees),
            0.00017453292519943296);
  EXPECT_EQ(a.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 0, UnitsInfo::kUnitsDegrees), kDegree);
  EXPECT_EQ(a.PrecisionAsUnit(UnitsInfo::kFormatFeetInches, 0, UnitsInfo::kUnitsDegrees), kDegree);
  EXPECT_EQ(MakeAngle(10, 1).PrecisionAsUnit(), 0.1 * kGradian);
  EXPECT_EQ(a.GetUnitsScale(UnitsInfo::kUnitsGradians), kGradian);
  EXPECT_EQ(a.GetUnitsScale(UnitsInfo::kUnitsRadians), 1.0);
  EXPECT_EQ(a.GetUnitsScale(UnitsInfo::kUnitsInches), 0.0);

  AngleInfo degrees = MakeAngle(9, 4);
  EXPECT_EQ(degrees.GetPrecision(), 2);
  // Half a radian is about 28.6479 degrees. Rounded to hundredths it becomes 28.65 degrees, which
  // is this value in radians.
  EXPECT_EQ(degrees.Round(0.5), 0.5000368306963754);

  struct Closest {
    double degrees;
    int closest;
    int capped;
  };
  // The second number is the free answer, the third the one limited to the two places of degrees.
  // They part only in the last row, where 0.004 asks for three.
  constexpr Closest kClosest[] = {{5.0, 0, 0}, {0.3, 1, 1}, {0.05, 2, 2}, {0.004, 3, 2}};
  for (auto const& c : kClosest) {
    double radians = c.degrees * kDegree;
    EXPECT_EQ(degrees.ClosestPrecision(radians), c.closest) << c.degrees;
    EXPECT_EQ(degrees.GetPrecision(radians), c.capped) << c.degrees;
  }

  // A unit that is no angle unit has no size.
  AngleInfo odd = MakeAngle(2, 3);
  // A size of 0 makes the step 0 as well. Dividing by it gives no usable number, so the closest
  // precision falls back to 7 and the rounded value is NaN.
  EXPECT_EQ(odd.GetUnitsScale(), 0.0);
  EXPECT_EQ(odd.PrecisionAsUnit(), 0.0);
  EXPECT_EQ(odd.ClosestPrecision(0.1), 7);
  EXPECT_EQ(odd.GetMaxPrecision(), 4);
  EXPECT_TRUE(std::isnan(odd.Round(0.1)));
}

TEST(ModelAngleInfo, CopiesLeaveTheDashesFlag) {
  Recorder recorder;
  AngleInfo source = MakeAngle(9, 4);
  source.SetSuppressDashesDisplay(true);
  source.SetSuppressUnitsDisplay(true);
  source.SetSuppressApproximateDisplay(true);

  AngleInfo copy(source);
  std::unique_ptr<UnitsInfo> clone(source.Clone());
  AngleInfo clear_target;
  clear_target = source;
  AngleInfo set_target;
  set_target.SetSuppressDashesDisplay(true);
  set_target = source;
  AngleInfo set_target2;
  // Here the source has the flag clear and the target has it set, and it stays set. Together with
  // the target above that stays clear, this shows that assignment moves the flag in neither
  // direction.
  set_target2.SetSuppressDashesDisplay(true);
  AngleInfo plain;
  set_target2 = plain;
  ExpectNone(recorder);

  ASSERT_EQ(clone->GetType(), 1);
  ASSERT_NE(dynamic_cast<AngleInfo*>(clone.get()), nullptr);
  EXPECT_FALSE(copy.GetSuppressDashesDisplay());
  EXPECT_FALSE(clone->GetSuppressDashesDisplay());
  EXPECT_FALSE(clear_target.GetSuppressDashesDisplay());
  EXPECT_TRUE(set_target.GetSuppressDashesDisplay());
  EXPECT_TRUE(set_target2.GetSuppressDashesDisplay());
  for (UnitsInfo* c : {static_cast<UnitsInfo*>(&copy), clone.get(), static_cast<UnitsInfo*>(&clear_target)}) {
    EXPECT_TRUE(c->GetSuppressUnitsDisplay());
    EXPECT_TRUE(c->GetSuppressApproximateDisplay());
    EXPECT_EQ(c->GetUnits(), UnitsInfo::kUnitsDegrees);
    c->SetUnits(UnitsInfo::kUnitsRadians, false);
    EXPECT_EQ(c->GetPrecision(), 2);  // the clamped precision was copied
  }
}

// ===========================================================================
// Settings model: scripted random sequences against the reference model
// ===========================================================================

TEST(ModelSettings, ScriptedSequencesMatchTheReferenceModel) {
  Recorder recorder;
  Mismatches bad;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::unique_ptr<UnitsInfo>> objects;
    std::vector<Model> models;
    for (int k = 0; k < 5; ++k) {
      // Three lengths and two angles at the start. Copies and clones later replace whole slots, so
      // the kinds can shift; the model in the same slot is replaced along with the object.
      if (k % 2 == 0) {
        objects.emplace_back(new LengthInfo());
        models.push_back(NewLength());
      } else {
        objects.emplace_back(new AngleInfo());
        models.push_back(NewAngle());
      }
    }
    ExpectNone(recorder);
    for (int step = 0; step < 400; ++step) {
      int j = pick(static_cast<int>(objects.size()));
      // The source slot is drawn independently and may equal the target, so self-assignment and
      // copying an object over itself both occur.
      int i = pick(static_cast<int>(objects.size()));
      UnitsInfo& target = *objects[static_cast<std::size_t>(j)];
      Model& m = models[static_cast<std::size_t>(j)];
      // The settings in these entries stay 0 and are not compared. What the observer should have
      // seen is taken from the model after the step.
      std::vector<Seen> want;
      std::string op;
      // One draw in six is a number from 4 to 6 that names no format. The precision below goes
      // from -3 to 40 in one draw of five and otherwise from 0 to 8.
      int format = pick(6) == 0 ? 4 + pick(3) : pick(4);
      int units = pick(13);
      int precision = pick(5) == 0 ? pick(44) - 3 : pick(9);
      bool notify = pick(2) == 0;
      switch (pick(12)) {
        case 0:
          op = "SetFormat(" + std::to_string(format) + ")";
          target.SetFormat(static_cast<UnitsInfo::Format>(format));
          m.format = format;
          want.push_back({UnitsInfo::kFormatChanged, &target, 0, 0, 0});
          break;
        case 1:
          op = "SetFormat(" + std::to_string(format) + ", " + std::to_string(notify) + ")";
          target.SetFormat(static_cast<UnitsInfo::Format>(format), notify);
          m.format = format;
          if (notify) want.push_back({UnitsInfo::kFormatChanged, &target, 0, 0, 0});
          break;
        case 2:
          op = "SetUnits(" + std::to_string(units) + ")";
          target.SetUnits(static_cast<UnitsInfo::Units>(units));
          m.units = units;
          want.push_back({UnitsInfo::kUnitsChanged, &target, 0, 0, 0});
          break;
        case 3:
          op = "SetUnits(" + std::to_string(units) + ", " + std::to_string(notify) + ")";
          target.SetUnits(static_cast<UnitsInfo::Units>(units), notify);
          m.units = units;
          if (notify) want.push_back({UnitsInfo::kUnitsChanged, &target, 0, 0, 0});
          break;
        case 4:
          op = "SetPrecision(" + std::to_string(precision) + ")";
          target.SetPrecision(precision);
          m.precision = precision;
          want.push_back({UnitsInfo::kPrecisionChanged, &target, 0, 0, 0});
          break;
        case 5:
          op = "SetPrecision(" + std::to_string(precision) + ", " + std::to_string(notify) + ")";
          target.SetPrecision(precision, notify);
          m.precision = precision;
          if (notify) want.push_back({UnitsInfo::kPrecisionChanged, &target, 0, 0, 0});
          break;
        case 6: {
          int flag = pick(5);
          op = "option " + std::to_string(flag) + " " + std::to_string(notify);
          // The random notify value serves here as the new state of the option; options send
          // nothing, so no entry is expected.
          SetFlag(target, flag, notify);
          m.flags[flag] = notify;
          break;
        }
        case 7: {
          // Copy-construct object i into slot j.
          op = "copy " + std::to_string(i) + " into " + std::to_string(j);
          UnitsInfo& source = *objects[static_cast<std::size_t>(i)];
          std::unique_ptr<UnitsInfo> made;
          if (source.GetType() == kLengthType) {
            made.reset(new LengthInfo(static_cast<LengthInfo const&>(source)));
          } else {
            made.reset(new AngleInfo(static_cast<AngleInfo const&>(source)));
          }
          models[static_cast<std::size_t>(j)] = ModelCopy(models[static_cast<std::size_t>(i)]);
          // The new object was finished before the old one is destroyed, which makes copying a
          // slot onto itself work. From here on target refers to an object that is gone, so the
          // checks after the switch go through the slot instead.
          objects[static_cast<std::size_t>(j)] = std::move(made);
          break;
        }
        case 8: {
          op = "clone " + std::to_string(i) + " into " + std::to_string(j);
          std::unique_ptr<UnitsInfo> made(objects[static_cast<std::size_t>(i)]->Clone());
          models[static_cast<std::size_t>(j)] = ModelCopy(models[static_cast<std::size_t>(i)]);
          objects[static_cast<std::size_t>(j)] = std::move(made);
          break;
        }
        case 9: {
          // Assignment of the concrete kind, self-assignment included.
          UnitsInfo& source = *objects[static_cast<std::size_t>(i)];
          // Different kinds cannot be assigned to each other this way. The step then changes
          // nothing and only the queries are checked.
          if (source.GetType() != target.GetType()) break;
          op = "assign " + std::to_string(i) + " to " + std::to_string(j);
          if (target.GetType() == kLengthType) {
            static_cast<LengthInfo&>(target) = static_cast<LengthInfo const&>(source);
          } else {
            static_cast<AngleInfo&>(target) = static_cast<AngleInfo const&>(source);
          }
          ModelAssign(m, models[static_cast<std::size_t>(i)]);
          break;
        }
        case 10: {
          // Assignment through a base reference: the raw copy, any kinds.
          op = "base-assign " + std::to_string(i) + " to " + std::to_string(j);
          UnitsInfo const& source = *objects[static_cast<std::size_t>(i)];
          // Both sides have the static type UnitsInfo, so this is the raw copy: the unit and the
          // precision go over as stored, even between a length and an angle.
          target = source;
          Model const& from = models[static_cast<std::size_t>(i)];
          int type = m.type;
          m = from;
          // The assignment changes the fields but cannot change the kind of the object, so the
          // type of the target is put back after the whole model was copied.
          m.type = type;
          break;
        }
        default:
          op = "queries";
          break;
      }
      // The notifications of the step, with what the observer saw.
      std::vector<Seen> seen = recorder.Take();
      std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + op;
      if (seen.size() != want.size()) {
        bad.Add("notification count", where + ": want " + std::to_string(want.size()) + ", got " +
                                          std::to_string(seen.size()));
      } else if (!want.empty()) {
        Model const& now = models[static_cast<std::size_t>(j)];
        // A step expects at most one notification and the counts are equal here, so looking at the
        // first entry is enough.
        if (seen[0].name != want[0].name) bad.Add("notification name", where);
        if (seen[0].sender != static_cast<void*>(objects[static_cast<std::size_t>(j)].get())) {
          bad.Add("notification sender", where);
        }
        // The values the observer read have to match the model after the step: a setter must store
        // before it notifies.
        if (seen[0].format != now.format || seen[0].units != ModelUnits(now) ||
            seen[0].precision != ModelPrecision(now)) {
          bad.Add("observer saw an old value", where);
        }
      }
      // All objects are checked and not just the target, so an operation that leaks into its
      // source or into another object is found at once.
      for (std::size_t k = 0; k < objects.size(); ++k) {
        CheckQueries(*objects[k], models[k], rng, bad, where + " object " + std::to_string(k));
      }
    }
  }
}

}  // namespace
