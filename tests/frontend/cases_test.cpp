// The table of cases (tests/cases/cases.tsv) through the core: every option
// set by name, resolved, and the value written or the text read, compared
// with the row's text or value bits, code, column, caution and message. The
// rows of ',' run in a process whose separator is ',' (the *Comma suite).
// Then the core's own rules the table cannot show: Set's messages, SetValue's
// ranges, and the choices' library values.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/messages.h"
#include "frontend/options.h"
#include "frontend/quantities.h"
#include "tests/support/test_support.h"

namespace {

using quorin::utils::quorin_ustring;
using riravu::Code;
using riravu::Kind;
using riravu::OptionId;
using riravu::Options;
using riravu::SetResult;
using riravu::Settings;

// ---- The table -------------------------------------------------------------------

constexpr std::string_view kMissing = "\\N";

// One data line of the table after parsing. An empty input or expected means an empty cell only
// while its missing flag is false, because a cell holding the missing marker is also stored as an
// empty string with the flag set. Check the flag before using the text.
struct Row {
  // Counted from 1 over the whole file, comments and blank lines included, so that a failure
  // message points at the line an editor shows.
  int line = 0;
  std::string op, kind;
  // Kept in the order of the cell, repeats included, because the tests hand them to Set one after
  // another in that order.
  std::vector<std::pair<std::string, std::string>> options;
  char separator = '.';
  bool input_missing = false, expected_missing = false;
  // Unescape has been applied to input, expected and message; code, column, caution and skip hold
  // the cell as it stands.
  std::string input, expected, code, column, caution, message, skip;
};

// Appends one code point as UTF-8, choosing one to four bytes by its size. For 0xB2 the second
// branch applies: 0xC0 | (0xB2 >> 6) is 0xC2 and 0x80 | (0xB2 & 0x3F) is 0xB2, so the bytes C2 B2
// are added.
void AppendCodePoint(std::string& out, unsigned c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A text column's text: \\ \t \n \r and \u{XXXX}.
std::string Unescape(std::string_view cell, int line) {
  // Errors are reported as non-fatal failures carrying the table's line number, and whatever was
  // decoded is still returned, so the caller always gets a string and the rest of the table is
  // still parsed.
  std::string out;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out.push_back(cell[i]);
      continue;
    }
    // A backslash that ends the cell has no next character; the NUL used in its place matches no
    // case and is reported by the default branch.
    const char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
    ++i;
    switch (next) {
      case '\\':
        out.push_back('\\');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 'u': {
        const std::size_t close = cell.find('}', i);
        unsigned c = 0;
        // The order of the tests matters: once the character at i + 1 is known to be '{' and a '}'
        // was found, close is at least i + 2, so from_chars gets a valid range. Empty braces give
        // an empty range, which from_chars refuses.
        if (i + 1 >= cell.size() || cell[i + 1] != '{' || close == std::string_view::npos ||
            std::from_chars(cell.data() + i + 2, cell.data() + close, c, 16).ec != std::errc()) {
          ADD_FAILURE() << "cases.tsv:" << line << ": a bad \\u{...} escape";
          return out;
        }
        AppendCodePoint(out, c);
        i = close;
        break;
      }
      default:
        // The unknown escape adds nothing to the text, and decoding goes on after it.
        ADD_FAILURE() << "cases.tsv:" << line << ": an unknown escape \\" << next;
    }
  }
  return out;
}

// Returns one more piece than there are separators and keeps empty pieces: "a\t\tb" split at tabs
// gives "a", "" and "b", and an empty text gives one empty string. The column count in Table
// depends on empty cells surviving.
std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(by, start);
    // When no separator is left, npos is passed as the length, which substr takes as everything up
    // to the end.
    out.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// The file is parsed on the first call and the rows are kept for the life of the process, so parse
