/*
 * Takes records from arguments or a file descriptor, converts or sums the value in each, and
 * writes results to standard output and messages to standard error. For a stream, LineReader cuts
 * blocks into lines and RecordReader joins lines that belong to one CSV record; RecordProcessor or
 * Summer then locates the value and has it read. Results collect in one Output, which LineReader
 * flushes before each read, so the Output must outlive the reader. Output has no flushing
 * destructor, so text in its buffer needs a final call to Finish, whose result feeds the exit
 * status.
 */
#include "tools/riravu/records.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "frontend/messages.h"
#include "frontend/quantities.h"

namespace riravu {

namespace {

using quorin::utils::quorin_ustring;

// An empty text counts as blank too, since the search then finds nothing. A CR is not blank here.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The length goes along as the precision because a string_view need not end with a NUL.
void Report(std::string_view message) {
  std::fprintf(stderr, "riravu: %.*s\n", static_cast<int>(message.size()), message.data());
}

void Report(unsigned long long line, std::string_view message) {
  std::fprintf(stderr, "riravu: line %llu: %.*s\n", line, static_cast<int>(message.size()),
               message.data());
}

// Standard output through one buffer, written with write(2). After a failed
// write the rest is dropped and the failure is reported once, at the end.
class Output {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Flushing waits until a record is complete, so the buffer can pass kBufferSize by one record.
  // The doubled reserve lets a record of up to about 64 KiB fit on top of a nearly full buffer
  // without reallocation.
  Output() { buffer_.reserve(kBufferSize * 2); }
  std::string& buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kBufferSize) Flush();
  }
  // write may take only part of the data, so the loop goes on from `written`, and an interrupted
  // call is tried again. Any other error stays in error_, which stops later writes too. The buffer
  // is cleared even then, so that it cannot grow without bound after a failure.
  void Flush() {
    std::size_t written = 0;
    while (error_ == 0 && written < buffer_.size()) {
      const ssize_t n = write(STDOUT_FILENO, buffer_.data() + written, buffer_.size() - written);
      if (n >= 0) {
        written += static_cast<std::size_t>(n);
      } else if (errno != EINTR) {
        error_ = errno;
      }
    }
    buffer_.clear();
  }
  // Flushes and reports a failed write; the exit status it calls for.
  int Finish() {
    Flush();
    if (error_ == 0) return 0;
    Report(std::string("cannot write the output: ") + std::strerror(error_));
    return 1;
  }

 private:
  std::string buffer_;
  int error_ = 0;
};

// Lines of a file descriptor, read in blocks. Before it waits for more input
// it writes out what the output holds.
class LineReader {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  LineReader(int fd, Output& output)
      : fd_(fd), output_(output), block_(std::make_unique<char[]>(kBlockSize)) {}

  // The next line without its LF and a CR before it; false at the end of
  // the input. `crlf` tells whether the line ended with CR LF.
  bool Next(std::string& line, bool& crlf) {
    line.clear();
    for (;;) {
      // Both positions start at 0, so the first call reads a block.
      if (position_ == size_ && !Fill()) break;
      const char* start = block_.get() + position_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', size_ - position_));
      if (newline != nullptr) {
        line.append(start, newline);
        position_ += static_cast<std::size_t>(newline - start) + 1;
        return Strip(line, crlf);
      }
      // No LF in the rest of the block: keep this piece and go on with the next block. Since Strip
      // sees only the assembled line, a CR LF split between two blocks is still recognized.
      line.append(start, size_ - position_);
      position_ = size_;
    }
    // Input that ends with a line break has no further line: "a\nb\n" gives two lines, not three.
    // After a read error, the piece collected so far still comes out as a last line.
    if (line.empty()) return false;
    return Strip(line, crlf);  // the last line, without a line break
  }

  // The errno of a failed read, or 0. Next returns false for a failure as for a normal end, so
  // callers check this after their loop.
  int error() const { return error_; }

 private:
  static bool Strip(std::string& line, bool& crlf) {
    crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.pop_back();
    return true;
  }

