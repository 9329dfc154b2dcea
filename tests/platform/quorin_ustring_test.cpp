/*
 * Pins down a UTF-16 string by calling it and comparing units, lengths and UTF-8 output. The tests
 * cover growth out of the inline buffer, clamped substrings, search, conversion to and from UTF-8,
 * in-place writing and printf-like formatting. Most results go back through utf8(), while indexing
 * and c_str() check single units and the terminator. Each test builds its own strings, but later
 * steps inside a test often reuse what earlier steps left behind, so their order matters.
 */
#include "platform/quorin_ustring.h"

#include <string>

#include <gtest/gtest.h>

using quorin::utils::quorin_ustring;

namespace {

std::string U8(quorin_ustring const& s) { return s.utf8(); }

TEST(QuorinUstring, ShortTextsStayInline) {
  // kInlineCapacity counts units without the terminator, so a text of exactly this length still
  // needs a readable zero after it.
  const quorin_ustring s(std::string(quorin_ustring::kInlineCapacity, 'x'));
  EXPECT_EQ(s.length(), quorin_ustring::kInlineCapacity);
  EXPECT_EQ(s.c_str()[s.length()], 0);
  // Growing past the inline buffer keeps the contents and the terminator.
  quorin_ustring t = s;
  t += quorin_ustring("yz");
  EXPECT_EQ(t.length(), quorin_ustring::kInlineCapacity + 2);
  EXPECT_EQ(t[t.length() - 1], 'z');
  EXPECT_EQ(t.c_str()[t.length()], 0);
  // The argument's units live in the buffer being replaced, so they must be copied before that
  // buffer is released.
  t += t;  // appending itself across a reallocation
  EXPECT_EQ(U8(t), U8(s) + "yz" + U8(s) + "yz");
}

TEST(QuorinUstring, CopiesAndMovesAreIndependent) {
  quorin_ustring longer("a text that is longer than the inline buffer of the string");
  quorin_ustring copy = longer;
  quorin_ustring moved = std::move(longer);
  EXPECT_TRUE(longer.empty());  // NOLINT: the moved-from string is empty
  // Appending to the copy would show in `moved` if the two shared a buffer. The cast picks the
  // single-unit append.
  copy += static_cast<unsigned short>('!');
  EXPECT_EQ(U8(moved), "a text that is longer than the inline buffer of the string");
  EXPECT_EQ(copy.length(), moved.length() + 1);
  quorin_ustring short_text("ab");
  // A short text replaces a long one here, so no tail of the old contents may remain.
  moved = short_text;
  EXPECT_EQ(moved, short_text);
  quorin_ustring& same = moved;
  moved = same;  // self-assignment
  EXPECT_EQ(U8(moved), "ab");
}

// A count past the end means the whole text and a negative count means none. A negative start
// counts as 0, and a start at or past the length gives an empty string. Indexing outside the text
// reads 0, so callers can look one unit ahead without a bounds check.
TEST(QuorinUstring, SubstringsClampTheirArguments) {
  const quorin_ustring s("hello");
  EXPECT_EQ(U8(s.Left(2)), "he");
  EXPECT_EQ(U8(s.Left(99)), "hello");
  EXPECT_EQ(U8(s.Left(-1)), "");
  EXPECT_EQ(U8(s.Right(3)), "llo");
  EXPECT_EQ(U8(s.Right(99)), "hello");
  EXPECT_EQ(U8(s.Mid(1)), "ello");
  EXPECT_EQ(U8(s.Mid(5)), "");
  EXPECT_EQ(U8(s.Mid(9)), "");
  EXPECT_EQ(U8(s.Mid(-3)), "hello");
  EXPECT_EQ(U8(s.Mid(1, 2)), "el");
  EXPECT_EQ(s[0], 'h');
  EXPECT_EQ(s[5], 0);
  EXPECT_EQ(s[-1], 0);
  EXPECT_EQ(s[1000], 0);
}

TEST(QuorinUstring, FindsAndComparesUnits) {
  // The units sit at 0 to 8: the foot mark at 1, spaces at 2 and 4, "1/2" from 5 and the inch mark
  // at 8.
  const quorin_ustring s("5' 6 1/2\"");
  EXPECT_EQ(s.find(quorin_ustring("'")), 1);
  EXPECT_EQ(s.find(quorin_ustring("1/2")), 5);
  EXPECT_EQ(s.find(quorin_ustring("x")), -1);
  EXPECT_EQ(s.find(quorin_ustring(" "), 3), 4);
  EXPECT_EQ(s.find(quorin_ustring("'"), 99), -1);
  EXPECT_EQ(s.rfind(quorin_ustring(" ")), 4);
  // The position is the last start allowed, so the space at 4 is passed over and the one at 2 is
  // found.
  EXPECT_EQ(s.rfind(quorin_ustring(" "), 3), 2);
  // The pattern has 18 units against 9 in the text, so a last start computed as length minus
  // pattern length would be -9.
  EXPECT_EQ(s.rfind(quorin_ustring("5' 6 1/2\" and more")), -1);
  EXPECT_EQ(quorin_ustring("MM").compare_nocase(quorin_ustring("mm")), 0);
  EXPECT_NE(quorin_ustring("mm").compare(quorin_ustring("MM")), 0);
  EXPECT_NE(quorin_ustring("m").compare_nocase(quorin_ustring("mm")), 0);
  // Only ASCII letters fold.
  EXPECT_NE(quorin_ustring("\xC3\x84").compare_nocase(quorin_ustring("\xC3\xA4")), 0);
  EXPECT_TRUE(s == "5' 6 1/2\"");
  EXPECT_FALSE(s == "5' 6 1/2");
  EXPECT_TRUE(s != quorin_ustring("5'"));
}

TEST(QuorinUstring, TrimsBlanksOnly) {
  quorin_ustring s("  \t12 mm  ");
  // The tab stays because only spaces are trimmed, and it ends the trimming on the left.
  EXPECT_EQ(U8(s.trim()), "\t12 mm");
  quorin_ustring blanks("   ");
  EXPECT_TRUE(blanks.trim().empty());
}

TEST(QuorinUstring, ReplacesEveryOccurrence) {
  quorin_ustring s("1.5.5");
  s.replace_all(quorin_ustring("."), quorin_ustring(","));
  EXPECT_EQ(U8(s), "1,5,5");
  s.replace_all(quorin_ustring(",5"), quorin_ustring(""));
  EXPECT_EQ(U8(s), "1");
  // An empty pattern matches at every position without advancing, so it must leave the text alone.
  s.replace_all(quorin_ustring(""), quorin_ustring("x"));
  EXPECT_EQ(U8(s), "1");
}

TEST(QuorinUstring, ConvertsBetweenEncodings) {
  const quorin_ustring squared(L"ft\u00B2");
  ASSERT_EQ(squared.length(), 3);
  EXPECT_EQ(squared[2], 0x00B2);
  EXPECT_EQ(U8(squared), "ft\xC2\xB2");
  EXPECT_EQ(quorin_ustring("ft\xC2\xB2"), squared);
  EXPECT_EQ(quorin_ustring(std::string("\xF0\x9F\x98\x80")).length(), 2);  // a surrogate pair
  EXPECT_EQ(U8(quorin_ustring(std::string("\xF0\x9F\x98\x80"))), "\xF0\x9F\x98\x80");
  EXPECT_EQ(quorin_ustring(3, static_cast<unsigned short>('0')), "000");
  const unsigned short lone[] = {'a', 0xD800, 'b', 0};
  // The unpaired high surrogate is written as U+FFFD, the bytes EF BF BD. The literal is split
  // because b is a hex digit and would otherwise extend the escape before it.
  EXPECT_EQ(U8(quorin_ustring(lone)),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_TRUE(quorin_ustring(static_cast<char const*>(nullptr)).empty());
  EXPECT_TRUE(quorin_ustring(static_cast<unsigned short const*>(nullptr)).empty());
}

// Stands for the parsers, which take the string by const reference.
int UnitsOf(quorin_ustring const& text) { return text.length(); }

TEST(QuorinUstring, TakesTheCpp20Literals) {
  const quorin_ustring prime(u"5\u2032");
  ASSERT_EQ(prime.length(), 2);
  EXPECT_EQ(prime[1], 0x2032);
  EXPECT_EQ(quorin_ustring(u8"2 ft\u00B2"), quorin_ustring("2 ft\xC2\xB2"));
  EXPECT_EQ(quorin_ustring(u"\U0001F600"), quorin_ustring("\xF0\x9F\x98\x80"));  // a pair
  EXPECT_EQ(UnitsOf(u"5' 6 1/2\""), 9);  // an implicit conversion, as Parse(u"...", v) needs
  EXPECT_EQ(UnitsOf(u8"2 ft\u00B2"), 5);

  // Views keep their exact units, NULs and unpaired surrogates included;
  // UTF-8 views follow the UTF-8 rules.
  using namespace std::literals;
  // The sv suffix carries the length 3. A plain pointer would end at the NUL after one unit.
  const quorin_ustring nul(u"a\0b"sv);
  ASSERT_EQ(nul.length(), 3);
  EXPECT_EQ(nul[1], 0);
  const char16_t lone[] = {u'a', 0xDC00, 0};
  EXPECT_EQ(quorin_ustring(std::u16string_view(lone)).length(), 2);
  EXPECT_EQ(quorin_ustring(u8"x\0y"sv).length(), 3);
  // Three bytes cut the two-byte sequence C2 B2 after its lead byte, and the incomplete rest
  // becomes one U+FFFD.
  EXPECT_EQ(quorin_ustring(std::u8string_view(u8"ab\u00B2", 3)), quorin_ustring("ab\xEF\xBF\xBD"));
  EXPECT_EQ(quorin_ustring(std::u16string(40, u'z')), quorin_ustring(std::string(40, 'z')));

  EXPECT_TRUE(quorin_ustring(static_cast<char16_t const*>(nullptr)).empty());
  EXPECT_TRUE(quorin_ustring(static_cast<char8_t const*>(nullptr)).empty());
  EXPECT_TRUE(quorin_ustring(std::u16string_view()).empty());
  // The older forms choose as before: a count and a unit, narrow text.
  EXPECT_EQ(quorin_ustring(2, static_cast<unsigned short>('-')), "--");
  EXPECT_EQ(quorin_ustring("ab").length(), 2);
}

// ASCII is copied ahead, up to the inline capacity; what follows it, ASCII
// or not, must come out the same wherever the split falls.
TEST(QuorinUstring, ReadsUtf8AcrossTheInlineBoundary) {
  for (int ascii : {0, 1, 30, 31, 32, 40}) {
    SCOPED_TRACE(ascii);
    const std::string prefix(static_cast<std::size_t>(ascii), 'a');
    // With 31 ASCII bytes the text has 34 bytes but 33 units: U+00B2 at 31, z at 32 and the
    // terminator at 33.
    const quorin_ustring squared((prefix + "\xC2\xB2z").c_str());
    ASSERT_EQ(squared.length(), ascii + 2);
    EXPECT_EQ(squared[ascii], 0x00B2);
    EXPECT_EQ(squared[ascii + 1], 'z');
    EXPECT_EQ(squared.c_str()[ascii + 2], 0);
    const quorin_ustring broken((prefix + "\x80").c_str());
    ASSERT_EQ(broken.length(), ascii + 1);
    EXPECT_EQ(broken[ascii], 0xFFFD);
    EXPECT_EQ(quorin_ustring(prefix.c_str()).length(), ascii);
  }
}

TEST(QuorinUstring, IsWrittenInPlace) {
  quorin_ustring text("a text that is longer than the inline buffer of the string");
  unsigned short* units = text.InlineUnits();  // drops the heap buffer
  EXPECT_TRUE(text.empty());
  for (int i = 0; i < quorin_ustring::kInlineCapacity; ++i) {
    units[i] = static_cast<unsigned short>('a' + i % 26);
  }
  // Writing units does not change the length; this call does. units[5] held 'f' until now, so the
  // zero checked below must come from here.
  text.SetInlineLength(5);
  EXPECT_EQ(text, "abcde");
  EXPECT_EQ(text.c_str()[5], 0);
  text.SetInlineLength(-3);
  EXPECT_TRUE(text.empty());
  text.InlineUnits()[0] = 'q';
  text.SetInlineLength(99);  // clamped to the inline capacity
  ASSERT_EQ(text.length(), quorin_ustring::kInlineCapacity);
  EXPECT_EQ(text[0], 'q');
  EXPECT_EQ(text.c_str()[quorin_ustring::kInlineCapacity], 0);
  const quorin_ustring copy = text;
  EXPECT_EQ(copy, text);
}

struct Utf8Case {
  const char* bytes;
  std::u16string units;
};

// One U+FFFD stands for each longest valid beginning of a sequence, or for a single byte that
// begins none. E2 82 could still become a character, so it gives one. ED allows only 80 to 9F
// next, so ED A0 80 fails at once and gives three.
TEST(QuorinUstring, MalformedUtf8BecomesReplacementCharacters) {
  const Utf8Case cases[] = {
      {"a\x80"
       "b",
       u"a\uFFFDb"},                                      // stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xE2\x82", u"\uFFFD"},                            // truncated at the end
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82\xAC", u"\u20AC"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const quorin_ustring s(c.bytes);
    // A wrong length must stop the test here, because indexing past the end reads 0 instead of
    // failing.
    ASSERT_EQ(s.length(), static_cast<int>(c.units.size()));
    for (int i = 0; i < s.length(); ++i) EXPECT_EQ(s[i], c.units[static_cast<size_t>(i)]);
  }
}

TEST(QuorinUstring, Utf8ToUtf16WritesWithinItsCount) {
  unsigned short out[6];
  // The filler 0x7777 reveals a write beyond the count.
  std::fill(std::begin(out), std::end(out), 0x7777);
  // The count includes the terminator: 4 leaves room for "abc" and a zero, and out[4] keeps its
  // filler.
  quorin::utils::UTF8ToUTF16("abcdef", out, 4);
  EXPECT_EQ(quorin_ustring(out), "abc");
  EXPECT_EQ(out[4], 0x7777);
  // A pair that would not fit whole is left out.
  quorin::utils::UTF8ToUTF16("a\xF0\x9F\x98\x80", out, 3);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], 0);
  // The 'a' checked next is left over from the call before.
  EXPECT_EQ(quorin::utils::UTF8ToUTF16(" ", out, 0), out);
  EXPECT_EQ(out[0], 'a');  // count 0 writes nothing
  quorin::utils::UTF8ToUTF16(nullptr, out, 6);
  EXPECT_EQ(out[0], 0);
}