// failures are reported in whichever test calls this first. The checks in the lambda are EXPECT
// and ADD_FAILURE, since gtest's ASSERT macros need a function that returns void.
std::vector<Row> const& Table() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    std::ifstream file(RIRAVU_CASES_TSV, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << RIRAVU_CASES_TSV;
    std::ostringstream all;
    all << file.rdbuf();
    // A newline at the end of the file makes a last, empty piece, which the loop skips like a
    // blank line.
    const std::vector<std::string> lines = Split(all.str(), '\n');
    bool header = true;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      std::string const& line = lines[n];
      const int number = static_cast<int>(n) + 1;
      // Every line starting with '#' is dropped here, the "# option" lines too;
      // OptionListIsTheCoresTable reads the file again to get those.
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> cells = Split(line, '\t');
      if (header) {
        // The cells below are taken by position, so the first line that is neither blank nor a
        // comment must name the columns in exactly this order. A column added, moved or renamed
        // has to be changed here as well as in the indexes.
        EXPECT_EQ(line,
                  "op\tkind\toptions\tseparator\tinput\texpected\tcode\tcolumn\tcaution\t"
                  "message\tskip");
        header = false;
        continue;
      }
      // A row of any other width is reported and left out, which keeps the indexes 0 to 10 below
      // within the vector.
      if (cells.size() != 11) {
        ADD_FAILURE() << "cases.tsv:" << number << ": " << cells.size() << " columns, not 11";
        continue;
      }
      Row row;
      row.line = number;
      row.op = cells[0];
      row.kind = cells[1];
      for (std::string const& word : Split(cells[2], ' ')) {
        // An empty options cell splits into one empty word, and doubled spaces also give empty
        // words; neither is an option.
        if (word.empty()) continue;
        // The word is cut at its first '=', so "precision=3" becomes ("precision", "3") and a
        // value may itself contain '='. A word without '=' is a flag: "no-marker" becomes
        // ("no-marker", "true").
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
          row.options.emplace_back(word, "true");
        } else {
          row.options.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        }
      }
      EXPECT_TRUE(cells[3] == "." || cells[3] == ",") << "cases.tsv:" << number;
      // A wrong separator cell has failed the check above but the row is still kept; an empty one
      // counts as '.', so the row is still run by the default suite.
      row.separator = cells[3].empty() ? '.' : cells[3][0];
      // The marker is compared with the raw cell, before unescaping, because Unescape does not
      // know \N and would report it as an unknown escape.
      row.input_missing = cells[4] == kMissing;
      row.input = row.input_missing ? "" : Unescape(cells[4], number);
      row.expected_missing = cells[5] == kMissing;
      row.expected = row.expected_missing ? "" : Unescape(cells[5], number);
      row.code = cells[6];
      row.column = cells[7];
      row.caution = cells[8];
      row.message = Unescape(cells[9], number);
      row.skip = cells[10];
      out.push_back(std::move(row));
    }
    return out;
  }();
  return rows;
}

// The reason the row's skip column gives the core, or "".
std::string CoreSkip(Row const& row) {
  // The skip column holds parts divided by ';', and only one starting with "core:" concerns these
  // tests. "x: a; core: b" gives " b", which is not empty, so RunRows leaves the row out. A bare
  // "core:" with no reason gives "", and the row is run. The part is copied because its leading
  // spaces are erased.
  for (std::string part : Split(row.skip, ';')) {
    const std::size_t start = part.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    part.erase(0, start);
    if (part.starts_with("core:")) return part.substr(5);
  }
  return std::string();
}