  // Called only when the block is used up, because it overwrites block_ from the start. False
  // means the end or an error.
  bool Fill() {
    // The end is remembered, so the descriptor is not read again after it; a terminal could
    // otherwise deliver more input after an end-of-file.
    if (end_) return false;
    output_.Flush();
    for (;;) {
      const ssize_t n = read(fd_, block_.get(), kBlockSize);
      if (n > 0) {
        position_ = 0;
        size_ = static_cast<std::size_t>(n);
        // A byte-order mark is no text of the first line; an input of
        // nothing else has no lines.
        if (first_ && std::string_view(block_.get(), size_).starts_with("\xEF\xBB\xBF")) {
          position_ = 3;
        }
        first_ = false;
        // The block held only the mark, so there is nothing to hand out yet; returning true would
        // leave Next with an empty block.
        if (position_ == size_) continue;
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error_ = errno;
      end_ = true;
      return false;
    }
  }

  int fd_;
  Output& output_;
  std::unique_ptr<char[]> block_;
  // The unread bytes of block_ are those from position_ up to size_; equal values mean there are
  // none.
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool end_ = false;
  bool first_ = true;  // no block read yet
  int error_ = 0;
};

// The records of a file descriptor: its lines, except that with CSV fields a
// line break inside a quoted field is text of the field, and the record goes
// on with the next line, its break kept as it was.
class RecordReader {
 public:
  RecordReader(int fd, Output& output, Layout const& layout)
      : lines_(fd, output), layout_(layout) {}

  // The next record and the number of its first line (from 1); `crlf` tells
  // how its last line ended. False at the end of the input.
  bool Next(std::string& record, unsigned long long& record_line, bool& crlf) {
    if (!lines_.Next(record, crlf)) return false;
    record_line = ++line_number_;
    if (layout_.csv) {
      CsvScanner scanner(layout_.delimiter);
      scanner.Feed(record);
      bool next_crlf = false;
      // The scanner keeps its state between calls, so only the new text is fed. A quote that is
      // never closed draws in the rest of the input as one record.
      while (scanner.InQuotes() && lines_.Next(line_, next_crlf)) {
        ++line_number_;
        // `crlf` still describes the line before the one just read, so the break must be added
        // before `crlf` is overwritten below. The scanner gets a plain LF for either kind of
        // break.
        record += crlf ? "\r\n" : "\n";
        scanner.Feed("\n");
        record += line_;
        scanner.Feed(line_);
        crlf = next_crlf;
      }
    }
    return true;
  }

  int error() const { return lines_.error(); }

