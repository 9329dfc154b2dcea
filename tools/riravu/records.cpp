#include "tools/riravu/records.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/messages.h"
#include "frontend/quantities.h"

namespace riravu {

namespace {

using quorin::utils::quorin_ustring;

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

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

  Output() { buffer_.reserve(kBufferSize * 2); }
  std::string& buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kBufferSize) Flush();
  }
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
      if (position_ == size_ && !Fill()) break;
      const char* start = block_.get() + position_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', size_ - position_));
      if (newline != nullptr) {
        line.append(start, newline);
        position_ += static_cast<std::size_t>(newline - start) + 1;
        return Strip(line, crlf);
      }
      line.append(start, size_ - position_);
      position_ = size_;
    }
    if (line.empty()) return false;
    return Strip(line, crlf);  // the last line, without a line break
  }

  int error() const { return error_; }

 private:
  static bool Strip(std::string& line, bool& crlf) {
    crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.pop_back();
    return true;
  }

  bool Fill() {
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
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool end_ = false;
  bool first_ = true;  // no block read yet
  int error_ = 0;
};

}  // namespace

Converter::Converter(Operation operation, Settings const& from, Settings const& to)
    : operation_(operation), from_(from), to_(to) {}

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
  const std::size_t index = layout_.column - 1;
  FieldSpan span{0, 0};
  bool found = false;
  if (layout_.csv) {
    CsvScanner scanner(layout_.delimiter);
    scanner.Feed(record);
    if (scanner.InQuotes()) {
      out.append(record);
      error = "a quoted field has no closing quote";
      return false;
    }
    found = FindCsvField(record, layout_.delimiter, index, span, field_);
  } else {
    found = FindPlainField(record, layout_.delimiter, index, span, field_);
  }
  if (!found || IsBlank(field_)) {
    out.append(record);
    if (found || IsBlank(record)) return true;
    error = "no field " + std::to_string(layout_.column);
    return false;
  }
  out.append(record.substr(0, span.begin));
  value_.clear();
  const bool ok = converter_.Convert(field_, value_, error, warning);
  if (ok && layout_.csv) {
    AppendCsvField(out, value_, layout_.delimiter);
  } else if (ok) {
    out.append(value_);
  } else if (layout_.keep_bad) {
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
    out.push_back('\n');
    output.FlushIfFull();
  }
  return output.Finish() != 0 ? 1 : status;
}

int ProcessStream(RecordProcessor& processor, int input) {
  Layout const& layout = processor.layout();
  Output output;
  LineReader reader(input, output);
  std::string line;
  std::string record;
  std::string error;
  std::string warning;
  unsigned long long line_number = 0;
  int status = 0;
  bool first = true;
  bool crlf = false;
  while (reader.Next(record, crlf)) {
    const unsigned long long record_line = ++line_number;
    if (layout.csv) {
      // A line break inside a quoted field is text of the field: the record
      // goes on with the next line, its break kept as it was.
      CsvScanner scanner(layout.delimiter);
      scanner.Feed(record);
      bool next_crlf = false;
      while (scanner.InQuotes() && reader.Next(line, next_crlf)) {
        ++line_number;
        record += crlf ? "\r\n" : "\n";
        scanner.Feed("\n");
        record += line;
        scanner.Feed(line);
        crlf = next_crlf;
      }
    }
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
  if (reader.error() != 0) {
    Report(std::string("cannot read the input: ") + std::strerror(reader.error()));
    status = 1;
  }
  return output.Finish() != 0 ? 1 : status;
}

}  // namespace riravu