// True only if the whole text is one number: "1.5x" and "" both fail. from_chars ignores the
// locale, so the table's numbers are written with '.' even for the rows of ',' and in their
// process.
bool NumberOf(std::string const& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// ---- One row through the core ---------------------------------------------------

void RunRow(Row const& row) {
  // Takes a row through the steps Set, Resolve, then Write or Read, and stops at the first step
  // that refuses, comparing that refusal with the row. The trace names the row in every failure
  // below.
  SCOPED_TRACE(::testing::Message() << "cases.tsv:" << row.line << ": " << row.op << " " << row.kind
                                    << " [" << row.skip << "] " << row.input);
  Kind kind{};
  // A failed ASSERT leaves only this function, so RunRows still goes on with the next row.
  ASSERT_TRUE(riravu::KindOf(row.kind, kind)) << row.kind;
  Options options(kind);
  for (auto const& [name, value] : row.options) {
    std::string message;
    const SetResult set = riravu::Set(options, name, value, &message);
    // The first option refused settles the row, and the options after it are not set. If a row
    // expects a refusal and none comes, it runs on, and the comparison of codes further down
    // fails.
    if (set == SetResult::kOk) continue;
    EXPECT_EQ(set == SetResult::kUnknownOption ? "unknown_option" : "bad_value", row.code);
    EXPECT_EQ(message, row.message);
    return;
  }
  Settings settings;
  std::string refusal;
  if (!riravu::Resolve(options, settings, refusal)) {
    EXPECT_EQ("conflict", row.code);
    EXPECT_EQ(refusal, row.message);
    return;
  }

  if (row.op == "format") {
    // A missing input is passed to Write as NaN, the value the core is expected to answer with
    // kMissing, or with what else the row states.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (!row.input_missing) {
      ASSERT_TRUE(NumberOf(row.input, value)) << row.input;
    }
    quorin_ustring out;
    Code code = Code::kOk;
    const riravu::Written written = riravu::Write(settings, value, out, code);
    std::string text;
    riravu::AppendUtf8(text, out);
    switch (written) {
      case riravu::Written::kText:
        EXPECT_EQ("ok", row.code);
        EXPECT_FALSE(row.expected_missing);
        EXPECT_EQ(text, row.expected);
        break;
      case riravu::Written::kMissing:
        EXPECT_EQ("ok", row.code);
        EXPECT_TRUE(row.expected_missing) << "missing, not " << row.expected;
        break;
      case riravu::Written::kRefused:
        // In a refusal the message is built from the kind, the value and the code, and the row's
        // expected cell must be empty, so a row cannot claim both a text and an error.
        EXPECT_EQ(riravu::CodeName(static_cast<int>(code)), row.code);
        EXPECT_EQ(riravu::WriteMessage(kind, value, code), row.message);
        EXPECT_EQ("", row.expected);
        break;
    }
    // Write reports no caution, so a row that formats has to say "none".
    EXPECT_EQ("none", row.caution);
    return;
  }

  ASSERT_EQ("read", row.op);
  ASSERT_FALSE(row.input_missing) << "the core reads a text: the row needs a core: skip";
  const quorin_ustring text = riravu::FromUtf8(row.input);
  const riravu::Reading reading = riravu::Read(settings, text);
  EXPECT_EQ(riravu::CodeName(static_cast<int>(reading.code)), row.code);
  EXPECT_EQ(riravu::CautionName(static_cast<int>(reading.caution)), row.caution);
  if (reading.ok) {
    double expected = 0.0;
    ASSERT_TRUE(NumberOf(row.expected, expected)) << "expected \"" << row.expected << "\"";
    // The bits are compared, not the numbers, so a result one ulp away fails, and so does 0.0
    // where -0.0 is expected, which == would let pass.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.value), std::bit_cast<std::uint64_t>(expected))
        << "read " << test_support::Show(reading.value) << ", expected " << row.expected;
    EXPECT_EQ("", row.column);
    // After a successful read the message column holds the caution's message, not an error's.
    EXPECT_EQ(riravu::CautionMessage(row.input, reading.caution), row.message);
  } else {
    // A refused read must also leave its value at exactly zero, so no half-read number comes out
    // with the error.
    EXPECT_EQ(reading.value, 0.0);
    EXPECT_EQ("", row.expected);
    // A negative position means the refusal points at no place in the text; the row's column cell
    // is then empty. Otherwise the cell holds the reported column in decimal.
    EXPECT_EQ(reading.position < 0 ? std::string() : std::to_string(reading.column), row.column);
    EXPECT_EQ(riravu::ReadMessage(kind, row.input, text, reading), row.message);
  }
}

// Runs the rows of one separator that have no reason to skip the core.
void RunRows(char separator) {
  int run = 0;
  for (Row const& row : Table()) {
    if (row.separator != separator) continue;
    if (!CoreSkip(row).empty()) continue;
    RunRow(row);
    ++run;
  }
  // Without this count, a table that failed to load or a separator with no rows would let the test
  // pass having checked nothing.
  EXPECT_GT(run, 0) << "no rows of separator " << separator;
}

TEST(FrontendCases, EveryRow) { RunRows('.'); }
TEST(FrontendCasesComma, EveryRow) { RunRows(','); }