 private:
  LineReader lines_;
  Layout layout_;
  std::string line_;
  unsigned long long line_number_ = 0;
};

// "1 value", "0 lines".
std::string Count(unsigned long long n, char const* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Writes what SumArguments and SumStream write once every record is added:
// the counts, then the total or why there is none. `status` is the exit
// status so far.
int FinishSum(Summer const& summer, Settings const& to, unsigned long long values,
              unsigned long long bad, char const* noun, Output& output, int status) {
  // The counts come first so that they are reported even when no total can be written.
  Report(Count(values, "value") + " read, " + Count(bad, noun) + " could not be read");
  ExactSum const& sum = summer.sum();
  if (sum.out_of_range()) {
    Report("cannot write the total as " + std::string(Noun(to.kind)) + ": out of range");
    return 1;
  }
  const double total = sum.Total();
  quorin_ustring text;
  Code code = Code::kOk;
  if (Write(to, total, text, code) != Written::kText) {
    Report(WriteMessage(to.kind, total, code));
    return 1;
  }
  AppendUtf8(output.buffer(), text);
  output.buffer().push_back('\n');
  // A total that was written does not hide earlier trouble: `status` stays 1 if some record was
  // bad.
  return output.Finish() != 0 ? 1 : status;
}

}  // namespace

Converter::Converter(Operation operation, Settings const& from, Settings const& to)
    : operation_(operation), from_(from), to_(to) {}

// A number for format, or a text for the other operations, becomes a double, which is then written
// with to_. Parse leaves early with plain digits and does not use to_. `out` is touched only after
// success, so callers can append the rest of a record without undoing anything.
bool Converter::Convert(std::string_view input, std::string& out, std::string& error,
                        std::string& warning) {
  warning.clear();
  double value = 0.0;
  if (operation_ == Operation::kFormat) {
    // "nan" and "inf" are read, and written as Write says: a NaN is a
    // missing value, an infinity refused.
    const Reading reading = ReadNumber(input);
    if (!reading.ok) {
      error = NumberMessage(input, reading);
      return false;
    }
    value = reading.value;
  } else {
    // The reader works on UTF-16 and gives positions in it; ReadMessage therefore gets both the
    // original input and the converted text.
    const quorin_ustring text = FromUtf8(input);
    const Reading reading = Read(from_, text);
    if (!reading.ok) {
      error = ReadMessage(from_.kind, input, text, reading);
      return false;
    }
    if (reading.caution != quorin::units::typedinput::ReadCaution::kNone) {
      warning = CautionMessage(input, reading.caution);
    }
    value = reading.value;
    if (operation_ == Operation::kParse) {
      AppendNumber(out, value);
      return true;
    }
  }
  Code code = Code::kOk;
  switch (Write(to_, value, written_, code)) {
    case Written::kText:
      AppendUtf8(out, written_);
      return true;
    case Written::kMissing:
      return true;
    case Written::kRefused:
      break;
  }
  // The text may have been read with a doubt before its value was refused; only the error is then
  // passed on.
  warning.clear();
  error = WriteMessage(to_.kind, value, code);
  return false;
}

RecordProcessor::RecordProcessor(Converter& converter, Layout const& layout)
    : converter_(converter), layout_(layout) {}

bool RecordProcessor::Process(std::string_view record, std::string& out, std::string& error,
                              std::string& warning) {
  warning.clear();
  if (layout_.column == 0) {
    if (IsBlank(record)) {
      out.append(record);
      return true;
    }
    return converter_.Convert(record, out, error, warning);
  }
  // Column 0 has returned above, so the subtraction cannot wrap around.
  const std::size_t index = layout_.column - 1;
  FieldSpan span{0, 0};
  bool found = false;
  if (layout_.csv) {
    CsvScanner scanner(layout_.delimiter);
    scanner.Feed(record);
    // Checked before the field is looked up: with a quote still open, the field boundaries after
    // it mean nothing. The record is copied whole, even without keep_bad.
    if (scanner.InQuotes()) {
      out.append(record);
      error = "a quoted field has no closing quote";
      return false;
    }
    found = FindCsvField(record, layout_.delimiter, index, span, field_);
  } else {
    found = FindPlainField(record, layout_.delimiter, index, span, field_);
  }
  // A blank value or a blank record passes unchanged; a record with text but too few fields is
  // copied and reported.
  if (!found || IsBlank(field_)) {
    out.append(record);
    if (found || IsBlank(record)) return true;
    error = "no field " + std::to_string(layout_.column);
    return false;
  }
  // The output is the record's own text around the span, with the result between. For column 2 of
  // "a<TAB>5 ft<TAB>b" that is "a<TAB>", the converted value, then "<TAB>b".
  out.append(record.substr(0, span.begin));
  value_.clear();
  const bool ok = converter_.Convert(field_, value_, error, warning);
  if (ok && layout_.csv) {
    AppendCsvField(out, value_, layout_.delimiter);
  } else if (ok) {
    out.append(value_);
  } else if (layout_.keep_bad) {
    // The raw span is copied rather than field_, so a quoted field keeps its quotes.
    out.append(record.substr(span.begin, span.end - span.begin));
  }
  out.append(record.substr(span.end));
  return ok;
}

int ProcessArguments(RecordProcessor& processor, std::vector<std::string> const& arguments) {
  Output output;
  std::string error;
  std::string warning;
  int status = 0;
  bool first = true;
  for (std::string const& argument : arguments) {
    std::string& out = output.buffer();
    if (first && processor.layout().header) {
      out.append(argument);
    } else if (!processor.Process(argument, out, error, warning)) {
      Report(error);
      status = 1;
    } else if (!warning.empty()) {
      Report("warning: " + warning);
    }
    first = false;
    // Added after a failure as well, so output lines stay in step with the arguments.
    out.push_back('\n');
    output.FlushIfFull();
  }
  return output.Finish() != 0 ? 1 : status;
}

int ProcessStream(RecordProcessor& processor, int input) {
  Layout const& layout = processor.layout();
  Output output;
  RecordReader reader(input, output, layout);
  std::string record;
  std::string error;
  std::string warning;
  unsigned long long record_line = 0;
  int status = 0;
  bool first = true;
  bool crlf = false;
  while (reader.Next(record, record_line, crlf)) {
    std::string& out = output.buffer();
    if (first && layout.header) {
      out.append(record);
    } else if (!processor.Process(record, out, error, warning)) {
      Report(record_line, error);
      status = 1;
    } else if (!warning.empty()) {
      Report(record_line, "warning: " + warning);
    }
    first = false;
    out += crlf ? "\r\n" : "\n";
    output.FlushIfFull();
  }
  // A read error ends the loop like the end of the input; results up to that point are still
  // written, but the status becomes 1.
  if (reader.error() != 0) {
    Report(std::string("cannot read the input: ") + std::strerror(reader.error()));
    status = 1;
  }
  return output.Finish() != 0 ? 1 : status;
}

// Carries x up through the partials, from smallest to largest. Each step replaces a pair by its
// rounded sum and the exact error of that sum; nonzero errors stay as partials and the sum moves
// on. Adding 1 to the partial 1e16 gives the sum 1e16 and the error 1, so both are kept.
void ExactSum::Add(double value) {
  if (out_of_range_) return;
  double x = value;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    double y = partials_[i];
    // The error formula below is exact only when x is at least as large in magnitude as y.
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    const double high = x + y;
    const double low = y - (high - x);
    // Writing in place is possible because `kept` never exceeds `i`, and partials_[i] has already
    // been read.
    if (low != 0.0) partials_[kept++] = low;
    x = high;
  }
  // The mark is final, as the partials are now half updated. It depends on order: 1e308, 1e308,
  // -1.5e308 overflows at the second value, although the whole sum would fit.
  if (!std::isfinite(x)) {
    out_of_range_ = true;
    return;
  }
  // The partials are non-overlapping and grow in magnitude, so there are
  // never more than the double range holds (about 2100 bits / 53); the array
  // has room to spare.
  if (kept < partials_.size()) partials_[kept++] = x;
  count_ = kept;
}

