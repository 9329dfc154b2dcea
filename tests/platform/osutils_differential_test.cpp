// TextToDouble against worked texts and against an independent reader built
// on std::from_chars, on random texts around numbers with both separators.

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/units/numericformatter.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"
#include "tests/support/test_support.h"

using namespace test_support;

namespace {

// The text form TextToDouble accepts, read independently.
struct Read {
  // True only if the whole text was used up. `value` counts either way: "12.5 mm" reads as {false,
  // 12.5}.
  bool ok;
  double value;
};

// Takes blanks, one optional sign, digits with at most one separator, then blanks again, and stops
// at the first unit that does not fit. Only the space counts as a blank, so a tab in front leaves
// nothing to read and a tab behind makes the text not ok.
Read ReferenceRead(std::u16string const& text, char16_t separator) {
  std::size_t i = 0;
  // Past the end this gives a NUL, which no branch below accepts, so the loops stop there without
  // a bounds check of their own.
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
  // A second separator ends the number: with '.', "1.2.3" collects "1.2" and leaves ".3" behind,
  // which makes it not ok.
  for (;;) {
    char16_t c = at(i);
    if (c >= u'0' && c <= u'9') {
      digits.push_back(static_cast<char>(c));
      ++count;
      ++i;
    } else if (c == separator && !seen_separator) {
      // from_chars knows only the point, whatever separator the text uses.
      digits.push_back('.');
      seen_separator = true;
      ++i;
    } else {
      break;
    }
  }
  // Counts digits and not characters, because a lone "." puts a character into `digits` without
  // any number being there.
  if (count == 0) return {false, 0.0};
  double value = 0.0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // `digits` holds nothing but digits and one point, so a failure here is a fault of the reference
  // and not of the code under test. The generator writes at most 109 digits, well inside the range
  // of a double.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
    ADD_FAILURE() << "reference reader could not read " << digits;
  }
  // Negating after the read keeps the sign of "-0".
  if (negative) value = -value;
  while (at(i) == u' ') ++i;
  return {i == text.size(), value};
}

// Random texts around numbers: blanks, signs, digits, separators, trailers.
std::u16string RandomNumberText(std::mt19937_64& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::u16string t;
  if (pick(10) == 0) {
    // Anything from a small alphabet.
    static constexpr char16_t kAlphabet[] = u" \t+-0123456789.,eExa~\u00a0\u0661";
    // Up to 7 units, possibly none. The alphabet also has a no-break space and a non-ASCII digit,
    // which must be taken neither for a blank nor for a digit.
    int n = pick(8);
    // std::size counts the NUL that closes the literal, and the -1 keeps it from being picked.
    for (int k = 0; k < n; ++k)
      t.push_back(kAlphabet[pick(static_cast<int>(std::size(kAlphabet)) - 1)]);
    return t;
  }
  // Up to three units in front, each a tab one time in six. One tab is enough to make the whole
  // text unreadable, with value 0.
  for (int k = pick(4); k > 0; --k) t.push_back(pick(6) == 0 ? u'\t' : u' ');
  switch (pick(8)) {
    case 0:
      t.push_back(u'+');
      break;
    case 1:
    case 2:
      t.push_back(u'-');
      break;
    case 3:
      if (pick(4) == 0) t += u"--";
      break;
    default:
      break;
  }
  // One text in six has 40 to 109 digits, far more than a double can hold; the others have 0 to
  // 17, so a text without digits occurs as well.
  int digits = pick(6) == 0 ? 40 + pick(70) : pick(18);
  // -1 means no separator. Otherwise it may stand before the first digit up to after the last,
  // which is why the loop below runs one step past the digits: 3 digits and position 3 give
  // "123.".
  int separator_at = pick(3) == 0 ? -1 : pick(digits + 1);
  for (int k = 0; k <= digits; ++k) {
    // Either sign may come up whatever the separator in force, so about half of these numbers must
    // be cut off at the wrong one.
    if (k == separator_at) t.push_back(pick(2) == 0 ? u'.' : u',');
    // A zero comes up with odds of 1/3 + 2/3 * 1/10 = 0.4, which favours runs of zeros at either
    // end.
    if (k < digits) t.push_back(static_cast<char16_t>(u'0' + (pick(3) == 0 ? 0 : pick(10))));
  }
  // Of the trailers only the run of blanks leaves a readable text readable; three times in ten
  // nothing is added.
  switch (pick(10)) {
    case 0:
      for (int k = pick(3) + 1; k > 0; --k) t.push_back(u' ');
      break;
    case 1:
      t += u" mm";
      break;
    case 2:
      t += u"e5";
      break;
    case 3:
      t += u"\t";
      break;
    case 4:
      // A further separator with a digit behind it. After a number without one it may be the legal
      // first separator, otherwise the read has to stop here.
      t.push_back(pick(2) == 0 ? u'.' : u',');
      t.push_back(u'5');
      break;
    case 5:
      t += u"\"";
      break;
    case 6:
      t += u"  x";
      break;
    default:
      break;
  }
  return t;
}