// Every row names a kind, an operation and a code the core knows, and every
// option it gives is one the kind takes for that operation (or the row shows
// the refusal of one it does not).
TEST(FrontendCases, RowsSpeakTheCoresNames) {
  // These three are the outcomes of Set and Resolve, spelled as RunRow spells them. They are added
  // by hand because the loop below takes only the names CodeName gives.
  std::set<std::string> codes{"unknown_option", "bad_value", "conflict"};
  for (int c = 0; c < riravu::kCodeCount; ++c) codes.insert(std::string(riravu::CodeName(c)));
  std::set<std::string> cautions;
  for (int c = 0; c < riravu::kCautionCount; ++c) {
    cautions.insert(std::string(riravu::CautionName(c)));
  }
  for (Row const& row : Table()) {
    SCOPED_TRACE(::testing::Message() << "cases.tsv:" << row.line);
    Kind kind{};
    EXPECT_TRUE(riravu::KindOf(row.kind, kind)) << row.kind;
    EXPECT_TRUE(row.op == "format" || row.op == "read") << row.op;
    EXPECT_TRUE(codes.contains(row.code)) << row.code;
    EXPECT_TRUE(cautions.contains(row.caution)) << row.caution;
    // Rows about a refused option may name one that does not exist, so their options are not
    // looked up. The options of conflict rows still are, since Set has to accept them before
    // Resolve can refuse.
    if (row.code == "unknown_option" || row.code == "bad_value") continue;
    for (auto const& option : row.options) {
      // The lookup needs the kind as well as the name, because one name can stand for different
      // options in different kinds, as "format" does for angles.
      riravu::OptionInfo const* info = riravu::FindOption(option.first, kind);
      ASSERT_NE(info, nullptr) << option.first;
      EXPECT_TRUE(riravu::Takes(*info, kind, row.op == "format"))
          << row.op << " " << row.kind << " does not take " << option.first;
    }
  }
}

// The option list in the table's header ("# option" lines), which the faces
// check their options against, is the core's table.
TEST(FrontendCases, OptionListIsTheCoresTable) {
  std::ifstream file(RIRAVU_CASES_TSV, std::ios::binary);
  std::vector<std::string> listed;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("# option ")) listed.push_back(line);
  }
  // Joins with commas the names that keep accepts, or gives "-" if none are left, so that each
  // field of an option line has some text.
  const auto joined = [](auto const& names, auto keep) {
    std::string out;
    for (auto const& name : names) {
      if (!keep(name)) continue;
      if (!out.empty()) out += ',';
      out += name;
    }
    return out.empty() ? std::string("-") : out;
  };
  std::vector<std::string> expected;
  for (riravu::OptionInfo const& info : riravu::OptionTable()) {
    const std::string_view type = info.type == riravu::OptionType::kChoice  ? "choice"
                                  : info.type == riravu::OptionType::kCount ? "count"
                                                                            : "flag";
    std::vector<std::string> kinds;
    for (int k = 0; k < riravu::kKindCount; ++k) {
      kinds.emplace_back(riravu::KindName(static_cast<Kind>(k)));
    }
    // Makes the filter that joined applies to kind names, for writing or for reading. It holds
    // info by reference, which is sound because it is used up within the same turn of the loop.
    const auto takes = [&info](bool writing) {
      return [&info, writing](std::string const& kind) {
        Kind k{};
        return riravu::KindOf(kind, k) && riravu::Takes(info, k, writing);
      };
    };
    // Builds the line in the header's exact form; for the unit option it begins "# option unit
    // choice in,ft,mm,cm,m,yd,usft writes=". Spaces, commas and the order of choices and kinds all
    // count in the comparison.
    expected.push_back("# option " + std::string(info.name) + " " + std::string(type) + " " +
                       joined(info.choices, [](auto const&) { return true; }) + " writes=" +
                       joined(kinds, takes(true)) + " reads=" + joined(kinds, takes(false)));
  }
  // The vectors are compared whole, so the header must list the options in the order of
  // OptionTable, without gaps or extras.
  EXPECT_EQ(listed, expected);
}

