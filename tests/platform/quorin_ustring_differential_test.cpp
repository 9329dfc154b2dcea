// quorin_ustring checked against its contract and the standard library:
// construction from every kind of text, cutting, finding, comparing,
// appending, trimming and replacing, the printf subset of Format compared
// with snprintf, and the UTF-8 reader.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/osutils.h"
#include "platform/quorin_ustring.h"
#include "tests/support/test_support.h"

using namespace test_support;

namespace {

TEST(QuorinUstring, ConstructsFromEveryKindOfTextAndEndsInANul) {
  EXPECT_TRUE(quorin_ustring().empty());
  EXPECT_EQ(quorin_ustring().length(), 0);
  EXPECT_EQ(quorin_ustring().c_str()[0], 0);

  quorin_ustring ascii("5' 6\"");
  EXPECT_EQ(Utf16(ascii), u"5' 6\"");
  EXPECT_EQ(ascii.c_str()[ascii.length()], 0);
  EXPECT_EQ(ascii[1], u'\'');

  // The array ends in 0 for the form without a count. The form with a count takes exactly the
  // first two units and does not need the NUL.
  unsigned short const units[] = {'a', 0x00B2, 'b', 0};
  EXPECT_EQ(Utf16(quorin_ustring(units)), u"a\u00b2b");
  EXPECT_EQ(Utf16(quorin_ustring(units, 2)), u"a\u00b2");

  EXPECT_EQ(Utf16(quorin_ustring(L"m\u00b3")), u"m\u00b3");
  // A std::string is read as UTF-8, so each two-byte sequence here becomes one unit.
  EXPECT_EQ(Utf16(quorin_ustring(std::string("m\xc2\xb2 \xc2\xb5m"))), u"m\u00b2 \u00b5m");
  // The count comes first and the unit second; the cast gives the comma the type of a UTF-16 unit.
  EXPECT_EQ(Utf16(quorin_ustring(1, static_cast<unsigned short>(','))), u",");

  quorin_ustring copy(ascii);
  EXPECT_TRUE(copy == ascii);
  // `copy` is not looked at again after the move, so its state is left open.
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
  quorin_ustring big_copy = big;
  // Appending to the copy must not touch `big`. The NUL is checked at index 200 because growth has
  // to write a new one.
  big_copy += big;
  EXPECT_EQ(big_copy.length(), 200);
  EXPECT_EQ(big_copy.c_str()[200], 0);

  EXPECT_EQ(quorin_ustring(std::string("m\xc2\xb2")).utf8(), "m\xc2\xb2");
}

TEST(QuorinUstring, CutsFindsAndComparesAsTheStandardStringDoes) {
  quorin_ustring s("12.5 mm");
  EXPECT_TRUE(s.Left(2) == "12");
  EXPECT_TRUE(s.Right(2) == "mm");
  EXPECT_TRUE(s.Mid(5) == "mm");
  // A count beyond the length gives the whole text rather than an error, and Mid from the very end
  // gives an empty one.
  EXPECT_TRUE(s.Left(99) == "12.5 mm");
  EXPECT_TRUE(s.Right(99) == "12.5 mm");
  EXPECT_TRUE(s.Mid(s.length()).empty());
  EXPECT_TRUE(s.Left(0).empty());

  EXPECT_EQ(s.find(quorin_ustring("m")), 5);
  EXPECT_EQ(s.rfind(quorin_ustring("m")), 6);
  // npos as the starting point means searching back from the end, the same as giving none.
  EXPECT_EQ(s.rfind(quorin_ustring("m"), quorin_ustring::npos), 6);
  // The positions are ints and "not found" is negative, so callers test for < 0.
  EXPECT_LT(s.find(quorin_ustring("cm")), 0);
  EXPECT_LT(s.rfind(quorin_ustring("cm")), 0);
  // The start position is included in the search: the m at 6 is found from 6.
  EXPECT_EQ(s.find(quorin_ustring("m"), 6), 6);
  EXPECT_EQ(s.Find('m'), 5);
  EXPECT_EQ(s.ReverseFind('m'), 6);
  EXPECT_LT(s.Find('x'), 0);
  EXPECT_LT(s.ReverseFind('x'), 0);

  EXPECT_EQ(quorin_ustring("mm").compare(quorin_ustring("mm")), 0);
  EXPECT_NE(quorin_ustring("mm").compare(quorin_ustring("MM")), 0);
  EXPECT_NE(quorin_ustring("mm").compare(quorin_ustring("mmm")), 0);
  EXPECT_EQ(quorin_ustring("Yd").compare_nocase(quorin_ustring("yD")), 0);
  EXPECT_EQ(quorin_ustring("CM").compare_nocase(quorin_ustring("cm")), 0);
  // Only the ASCII letters fold: '@' and '`', '[' and '{', 'é' and 'É' differ.
  EXPECT_NE(quorin_ustring("@").compare_nocase(quorin_ustring("`")), 0);
  EXPECT_NE(quorin_ustring("[").compare_nocase(quorin_ustring("{")), 0);
  EXPECT_NE(FromUtf16(u"\u00e9").compare_nocase(FromUtf16(u"\u00c9")), 0);
  EXPECT_NE(quorin_ustring("m").compare_nocase(quorin_ustring("mm")), 0);

  // Random splits: Left and Mid make the whole, Right is the tail.
  std::mt19937_64 rng(11);
  for (int iter = 0; iter < 500 * kSweepScale; ++iter) {
    std::u16string text;
    int n = static_cast<int>(rng() % 50);
    // Five letters only, so needles tend to occur more than once and find and rfind give different
    // places.
    for (int k = 0; k < n; ++k) text.push_back(static_cast<char16_t>(u'a' + rng() % 5));
    quorin_ustring t = FromUtf16(text);
    int cut = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
    quorin_ustring whole = t.Left(cut);
    whole += t.Mid(cut);
    EXPECT_TRUE(whole == t);
    EXPECT_TRUE(t.Right(n - cut) == t.Mid(cut));
    // One to three units from the cut onward. At cut == n this is empty, and the empty needle is
    // left out of the comparison. Any other needle comes from the text itself, so both searches
    // must succeed.
    std::u16string needle = text.substr(cut, rng() % 3 + 1);
    if (!needle.empty()) {
      auto want_find = text.find(needle);
      auto want_rfind = text.rfind(needle);
      EXPECT_EQ(t.find(FromUtf16(needle)), static_cast<int>(want_find));
      EXPECT_EQ(t.rfind(FromUtf16(needle)), static_cast<int>(want_rfind));
    }
  }
}

TEST(QuorinUstring, AppendsTrimsClearsAndReplaces) {
  quorin_ustring s("5");
  s += quorin_ustring("' ");
  unsigned short const six[] = {'6', 0};
  // This overload takes a NUL-terminated run of units, and the next line a single unit; together
  // the three forms build 5' 6".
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
    // trim works in place and returns the string itself, which the address check confirms; a
    // returned copy would make chained calls change the wrong object.
    quorin_ustring& r = t.trim();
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
  // 16 letters and 15 points are 31 units and become 16 + 30 = 46, so the text must grow while it
  // is being rewritten.
  grow.replace_all(quorin_ustring("."), quorin_ustring("::"));
  EXPECT_TRUE(grow == "a::b::c::d::e::f::g::h::i::j::k::l::m::n::o::p") << grow.utf8();
  quorin_ustring again("aXa");
  // The inserted text holds the searched one, so the search must go on behind each insertion;
  // starting again inside it would never end.
  again.replace_all(quorin_ustring("a"), quorin_ustring("aa"));
  EXPECT_TRUE(again == "aaXaa") << again.utf8();
  quorin_ustring empty_from("abc");
  // An empty search text would match at every position, and the rule is that nothing is replaced.
  empty_from.replace_all(quorin_ustring(""), quorin_ustring("x"));
  EXPECT_TRUE(empty_from == "abc");

  // Appending a string to itself, across the inline capacity.
  quorin_ustring self("abcdefghijklmnopqrstuvwxyz01234");
  // The source is the string's own buffer, so the 31 units must be copied out before a growing
  // string gives that buffer up. The lengths go 31, 62, 124.
  self += self;
  self += self;
  EXPECT_EQ(self.length(), 124);
  // Builds a string of 4 * 31 = 124 blanks and overwrites all of it with the expected text.
  EXPECT_EQ(self.utf8(),
            std::string(4 * std::string("abcdefghijklmnopqrstuvwxyz01234").size(), ' ')
                .replace(0, 124,
                         "abcdefghijklmnopqrstuvwxyz01234abcdefghijklmnopqrstuvwxyz01234"
                         "abcdefghijklmnopqrstuvwxyz01234abcdefghijklmnopqrstuvwxyz01234"));
  // Harder than the form above, since the string gets only a bare pointer into its own buffer and
  // must notice the overlap or copy before it lets go.
  self += self.c_str();
  EXPECT_EQ(self.length(), 248);
  quorin_ustring padded(std::string(40, ' ') + "x" + std::string(40, ' '));
  EXPECT_TRUE(padded.trim() == "x");
  // A 4-byte character that straddles the inline capacity.
  quorin_ustring straddle(std::string(30, 'a') +
                          "\xf0\x9f\x98\x80"
                          "b");
  // 30 letters, a surrogate pair at 30 and 31, and the b at 32 make 33 units. Reading the text
  // back as UTF-8 must join the pair into one character again.
  EXPECT_EQ(straddle.length(), 33);
  EXPECT_EQ(straddle[30], 0xD83D);
  EXPECT_EQ(straddle[31], 0xDE00);
  EXPECT_EQ(straddle.utf8(), std::string(30, 'a') +
                                 "\xf0\x9f\x98\x80"
                                 "b");
}

TEST(QuorinUstring, IsUDigitHoldsForTheTenAsciiDigitsOnly) {
  // `u` is wider than 16 bits on purpose: an unsigned short would wrap at 0xFFFF and the loop
  // would not end.
  for (unsigned u = 0; u < 0x10000; ++u) {
    bool digit = u >= '0' && u <= '9';
    // The result is compared with zero first, since it may be any nonzero number for a digit.
    ASSERT_EQ(isudigit(static_cast<unsigned short>(u)) != 0, digit) << u;
  }
}

TEST(QuorinUstringFormat, MatchesSnprintfOnRandomFormats) {
  std::mt19937_64 rng(0xF0F0);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto value = [&]() {
    double v;
    switch (pick(6)) {
      case 0:
        // Denominators of 1 to 2048 are powers of two, so many of these values are exact ties at
        // some precision, where the rounding rule shows.
        v = static_cast<double>(pick(200000)) / static_cast<double>(1 << pick(12));
        break;
      case 1:
        v = std::pow(10.0, std::uniform_real_distribution<double>(-20.0, 22.0)(rng));
        break;
      case 2:
        v = static_cast<double>(pick(1000)) + 0.5;
        break;
      case 3:
        // A 53-bit whole number scaled by 2^-70 to 2^9, which mostly needs more digits than the
        // precision allows.
        v = std::ldexp(static_cast<double>(rng() >> 11), pick(80) - 70);
        break;
      case 4:
        v = pick(2) == 0 ? 0.0 : -0.0;
        break;
      default:
        v = std::uniform_real_distribution<double>(0.0, 1e4)(rng);
        break;
    }
    // Changes the sign half of the time, for the zeros too, so "-0.00" is compared as well.
    return pick(2) == 0 ? -v : v;
  };
  Mismatches bad;
  for (int iter = 0; iter < 30000 * kSweepScale; ++iter) {
    std::string format;
    std::string want;
    std::vector<quorin_ustring::FormatArg> args;
    // One to four pieces are joined. Each adds to the format, to the expected text and to the
    // arguments in step, so the arguments always match the conversions in number, kind and order.
    for (int piece = pick(4) + 1; piece > 0; --piece) {
      switch (pick(8)) {
        case 0: {
          static constexpr char kText[] = "ab' \"/-:~ Z";
          std::string lit;
          // The literals contain no '%', so they stand for themselves in both texts, and the -1
          // leaves out the closing NUL.
          for (int k = pick(4) + 1; k > 0; --k)
            lit += kText[pick(static_cast<int>(sizeof kText) - 1)];
          format += lit;
          want += lit;
          break;
        }
        case 1: {
          // One time in three any 32-bit value, which can reach both ends of the int range;
          // otherwise -1000 to 1000.
          int i = pick(3) == 0 ? static_cast<int>(static_cast<std::uint32_t>(rng()))
                               : pick(2001) - 1000;
          format += "%d";
          want += Printf("%d", i);
          args.emplace_back(i);
          break;
        }
        case 2:
        case 3: {
          // printf takes a negative precision passed through '*' as if none had been given and
          // writes six decimals, so -1 must do the same here.
          int p = pick(10) == 0 ? -1 : pick(21);
          double v = value();
          // The 'l' means nothing before 'f' in printf, so both spellings must write the same
          // text.
          format += pick(2) == 0 ? "%.*f" : "%.*lf";
          want += Printf("%.*f", p, v);
          args.emplace_back(p);
          args.emplace_back(v);
          break;
        }
        case 4:
        case 5: {
          int p = pick(21);
          double v = value();
          // Here the precision stands in the format itself, so only the double is passed as an
          // argument.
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
          // The largest value, 1e22 * 1e280 = 1e302, is still finite, so this makes texts of up to
          // about 300 digits rather than infinities.
          double v = value() * 1e280;
          format += "%.*lf";
          want += Printf("%.*lf", p, v);
          args.emplace_back(p);
          args.emplace_back(v);
          break;
        }
      }
    }
    // Starts with something in it, so a Format that appended instead of replacing would be
    // noticed.
    quorin_ustring s("old contents");
    // The number of arguments is known only at run time, so the array form is called directly
    // instead of Format.
    s.FormatArgs(format.c_str(), args.data(), static_cast<int>(args.size()));
    if (s.utf8() != want) {
      bad.Add("Format", "\"" + format + "\": want \"" + want + "\", got \"" + s.utf8() + "\"");
    }
  }
}

TEST(QuorinUstringFormat, WritesTextsAndLeavesUnknownConversionsAsTheyStand) {
  quorin_ustring label(std::string("m\xc2\xb2"));
  quorin_ustring s;
  // %s takes UTF-16 units, not a char string, hence the c_str() of another quorin_ustring.
  s.Format("%d %s", 12, label.c_str());
  EXPECT_EQ(Utf16(s), u"12 m\u00b2");
  s.Format("%d' %d/%d\"", 5, 1, 2);
  EXPECT_TRUE(s == "5' 1/2\"");
  // Nothing is read that was not passed, and nothing of the wrong kind.
  s.Format("%d %d", 5);
  EXPECT_TRUE(s == "5 %d") << s.utf8();
  s.Format("%x");
  EXPECT_TRUE(s == "%x") << s.utf8();
  // A double is not turned into an int for %d, nor an int into a double for %.2f below; the
  // conversion is written out as it stands.
  s.Format("%d", 2.5);
  EXPECT_TRUE(s == "%d") << s.utf8();
  s.Format("%.2f", 3);
  EXPECT_TRUE(s == "%.2f") << s.utf8();
  s.Format("100%%");
  EXPECT_TRUE(s == "100%") << s.utf8();
  // A width is not supported, and a conversion left standing uses up no argument, so the 7 goes to
  // the %d behind it.
  s.Format("%5d %d", 7);
  EXPECT_TRUE(s == "%5d 7") << s.utf8();
  // The precision is there but no double follows it, so the whole conversion stays and the 3
  // remains available for %d.
  s.Format("%.*f %d", 3);
  EXPECT_TRUE(s == "%.*f 3") << s.utf8();
  s.Format("%.*f", 2.5);
  EXPECT_TRUE(s == "%.*f") << s.utf8();
  // A null text writes nothing. The cast is needed because a bare nullptr has no unit type.
  s.Format("[%s]", static_cast<unsigned short const*>(nullptr));
  EXPECT_TRUE(s == "[]") << s.utf8();
  s.Format("%");
  EXPECT_TRUE(s == "%") << s.utf8();

  // The text ends at the first NUL for TextToDouble.
  unsigned short const embedded[] = {'1', '2', 0, '5', 0};
  // The count keeps the NUL inside the string, so length() is 4 while readers of c_str() see only
  // "12".
  quorin_ustring with_nul(embedded, 4);
  EXPECT_EQ(with_nul.length(), 4);
  double v = 0.0;
  EXPECT_TRUE(quorin::osutils::TextToDouble(with_nul.c_str(), v));
  EXPECT_EQ(v, 12.0);
}

TEST(Utf8ToUtf16, WritesWholeCharactersWithinItsCount) {
  using quorin::utils::UTF8ToUTF16;
  // "a", "é" (2 bytes), "€" (3 bytes), U+1F600 (4 bytes, a surrogate pair), "b".
  char const* text =
      "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"
      "b";
  std::u16string full = u"a\u00e9\u20ac\U0001F600b";
  constexpr unsigned short kSentinel = 0xBEEF;
  // The full text is 6 units and needs 7 with its NUL, so the counts run from nothing, through
  // every place it can be cut, to more than enough.
  for (unsigned long count = 0; count <= 10; ++count) {
    unsigned short buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), kSentinel);
    unsigned short* out = UTF8ToUTF16(text, buffer, count);
    EXPECT_EQ(out, buffer);
    // The count is a hard limit, NUL included: every unit from there on must still hold the fill
    // value.
    for (unsigned long k = count; k < 12; ++k) {
      ASSERT_EQ(buffer[k], kSentinel) << "count " << count << " wrote unit " << k;
    }
    // With no room at all not even a NUL is written, so there is no text to look at.
    if (count == 0) continue;
    std::u16string got;
    unsigned long k = 0;
    // Stopping at the fill value as well keeps a missing NUL from being passed over; the checks
    // after the loop then fail on it.
    while (k < count && buffer[k] != 0 && buffer[k] != kSentinel)
      got.push_back(static_cast<char16_t>(buffer[k++]));
    ASSERT_LT(k, count) << "no NUL within " << count;
    EXPECT_EQ(buffer[k], 0) << "count " << count;
    EXPECT_EQ(got, full.substr(0, got.size())) << "count " << count;
    // A character that does not fit whole is left out: the pair is not split.
    EXPECT_TRUE(got.empty() || (got.back() < 0xD800 || got.back() > 0xDBFF)) << "count " << count;
    // The prefix is as long as whole characters allow.
    std::size_t whole = 0;
    // The lengths at which whole characters end. 4 is missing because it would fall inside the
    // surrogate pair, and each length needs one unit more for the NUL: a count of 5 gives 3 units,
    // a count of 6 gives 5.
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
      {"\xff", 1},     {"\xc3", 1}, {"\xc0\xaf", 2},         {"\xed\xa0\x80", 3},
      {"\xf0\x9f", 2}, {"\x80", 1}, {"\xf4\x90\x80\x80", 4},
  };
  for (auto const& m : kMalformed) {
    char input[16] = {};
    std::memcpy(input, m.bytes, m.length);
    input[m.length] = 0;
    // A reader that took the NUL for part of an unfinished character would go on and show this
    // letter in the result.
    input[m.length + 1] = 'Q';  // past the end of the text
    unsigned short buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), kSentinel);
    UTF8ToUTF16(input, buffer, 16);
    std::u16string got;
    for (int k = 0; k < 16 && buffer[k] != 0; ++k) got.push_back(static_cast<char16_t>(buffer[k]));
    // Bad input must leave a visible mark and not vanish. How many U+FFFD it gives is left open,
    // only that there is at least one and nothing else.
    EXPECT_FALSE(got.empty()) << Escaped(Widen(m.bytes));
    for (char16_t c : got) {
      EXPECT_EQ(c, u'\uFFFD') << "malformed " << Escaped(Widen(m.bytes)) << " gave "
                              << Escaped(got);
    }
    // The constructor follows the same rules.
    EXPECT_EQ(Utf16(quorin_ustring(input)), got) << Escaped(Widen(m.bytes));
  }
  // Once more with a count of 0, now with plain ASCII: the first unit must stay as it was.
  unsigned short untouched[2] = {kSentinel, kSentinel};
  UTF8ToUTF16("abc", untouched, 0);
  EXPECT_EQ(untouched[0], kSentinel);
}
}  // namespace