void CheckTextToDoubleOnRandomTexts(char16_t separator, std::uint64_t seed) {
  // The reference is told its separator while TextToDouble uses the one in force; if they
  // differed, nearly every text with a separator would be reported.
  ASSERT_EQ(quorin::osutils::GetDecimalSeparator(), static_cast<unsigned short>(separator));
  std::mt19937_64 rng(seed);
  Mismatches bad;
  for (int iter = 0; iter < 40000 * kSweepScale; ++iter) {
    std::u16string text = RandomNumberText(rng);
    Read want = ReferenceRead(text, separator);
    quorin_ustring s = FromUtf16(text);
    double got = -12345.678;
    bool ok = quorin::osutils::TextToDouble(s.c_str(), got);
    // The value is compared even when the read is not ok, because TextToDouble must store the
    // number it found at the start, or 0. The odd starting value of `got` shows up if it stores
    // nothing.
    if (ok != want.ok || !SameValue(got, want.value)) {
      bad.Add("TextToDouble", Cat("\"", Escaped(text), "\": want ", want.ok ? "true " : "false ",
                                  Show(want.value), ", got ", ok ? "true " : "false ", Show(got)));
    }
    // to_double and TTOF return the value without a flag, so for them a partial read looks the
    // same as a full one.
    if (!SameValue(s.to_double(), want.value)) {
      bad.Add("to_double", Cat("\"", Escaped(text), "\": want ", Show(want.value), ", got ",
                               Show(s.to_double())));
    }
    if (!SameValue(CNumericFormatter::TTOF(s), want.value)) {
      bad.Add("TTOF", Cat("\"", Escaped(text), "\": want ", Show(want.value), ", got ",
                          Show(CNumericFormatter::TTOF(s))));
    }
    // Parse drops one leading '~' and reads the rest the same way.
    quorin_ustring marked = FromUtf16(u"~" + text);
    // The reference gets the text without the mark. If the text itself begins with '~', the second
    // mark is not dropped and the read must fail with 0.
    Read want_marked = ReferenceRead(text, separator);
    double parsed = -12345.678;
    bool parsed_ok = CNumericFormatter::Parse(marked, parsed);
    if (parsed_ok != want_marked.ok || !SameValue(parsed, want_marked.value)) {
      bad.Add("Parse",
              Cat("\"~", Escaped(text), "\": want ", want_marked.ok ? "true " : "false ",
                  Show(want_marked.value), ", got ", parsed_ok ? "true " : "false ", Show(parsed)));
    }
  }
}