// Every option is given, in some row, to every kind and operation that takes
// it, and every kind is written and read with no option at all.
TEST(FrontendCases, EveryOptionOfEveryKindHasRows) {
  // Holds keys of two shapes, "op kind" for a row without options and "op kind option" for each
  // option given. Rows skipped for the core count too, since this test asks only what the table
  // contains.
  std::set<std::string> given;
  for (Row const& row : Table()) {
    // An option that was refused has not been shown to work, so such rows do not count as covering
    // it.
    if (row.code == "unknown_option" || row.code == "bad_value") continue;
    if (row.options.empty()) given.insert(row.op + " " + row.kind);
    for (auto const& option : row.options)
      given.insert(row.op + " " + row.kind + " " + option.first);
  }
  for (int k = 0; k < riravu::kKindCount; ++k) {
    const std::string kind(riravu::KindName(static_cast<Kind>(k)));
    for (std::string op : {"format", "read"}) {
      EXPECT_TRUE(given.contains(op + " " + kind)) << op << " " << kind << " with no option";
      for (riravu::OptionInfo const& info : riravu::OptionTable()) {
        if (!riravu::Takes(info, static_cast<Kind>(k), op == "format")) continue;
        EXPECT_TRUE(given.contains(op + " " + kind + " " + std::string(info.name)))
            << "no row gives " << info.name << " to " << op << " " << kind;
      }
    }
  }
}

// Each text a row writes reads back, with the same options, to a value that
// writes the same text (without the "~ " of a rounded one, since the value
// read is the rounded one): what a face shows a person, the person can type.
void ReadBackRows(char separator) {
  // Only rows that write a text take part. The ASSERTs below leave the whole function, so the
  // first row that cannot be set, read or written again ends the run, unlike in RunRow.
  for (Row const& row : Table()) {
    if (row.separator != separator || row.op != "format" || row.code != "ok" ||
        row.expected_missing) {
      continue;
    }
    SCOPED_TRACE(::testing::Message() << "cases.tsv:" << row.line << ": " << row.expected);
    Kind kind{};
    ASSERT_TRUE(riravu::KindOf(row.kind, kind));
    Options options(kind);
    for (auto const& [name, value] : row.options) {
      ASSERT_EQ(riravu::Set(options, name, value), SetResult::kOk) << name;
    }
    Settings settings;
    std::string message;
    ASSERT_TRUE(riravu::Resolve(options, settings, message)) << message;
    // Radians become degrees in the text: past 2^53 degrees the text is whole
    // digits that a conversion back by pi/180 may miss by an ulp.
    double written = 0.0;
    if (kind == Kind::kAngle && NumberOf(row.input, written) && std::fabs(written) > 0x1p53) {
      continue;
    }
    // Reading and writing again use the same resolved settings as the first text, so units and
    // precision cannot differ between the two passes.
    const riravu::Reading reading = riravu::Read(settings, riravu::FromUtf8(row.expected));
    ASSERT_TRUE(reading.ok) << riravu::ReadMessage(kind, row.expected,
                                                   riravu::FromUtf8(row.expected), reading);
    quorin_ustring again;
    Code code = Code::kOk;
    ASSERT_EQ(riravu::Write(settings, reading.value, again, code), riravu::Written::kText);
    std::string text;
    riravu::AppendUtf8(text, again);
    const std::string_view shown = row.expected;
    // An expected "~ 5" is compared as "5": the value read back is exactly 5, so writing it rounds
    // nothing and puts no mark in front.
    EXPECT_EQ(text, shown.starts_with("~ ") ? shown.substr(2) : shown)
        << "read back as " << test_support::Show(reading.value);
  }
}

TEST(FrontendCases, WrittenTextsReadBack) { ReadBackRows('.'); }
TEST(FrontendCasesComma, WrittenTextsReadBack) { ReadBackRows(','); }

// ---- The core's own rules ---------------------------------------------------------

std::string Dashes(std::string_view core_name) { return "--" + std::string(core_name); }