struct FormatCase {
  const char* expected;
  quorin_ustring text;
};

TEST(QuorinUstring, FormatsThePrintfSubset) {
  const quorin_ustring six("6 1/2\"");
  // 2.675 has no exact double and is stored slightly below, so two decimals give 2.67, while
  // 2.6751 gives 2.68. A conversion whose argument has the wrong type, such as "%d" with 1.5, is
  // copied as text.
  const FormatCase cases[] = {
      {"5' 1/2\"", quorin_ustring().Format("%d' %d/%d\"", 5, 1, 2)},
      {"2.67", quorin_ustring().Format("%.*lf", 2, 2.675)},
      {"2.68", quorin_ustring().Format("%.*f", 2, 2.6751)},
      {"0.125", quorin_ustring().Format("%.3lf", 0.125)},
      {"2.50'", quorin_ustring().Format("%.2f'", 2.5)},
      {"-0.00", quorin_ustring().Format("%.*lf", 2, -0.0)},
      {"2", quorin_ustring().Format("%.*f", 0, 2.5)},          // ties to even, as printf
      {"1.000000", quorin_ustring().Format("%.*f", -3, 1.0)},  // negative means 6
      {"-2147483648", quorin_ustring().Format("%d", -2147483647 - 1)},
      {"5' 6 1/2\"", quorin_ustring().Format("%d' %s", 5, six.c_str())},
      {"100%", quorin_ustring().Format("%d%%", 100)},
      {"nan inf -inf", quorin_ustring().Format("%.1f %.1f %.1f", __builtin_nan(""), __builtin_inf(),
                                               -__builtin_inf())},
      // Not understood, or missing its argument: copied, nothing read.
      {"%x %d %s", quorin_ustring().Format("%x %d %s")},
      {"%d", quorin_ustring().Format("%d", 1.5)},
      {"%.2f", quorin_ustring().Format("%.2f", 1)},
      {"%", quorin_ustring().Format("%")},
      {"1e+300 reads as", quorin_ustring().Format("1e+300 reads as")},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(U8(c.text), c.expected);
}

TEST(QuorinUstring, FormatIsBounded) {
  quorin_ustring s;
  s.Format("%.*f", 100000, 1.0);
  // "1." takes two units and the requested 100000 decimals are cut to the maximum.
  EXPECT_EQ(s.length(), 2 + quorin_ustring::kMaxFixedPrecision);
  s.Format("%.*f", 2, 1e308);
  // 1e308 has 309 digits before the point; the point and two decimals add 3.
  EXPECT_EQ(s.length(), 309 + 3);
  // A "%s" argument may be the string itself.
  s = quorin_ustring("ab");
  // Both arguments point into the string being assigned, so the result must be complete before the
  // old units are overwritten.
  s.Format("%s%s", s.c_str(), s.c_str());
  EXPECT_EQ(U8(s), "abab");
}

}  // namespace
