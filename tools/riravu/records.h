#pragma once

// From input records to output records: each value converted, the rest of
// the record copied, one output line for every input line.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/options.h"
#include "platform/quorin_ustring.h"
#include "tools/riravu/fields.h"

namespace riravu {

enum class Operation {
  kFormat,   // a number in the internal unit -> text
  kParse,    // text -> a number in the internal unit
  kConvert,  // text -> text in other settings
  kSum,      // texts -> the text of their total, in other settings
};

// One value through an operation, read and written by the core
// (riravu::Read, riravu::Write) with the settings it resolved.
class Converter {
 public:
  // `from` reads texts (parse, convert), `to` writes values (format,
  // convert); both are of the same kind.
  Converter(Operation operation, Settings const& from, Settings const& to);

  // Appends the result for `input` to `out`; false with `error` set when the
  // input cannot be read or its value cannot be written (nothing is appended
  // then). The messages are the core's: ReadMessage for a text, with the
  // reason and the 1-based column in code points of `input` where the reader
  // can tell (cannot read "5 fx" as a length: unknown unit "fx" at 3),
  // NumberMessage for format's number (cannot read "12abc" as a number) and
  // WriteMessage for a value no text can hold (cannot write inf as a length:
  // not a finite value). format of "nan", a missing value, appends nothing
  // and succeeds: its output is blank, as a blank input's is.
  // A text read with a doubt sets `warning` to the core's CautionMessage
  // ("5' 13"": 12 inches or more after feet), which the caller prints after
  // "warning: "; otherwise `warning` is emptied.
  // A value that is read allocates nothing once the buffers have grown to the
  // longest value seen.
  bool Convert(std::string_view input, std::string& out, std::string& error, std::string& warning);

 private:
  Operation operation_;
  Settings from_;
  Settings to_;
  quorin::utils::quorin_ustring written_;  // the text of the value written
};

// Where the value sits in a record.
struct Layout {
  std::size_t column = 0;  // 1-based field; 0: the whole record is the value
  char delimiter = '\t';
  bool csv = false;       // RFC 4180 fields
  bool header = false;    // the first record is copied unchanged
  bool keep_bad = false;  // a field that cannot be read stays as it was
};

// Turns input records into output records.
class RecordProcessor {
 public:
  RecordProcessor(Converter& converter, Layout const& layout);

  // Appends the output record for `record` (without its line ending) to
  // `out`. False with `error` set when something of it could not be
  // converted; the output record is still appended: the value's place left
  // empty, or in column mode kept with keep_bad, and every other field copied.
  // A blank value (empty, or blanks and tabs only) is copied as it is.
  // `warning` is set as Converter::Convert sets it (the caution alone,
  // without "warning: "), and emptied otherwise.
  bool Process(std::string_view record, std::string& out, std::string& error, std::string& warning);

  Layout const& layout() const { return layout_; }

 private:
  Converter& converter_;
  Layout layout_;
  std::string field_;  // the value of the column, unquoted
  std::string value_;  // its converted text
};

// Runs every argument through `processor` as one record and writes the
// results to standard output, one line each. Reports problems and warnings
// on standard error, without line numbers (the message quotes the text):
//   riravu: cannot read "5 fx" as a length: unknown unit "fx" at 3
//   riravu: warning: "5' 13"": 12 inches or more after feet
// Returns the exit status: 0, or 1 when an input could not be converted or
// the output could not be written.
int ProcessArguments(RecordProcessor& processor, std::vector<std::string> const& arguments);

// Runs the lines of file descriptor `input` through `processor`, writing the
// results to standard output as they come: output waiting in the buffer is
// written whenever the input has no more data at hand, so a program at the
// other end of a pipe sees each result before it sends the next line. Lines
// end with LF or CR LF, and each output line ends as its input line did (a
// last line without one gets LF). With layout().csv a quoted field may hold
// line breaks; the record then spans lines and is reported by its first.
// Memory stays at the longest record, whatever the number of lines.
// A UTF-8 byte-order mark at the start of the input is skipped. Problems and
// warnings are reported with the line number, from 1:
//   riravu: line 2: cannot read "5 fx" as a length: unknown unit "fx" at 3
//   riravu: line 3: warning: "5' 13"": 12 inches or more after feet
// Returns the exit status, as ProcessArguments does; a warning leaves it 0.
int ProcessStream(RecordProcessor& processor, int input);

// An exact sum of doubles, rounded once at the end: the partials of
// Shewchuk's adaptive-precision addition (as Python's math.fsum keeps them),
// so that the total is the double nearest the exact sum of every value added
// whatever their order and number. The partials never overlap, so there are
// at most about 40 of them; nothing is allocated.
class ExactSum {
 public:
  // Adds `value`, finite.
  void Add(double value);
  // Adds `value` * `factor` exactly (both finite), the product split into
  // its rounded part and the error of that rounding.
  void AddProduct(double value, double factor);
  // Whether the sum, or a partial sum on the way to it, went beyond the
  // double range; Total() then means nothing.
  bool out_of_range() const { return out_of_range_; }
  // The exact sum rounded to the nearest double (ties to even).
  double Total() const;

 private:
  std::array<double, 64> partials_{};
  std::size_t count_ = 0;
  bool out_of_range_ = false;
};

// Adds up the value of each record, read with the core's Read as parse reads
// it (the whole record, or field layout.column), times the number in field
// `quantity_column` (1-based; 0: none) when there is one.
class Summer {
 public:
  Summer(Settings const& from, Layout const& layout, std::size_t quantity_column);

  enum class Added {
    kBlank,  // a blank record or value: nothing added
    kValue,  // a value added
    kBad,    // `error` says why nothing was added
  };
  // Adds the value of `record` (without its line ending). The quantity is a
  // number as format reads it (ReadNumber: "4", "2.5", "-1"); a blank
  // quantity field counts 1, a quantity that is no finite number makes the
  // record bad:
  //   cannot read "two" as a quantity
  //   cannot read "inf" as a quantity: not a finite value
  // A record without the value's field, or with a value and without the
  // quantity's field, is bad ("no field 3"); the value's messages are the
  // core's, as parse gives them. `warning` is set as Converter::Convert sets
  // it, and emptied otherwise.
  Added Add(std::string_view record, std::string& error, std::string& warning);

  ExactSum const& sum() const { return sum_; }
  Layout const& layout() const { return layout_; }

 private:
  // Field `column` (1-based) of `record` into `field`; false without one.
  bool Field(std::string_view record, std::size_t column, std::string& field) const;

  Settings from_;
  Layout layout_;
  std::size_t quantity_column_;
  ExactSum sum_;
  std::string field_;     // the value's field, unquoted
  std::string quantity_;  // the quantity's field, unquoted
};

// Adds up every argument (ProcessArguments' records), or the lines of file
// descriptor `input` (ProcessStream's records, header and CSV line breaks
// included), then writes the total with `to` (the core's Write) on standard
// output, one line. Reports on standard error as parse does: each record
// that could not be read, with its line number for standard input, and each
// warning; then one line of counts:
//   riravu: 6 values read, 0 lines could not be read
// (for arguments: "..., 0 arguments could not be read"). A total beyond the
// double range is reported, and no total written:
//   riravu: cannot write the total as a length: out of range
// Returns the exit status: 0, or 1 when a record could not be read, the
// total could not be written, or the input could not be read or the output
// written. The total of the records that were read is written all the same.
int SumArguments(Summer& summer, Settings const& to, std::vector<std::string> const& arguments);
int SumStream(Summer& summer, Settings const& to, int input);

}  // namespace riravu