TEST(FrontendOptions, SetSaysWhyAndLeavesTheOptionsAlone) {
  struct Case {
    Kind kind;
    // Set looks the option up by name, while spelled is only how messages show it; left empty,
    // messages show name itself. The speller below is applied to the suggested name, and without
    // one the suggestion appears in its core form, as "area-precision" does beside
    // "area_precison".
    std::string_view name, value, spelled;
    riravu::Speller spell;
    SetResult result;
    std::string_view message;
  };
  const Case cases[] = {
      {Kind::kLength, "presicion", "1", "--presicion", Dashes, SetResult::kUnknownOption,
       "unknown option \"--presicion\"; did you mean \"--precision\"?"},
      {Kind::kLength,
       "presicion",
       "1",
       {},
       nullptr,
       SetResult::kUnknownOption,
       "unknown option \"presicion\"; did you mean \"precision\"?"},
      // The nearest name is one the kind takes: an area has no precision.
      {Kind::kArea, "area-precison", "1", "area_precison", nullptr, SetResult::kUnknownOption,
       "unknown option \"area_precison\"; did you mean \"area-precision\"?"},
      {Kind::kArea, "unit", "m", {}, nullptr, SetResult::kUnknownOption, "unknown option \"unit\""},
      {Kind::kLength,
       "zzzzzzzz",
       "1",
       {},
       nullptr,
       SetResult::kUnknownOption,
       "unknown option \"zzzzzzzz\""},
      {Kind::kLength, "unit", "furlong", "--unit", nullptr, SetResult::kBadValue,
       "--unit: \"furlong\" is not one of in, ft, mm, cm, m, yd, usft"},
      {Kind::kVolume, "volume-unit", "pint", "volume_unit", nullptr, SetResult::kBadValue,
       "volume_unit: \"pint\" is not one of in, ft, mm, cm, m, yd, l, gal"},
      {Kind::kLength, "precision", "12", "--precision", nullptr, SetResult::kBadValue,
       "--precision must be 0 to 9, not \"12\""},
      {Kind::kLength, "precision", "-1", "precision", nullptr, SetResult::kBadValue,
       "precision must be 0 to 9, not \"-1\""},
      {Kind::kLength, "precision", "", "precision", nullptr, SetResult::kBadValue,
       "precision must be 0 to 9, not \"\""},
      {Kind::kLength, "precision", " 1", "precision", nullptr, SetResult::kBadValue,
       "precision must be 0 to 9, not \" 1\""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << "=" << c.value);
    Options options(c.kind);
    // One option is set beforehand, so the comparison with before also catches a refusal that
    // clears the options instead of leaving them. Every kind used in the cases must take "mode".
    ASSERT_EQ(riravu::Set(options, "mode", "compatible"), SetResult::kOk);
    const Options before = options;
    std::string message;
    EXPECT_EQ(riravu::Set(options, c.name, c.value, &message, c.spelled, c.spell), c.result);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(options, before);
    // The message is optional: the same refusal must come back when no string is passed to receive
    // it.
    EXPECT_EQ(riravu::Set(options, c.name, c.value), c.result) << "without a message";
  }
}

TEST(FrontendOptions, SetTakesChoicesIgnoringCaseCountsAndFlags) {
  Options options(Kind::kLength);
  EXPECT_EQ(riravu::Set(options, "unit", "Mm"), SetResult::kOk);
  // Get returns the position in the option's list of choices, not the library's value: in, ft, mm
  // makes "mm" number 2. ChoiceValue turns the position into the library value.
  EXPECT_EQ(options.Get(OptionId::kUnit), 2);
  EXPECT_EQ(riravu::Set(options, "precision", "0"), SetResult::kOk);
  EXPECT_EQ(options.Get(OptionId::kPrecision), 0);
  for (auto const& [text, value] :
       {std::pair{"", 1}, {"1", 1}, {"true", 1}, {"TRUE", 1}, {"0", 0}, {"false", 0}}) {
    EXPECT_EQ(riravu::Set(options, "no-marker", text), SetResult::kOk) << text;
    // The empty text counts as true for a flag, so a flag given without a value is switched on.
    EXPECT_EQ(options.Get(OptionId::kNoMarker), value) << text;
  }
  // Spaces are not trimmed, so " true" is refused although "true" is taken.
  for (std::string_view text : {"yes", "2", "on", " true"}) {
    EXPECT_EQ(riravu::Set(options, "no-marker", text), SetResult::kBadValue) << text;
  }
}