TEST(TextToDouble, ReadsWorkedTexts) {
  struct Case {
    char16_t const* text;
    bool ok;
    double value;
  };
  constexpr Case kCases[] = {
      {u"5", true, 5.0},
      {u"5.", true, 5.0},
      {u".5", true, 0.5},
      {u"  -12.5", true, -12.5},
      {u"+3", true, 3.0},
      {u"12.5 mm", false, 12.5},
      {u"12.5  ", true, 12.5},
      {u"abc", false, 0.0},
      {u"", false, 0.0},
      {u"-", false, 0.0},
      {u".", false, 0.0},
      {u"\t5", false, 0.0},
      {u"5\t", false, 5.0},
      {u"1e5", false, 1.0},
      {u"inf", false, 0.0},
      {u"nan", false, 0.0},
      {u"0x10", false, 0.0},
      {u"1,5", false, 1.0},
      {u"1.2.3", false, 1.2},
      {u"--1", false, 0.0},
      {u"+-1", false, 0.0},
      {u"0.1", true, 0.1},
      {u"2.675", true, 2.675},
      {u"- 1", false, 0.0},
      {u"\u0661", false, 0.0},
      {u"007", true, 7.0},
      {u"9007199254740993", true, 9007199254740992.0},  // correctly rounded (ties to even)
      {u"0.30000000000000001666", true, 0.30000000000000004},
  };
  for (auto const& c : kCases) {
    quorin_ustring s = FromUtf16(c.text);
    // No case expects -99, so a value left unwritten shows up, also in the rows that fail.
    double v = -99.0;
    EXPECT_EQ(quorin::osutils::TextToDouble(s.c_str(), v), c.ok) << Escaped(c.text);
    EXPECT_TRUE(SameValue(v, c.value)) << Escaped(c.text) << " -> " << Show(v);
    EXPECT_TRUE(SameValue(s.to_double(), c.value)) << Escaped(c.text);
  }
  double v = -99.0;
  // A null text is treated like an empty one: false, with the output set to 0.
  EXPECT_FALSE(quorin::osutils::TextToDouble(nullptr, v));
  EXPECT_EQ(v, 0.0);
}

TEST(TextToDouble, RoundsLongTextsCorrectly) {
  // 2^-1075, the half-way point between 0 and the smallest subnormal, exactly.
  std::string const half_min =
      Cat("0.", std::string(323, '0')) +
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
  // Overflow gives an infinity and is still ok, since the flag tells only whether the whole text
  // was read; " mm" makes it false without changing the value. The last row has 309 digits and
  // lies just below the half-way point between the largest double and 2^1024 (1.79...05301 against
  // 1.79...05303), so it must come down to the largest double and not go to infinity.
  const Case kCases[] = {
      // Half-way between two doubles, decided by a digit far beyond the 120th.
      {Cat("9007199254740993.", std::string(300, '0'), "1"), true, 9007199254740994.0},
      {Cat("9007199254740993.", std::string(300, '0')), true, 9007199254740992.0},
      {Cat(std::string(500, '0'), "1.5"), true, 1.5},
      {Cat("-", std::string(200, '0'), ".", std::string(200, '0'), "1 "), true, -1e-201},
      {half_min, true, 0.0},
      {half_min + "1", true, 4.9406564584124654e-324},
      {Cat("0.", std::string(322, '0'), "5"), true, 4.9406564584124654e-323},
      {Cat("1", std::string(400, '0')), true, kInf},
      {Cat("-1", std::string(400, '0'), " mm"), false, -kInf},
      {Cat("179769313486231580793728971405301", std::string(276, '0')), true,
       1.7976931348623157e308},
  };
  for (auto const& c : kCases) {
    quorin_ustring s(c.text.c_str());
    double v = -99.0;
    bool ok = quorin::osutils::TextToDouble(s.c_str(), v);
    // The texts run to hundreds of characters, so the message shows the length and the first 40.
    EXPECT_EQ(ok, c.ok) << c.text.size() << " units: " << c.text.substr(0, 40);
    EXPECT_TRUE(SameValue(v, c.value))
        << c.text.substr(0, 40) << "... -> " << Show(v) << ", want " << Show(c.value);
  }
}

TEST(TextToDouble, MatchesAnIndependentReader) { CheckTextToDoubleOnRandomTexts(u'.', 0x7E57); }

using TextToDoubleComma = CommaSuite;

// The same sweep with the comma, where "1.5" must stop after the 1. It relies on the fixture for
// the separator, and the check inside the sweep fails at once if the comma is not in force.
TEST_F(TextToDoubleComma, MatchesAnIndependentReader) {
  CheckTextToDoubleOnRandomTexts(u',', 0xC0DE);
}

}  // namespace