void ExactSum::AddProduct(double value, double factor) {
  const double product = value * factor;
  if (!std::isfinite(product)) {
    out_of_range_ = true;
    return;
  }
  Add(product);
  // The rounding error of the product, exact unless the product is subnormal.
  Add(std::fma(value, factor, -product));
}

double ExactSum::Total() const {
  if (count_ == 0) return 0.0;
  // From the largest partial down, until one is not absorbed; then the
  // rounding of a tie is made right by the partials below (as fsum does).
  std::size_t n = count_;
  double high = partials_[--n];
  double low = 0.0;
  while (n > 0) {
    const double x = high;
    const double y = partials_[--n];
    high = x + y;
    low = y - (high - x);
    if (low != 0.0) break;
  }
  // A nonzero `low` can be exactly half a unit in the last place of `high`, a tie that was rounded
  // to even. If the next partial has the same sign, the true sum lies beyond the tie. With
  // partials 1e-16, 1 and 1e16, the loop stops at high 1e16 and low 1, and the sum belongs at 1e16
  // + 2.
  if (n > 0 && ((low < 0.0 && partials_[n - 1] < 0.0) || (low > 0.0 && partials_[n - 1] > 0.0))) {
    const double y = low * 2.0;
    const double x = high + y;
    // Holds only when twice `low` is exactly the step to the neighbouring double, that is, for a
    // real tie; otherwise `high` was already rounded correctly.
    if (y == x - high) high = x;
  }
  return high;
}

Summer::Summer(Settings const& from, Layout const& layout, std::size_t quantity_column)
    : from_(from), layout_(layout), quantity_column_(quantity_column) {}

// `column` must be at least 1, as 0 would wrap around in the subtraction; Add tests both columns
// for 0 before calling.
bool Summer::Field(std::string_view record, std::size_t column, std::string& field) const {
  FieldSpan span{0, 0};
  return layout_.csv ? FindCsvField(record, layout_.delimiter, column - 1, span, field)
                     : FindPlainField(record, layout_.delimiter, column - 1, span, field);
}