TEST(FrontendOptions, SetValueKeepsToTheOptionsRangeAndKind) {
  Options length(Kind::kLength);
  // For a choice the range is its positions: the seven length units are 0 to 6, so 7 and -1 are
  // both refused.
  EXPECT_TRUE(riravu::SetValue(length, OptionId::kUnit, 6));
  EXPECT_FALSE(riravu::SetValue(length, OptionId::kUnit, 7));
  EXPECT_FALSE(riravu::SetValue(length, OptionId::kUnit, -1));
  EXPECT_TRUE(riravu::SetValue(length, OptionId::kPrecision, 9));
  EXPECT_FALSE(riravu::SetValue(length, OptionId::kPrecision, 10));
  EXPECT_TRUE(riravu::SetValue(length, OptionId::kNoMarker, 1));
  EXPECT_FALSE(riravu::SetValue(length, OptionId::kNoMarker, 2));
  EXPECT_FALSE(riravu::SetValue(length, OptionId::kAreaUnit, 0)) << "not an option of lengths";
  // One past the last option: an id outside the table has to be refused, not used as an index.
  EXPECT_FALSE(riravu::SetValue(length, static_cast<OptionId>(riravu::kOptionCount), 0));
  Options volume(Kind::kVolume);
  EXPECT_TRUE(riravu::SetValue(volume, OptionId::kVolumeUnit, 7));
  EXPECT_FALSE(riravu::SetValue(volume, OptionId::kVolumeUnit, 8));
  // The expected state is written straight into given, which is indexed by option id, so the
  // comparison does not rest on SetValue, the function under test.
  Options expected(Kind::kLength);
  expected.given[static_cast<int>(OptionId::kUnit)] = 6;
  expected.given[static_cast<int>(OptionId::kPrecision)] = 9;
  expected.given[static_cast<int>(OptionId::kNoMarker)] = 1;
  EXPECT_EQ(length, expected) << "a refused value changed nothing";
}

TEST(FrontendOptions, ResolveRefusesFractionsBeyondSixtyFourthsOnly) {
  // The empty entry leaves the format unset, and the limit on fractions must hold for that default
  // as well.
  for (std::string_view format : {"feet-inches", "fractional", "decimal", "decimal-feet", ""}) {
    for (int precision = 0; precision <= 9; ++precision) {
      SCOPED_TRACE(::testing::Message() << "format " << format << " precision " << precision);
      Options options(Kind::kLength);
      if (!format.empty()) {
        ASSERT_EQ(riravu::Set(options, "format", format), SetResult::kOk);
      }
      ASSERT_TRUE(riravu::SetValue(options, OptionId::kPrecision, precision));
      Settings settings;
      std::string message;
      // For the fraction formats the precision is a power of two: 6 means 1/64, the finest
      // allowed, and 7 would be 1/128. The decimal formats take the full 0 to 9.
      const bool fraction = format != "decimal" && format != "decimal-feet";
      EXPECT_EQ(riravu::Resolve(options, settings, message), !(fraction && precision > 6));
      if (fraction && precision > 6) {
        EXPECT_EQ(message, "a precision of " + std::to_string(precision) +
                               " is beyond sixty-fourths: feet-inches and fractional take 0 to 6");
      } else {
        EXPECT_EQ(settings.length.length_precision(), precision);
      }
    }
  }
  // An angle's precision is its own: 7 to 9 decimals of degrees.
  Options angle(Kind::kAngle);
  ASSERT_TRUE(riravu::SetValue(angle, OptionId::kPrecision, 9));
  Settings settings;
  std::string message;
  EXPECT_TRUE(riravu::Resolve(angle, settings, message)) << message;
}

