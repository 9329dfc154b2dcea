/*
 * Finds one field of a record, giving its raw range and its text, and writes text back with CSV
 * quoting where needed. FindCsvField feeds each byte to CsvScanner and keeps what the scanner
 * calls text, while FindPlainField only searches for delimiters. When a field is missing, the span
 * is left as it was.
 */
#include "tools/riravu/fields.h"

namespace riravu {

CsvScanner::Byte CsvScanner::Next(char c) {
  switch (state_) {
    case State::kFieldStart:
      if (c == '"') {
        state_ = State::kQuoted;
        return Byte::kQuote;
      }
      break;
    case State::kUnquoted:
      break;
    case State::kQuoted:
      if (c == '"') {
        state_ = State::kQuoteInQuoted;
        return Byte::kQuote;
      }
      return Byte::kText;
    case State::kQuoteInQuoted:
      // A second quote is a quote of the text; anything else follows the
      // closing quote.
      if (c == '"') {
        state_ = State::kQuoted;
        return Byte::kText;
      }
      break;
  }
  // Not reached inside quotes, so a delimiter there cannot end the field.
  if (c == delimiter_) {
    state_ = State::kFieldStart;
    return Byte::kDelimiter;
  }
  // From here on quotes are ordinary text: in "ab"c"d the quote after c is kept.
  state_ = State::kUnquoted;
  return Byte::kText;
}

bool FindPlainField(std::string_view record, char delimiter, std::size_t index, FieldSpan& span,
                    std::string& value) {
  std::size_t begin = 0;
  for (std::size_t field = 0; field < index; ++field) {
    const std::size_t next = record.find(delimiter, begin);
    if (next == std::string_view::npos) return false;
    begin = next + 1;
  }
  std::size_t end = record.find(delimiter, begin);
  if (end == std::string_view::npos) end = record.size();
  span = {begin, end};
  value.assign(record.substr(begin, end - begin));
  return true;
}

bool FindCsvField(std::string_view record, char delimiter, std::size_t index, FieldSpan& span,
                  std::string& value) {
  CsvScanner scanner(delimiter);
  std::size_t field = 0;
  std::size_t begin = 0;
  value.clear();
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    switch (scanner.Next(c)) {
      case CsvScanner::Byte::kDelimiter:
        if (field == index) {
          span = {begin, i};
          return true;
        }
        ++field;
        begin = i + 1;
        break;
      case CsvScanner::Byte::kText:
        if (field == index) value.push_back(c);
        break;
      case CsvScanner::Byte::kQuote:
        break;
    }
  }
  // The last field has no delimiter after it and ends with the record; an empty record still has
  // an empty field 0.
  if (field != index) return false;
  span = {begin, record.size()};
  return true;
}

void AppendCsvField(std::string& out, std::string_view value, char delimiter) {
  // Four characters without a closing NUL, so the search below needs the explicit length.
  const char special[] = {delimiter, '"', '\r', '\n'};
  if (value.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
    out.append(value);
    return;
  }
  out.push_back('"');
  for (const char c : value) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace riravu
