#pragma once

// Fields of a record: plain fields split at a delimiter, and RFC 4180 fields.
//
// RFC 4180 as read here: a field that starts with '"' is quoted; inside it
// "" is one quote, and delimiters, CR and LF are text. A quote anywhere else
// is an ordinary character (`5' 6"` unquoted reads as itself), and text
// between a closing quote and the next delimiter is kept ("ab"c reads abc),
// so that no record is refused for its quoting alone.

#include <cstddef>
#include <string>
#include <string_view>

namespace riravu {

// Where a field lies in its record, as raw text (quotes included).
struct FieldSpan {
  std::size_t begin;
  std::size_t end;
};

// Field `index` (0-based) of a record split at every `delimiter`; false when
// the record has fewer fields. `value` gets the field's text.
bool FindPlainField(std::string_view record, char delimiter, std::size_t index, FieldSpan& span,
                    std::string& value);

// Field `index` (0-based) of an RFC 4180 record; false when the record has
// fewer fields. `value` gets the field's text, unquoted.
bool FindCsvField(std::string_view record, char delimiter, std::size_t index, FieldSpan& span,
                  std::string& value);

// Appends `value` as an RFC 4180 field: quoted, with its quotes doubled,
// exactly when it holds the delimiter, a quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view value, char delimiter);

// Follows the quoting of an RFC 4180 record fed to it byte by byte, so that
// a reader can tell whether a line break ends the record or lies inside a
// quoted field, and which bytes are text.
class CsvScanner {
 public:
  enum class Byte { kText, kQuote, kDelimiter };  // kQuote: quoting, not text

  explicit CsvScanner(char delimiter) : delimiter_(delimiter) {}
  Byte Next(char c);
  void Feed(std::string_view text) {
    for (const char c : text) Next(c);
  }
  // Inside a quoted field: the record goes on after a line break.
  bool InQuotes() const { return state_ == State::kQuoted; }

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
  char delimiter_;
  State state_ = State::kFieldStart;
};

}  // namespace riravu