// Each choice stands for the library value its name says, and every option
// of the table is one Set finds by name for the kinds it takes.
TEST(FrontendOptions, ChoicesMapToTheLibrarysValues) {
  namespace ti = quorin::units::typedinput;
  // The place in each list is the choice's position and the number is what ChoiceValue must return
  // for it. Values counted from kNotation are shared between options: kNotation + 1 occurs under
  // format, station length and angle format. Such a value therefore has a meaning only together
  // with its option id.
  const std::vector<std::pair<OptionId, std::vector<int>>> expected = {
      {OptionId::kFormat,
       {kLengthFormatFeetInches, kLengthFormatFractional, kLengthFormatDecimalFeet,
        kLengthFormatDecimal, riravu::kNotation + 1, riravu::kNotation + 2, riravu::kNotation + 3}},
      {OptionId::kUnit,
       {kLengthUnitInches, kLengthUnitFeet, kLengthUnitMillimeters, kLengthUnitCentimeters,
        kLengthUnitMeters, kLengthUnitYards, riravu::kNotation + 6}},
      {OptionId::kAreaUnit,
       {kAreaUnitSquareInches, kAreaUnitSquareFeet, kAreaUnitSquareMillimeters,
        kAreaUnitSquareCentimeters, kAreaUnitSquareMeters, kAreaUnitSquareYards}},
      {OptionId::kVolumeUnit,
       {kVolumeUnitCubicInches, kVolumeUnitCubicFeet, kVolumeUnitCubicMillimeters,
        kVolumeUnitCubicCentimeters, kVolumeUnitCubicMeters, kVolumeUnitCubicYards,
        kVolumeUnitLiters, kVolumeUnitGallons}},
      {OptionId::kMode,
       {static_cast<int>(ti::ReadMode::kField), static_cast<int>(ti::ReadMode::kCompatible)}},
      {OptionId::kStationLength,
       {riravu::kNotation + 0, riravu::kNotation + 1, riravu::kNotation + 2, riravu::kNotation + 3,
        riravu::kNotation + 4}},
      {OptionId::kAreaFormat,
       {kLengthFormatFeetInches, kLengthFormatFractional, kLengthFormatDecimalFeet,
        kLengthFormatDecimal}},
      {OptionId::kAngleFormat,
       {riravu::kNotation + 0, riravu::kNotation + 1, riravu::kNotation + 2, riravu::kNotation + 3,
        riravu::kNotation + 4, riravu::kNotation + 5, riravu::kNotation + 6, riravu::kNotation + 7,
        riravu::kNotation + 8}},
  };
  std::set<OptionId> choices;
  for (auto const& [id, values] : expected) {
    riravu::OptionInfo const& info = riravu::Info(id);
    SCOPED_TRACE(info.name);
    choices.insert(id);
    ASSERT_EQ(info.type, riravu::OptionType::kChoice);
    // Checked with ASSERT because the loop below indexes both lists with the same i.
    ASSERT_EQ(info.choices.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(riravu::ChoiceValue(id, static_cast<int>(i)), values[i]) << info.choices[i];
    }
    // The position just past the end and the one before the start must both give -1, so a caller
    // can tell a bad position from a value.
    EXPECT_EQ(riravu::ChoiceValue(id, static_cast<int>(values.size())), -1);
    EXPECT_EQ(riravu::ChoiceValue(id, -1), -1);
  }
  ASSERT_EQ(riravu::OptionTable().size(), static_cast<std::size_t>(riravu::kOptionCount));
  for (int i = 0; i < riravu::kOptionCount; ++i) {
    riravu::OptionInfo const& info = riravu::OptionTable()[i];
    SCOPED_TRACE(info.name);
    // An option's place in the table must equal its id, because ids are used as indexes, as in
    // given.
    EXPECT_EQ(static_cast<int>(info.id), i);
    for (int k = 0; k < riravu::kKindCount; ++k) {
      if (riravu::TakesAny(info, static_cast<Kind>(k))) {
        // Pointers are compared, so the lookup has to return this very entry and not another
        // option of the same name.
        EXPECT_EQ(riravu::FindOption(info.name, static_cast<Kind>(k)), &info);
      }
    }
    // Keeps the list above complete: a choice option added to the table but not to expected fails
    // here.
    EXPECT_EQ(info.type == riravu::OptionType::kChoice, choices.contains(info.id));
    EXPECT_NE(info.writes | info.reads, 0u) << "an option no kind takes";
    for (int k = 0; k < riravu::kKindCount; ++k) {
      Options options(static_cast<Kind>(k));
      const bool takes = riravu::TakesAny(info, static_cast<Kind>(k));
      // "format" names another option for angles.
      if (!takes && riravu::FindOption(info.name, static_cast<Kind>(k)) != nullptr) continue;
      // A value the option's type accepts, so that a refusal can only come from the name not
      // belonging to the kind.
      const std::string_view value = info.type == riravu::OptionType::kChoice ? info.choices[0]
                                     : info.type == riravu::OptionType::kCount
                                         ? std::string_view("1")
                                         : std::string_view("true");
      EXPECT_EQ(riravu::Set(options, info.name, value),
                takes ? SetResult::kOk : SetResult::kUnknownOption)
          << riravu::KindName(static_cast<Kind>(k));
    }
  }
}

}  // namespace