// The quantity is checked before the value is read, so a record with both wrong is reported for
// its quantity. The sum changes only at the end, after the last point where the record can be
// refused.
Summer::Added Summer::Add(std::string_view record, std::string& error, std::string& warning) {
  warning.clear();
  if (IsBlank(record)) return Added::kBlank;
  std::string_view value = record;
  if (layout_.column != 0) {
    if (layout_.csv) {
      CsvScanner scanner(layout_.delimiter);
      scanner.Feed(record);
      if (scanner.InQuotes()) {
        error = "a quoted field has no closing quote";
        return Added::kBad;
      }
    }
    if (!Field(record, layout_.column, field_)) {
      error = "no field " + std::to_string(layout_.column);
      return Added::kBad;
    }
    // Returns before the quantity is looked at, so a blank value is no error even when the
    // quantity's field is absent.
    if (IsBlank(field_)) return Added::kBlank;
    value = field_;
  }
  double quantity = 1.0;
  if (quantity_column_ != 0) {
    if (!Field(record, quantity_column_, quantity_)) {
      error = "no field " + std::to_string(quantity_column_);
      return Added::kBad;
    }
    if (!IsBlank(quantity_)) {
      Reading number = ReadNumber(quantity_);
      // A quantity such as "inf" may be read successfully; it is turned into a refusal here so
      // that it cannot put the sum out of range.
      if (number.ok && !std::isfinite(number.value)) {
        number.ok = false;
        number.code = Code::kNotFinite;
      }
      if (!number.ok) {
        error = "cannot read ";
        AppendQuoted(error, quantity_);
        error += " as a quantity";
        const std::string_view reason = CodeReason(static_cast<int>(number.code));
        if (!reason.empty()) {
          error += ": ";
          error += reason;
        }
        return Added::kBad;
      }
      quantity = number.value;
    }
  }
  const quorin_ustring text = FromUtf8(value);
  const Reading reading = Read(from_, text);
  if (!reading.ok) {
    error = ReadMessage(from_.kind, value, text, reading);
    return Added::kBad;
  }
  if (reading.caution != quorin::units::typedinput::ReadCaution::kNone) {
    warning = CautionMessage(value, reading.caution);
  }
  // A factor of 1 leaves no rounding error to add, so the plain addition is enough.
  if (quantity == 1.0) {
    sum_.Add(reading.value);
  } else {
    sum_.AddProduct(reading.value, quantity);
  }
  return Added::kValue;
}

int SumArguments(Summer& summer, Settings const& to, std::vector<std::string> const& arguments) {
  Output output;
  std::string error;
  std::string warning;
  unsigned long long values = 0;
  unsigned long long bad = 0;
  bool first = true;
  for (std::string const& argument : arguments) {
    const bool header = first && summer.layout().header;
    first = false;
    // The header is skipped before Add, so it enters neither count.
    if (header) continue;
    switch (summer.Add(argument, error, warning)) {
      case Summer::Added::kBlank:
        break;
      case Summer::Added::kValue:
        ++values;
        if (!warning.empty()) Report("warning: " + warning);
        break;
      case Summer::Added::kBad:
        ++bad;
        Report(error);
        break;
    }
  }
  return FinishSum(summer, to, values, bad, "argument", output, bad != 0 ? 1 : 0);
}

int SumStream(Summer& summer, Settings const& to, int input) {
  Output output;
  RecordReader reader(input, output, summer.layout());
  std::string record;
  std::string error;
  std::string warning;
  unsigned long long record_line = 0;
  unsigned long long values = 0;
  unsigned long long bad = 0;
  bool first = true;
  bool crlf = false;
  while (reader.Next(record, record_line, crlf)) {
    const bool header = first && summer.layout().header;
    first = false;
    if (header) continue;
    switch (summer.Add(record, error, warning)) {
      case Summer::Added::kBlank:
        break;
      case Summer::Added::kValue:
        ++values;
        if (!warning.empty()) Report(record_line, "warning: " + warning);
        break;
      case Summer::Added::kBad:
        ++bad;
        Report(record_line, error);
        break;
    }
  }
  // Bad records and a failed read both lead to status 1, yet FinishSum still writes the total of
  // what was read.
  int status = bad != 0 ? 1 : 0;
  if (reader.error() != 0) {
    Report(std::string("cannot read the input: ") + std::strerror(reader.error()));
    status = 1;
  }
  return FinishSum(summer, to, values, bad, "line", output, status);
}

}  // namespace riravu
