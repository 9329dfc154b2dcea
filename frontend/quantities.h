#pragma once

// Writing and reading one value of a kind with resolved settings, with what
// happens at the edges of the domain decided here for every face:
//
//   a missing value (NaN in, or a face's None/null)   missing out: no text
//   an infinity                                       refused, kNotFinite
//   a finite value whose text would overflow          refused, kOutOfRange
//     (1e308 square inches in mm²)
//   a text whose value overflows ("1" + 400 digits)   refused, kOutOfRange
//
// so no face ever writes "nan" or "inf", or hands its caller a value that is
// not finite. A face maps "missing" to its language's missing value: the
// tool's blank field, Python's None (NaN in an array), JavaScript's null.

#include <string_view>

#include "common/units/typedinput.h"
#include "frontend/options.h"
#include "platform/quorin_ustring.h"

namespace riravu {

// Why a value could not be written or a text read. 0 to 18 are the typed
// readers' ReadCode values, with the same meaning; the rest are the core's.
// Stable: faces expose these numbers.
enum class Code : int {
  kOk = 0,
  // ... 1 to 18: quorin::units::typedinput::ReadCode
  kOutOfRange = 10,
  kIncomplete = 18,
  kNotAccepted = 19,  // the strict parser does not read the text; no position
  kNotFinite = 20,    // an infinity to write
  kNotANumber = 21,   // the tool's number text is not a number ("12abc")
  // 22: quorin::units::typedinput::ReadCode::kAmbiguousSeparator
};
inline constexpr int kCodeCount = 23;

// The neutral name of a code, as the table of cases and the C ABI write it:
// "ok", "number_expected", "unknown_unit", ..., "incomplete",
// "not_accepted", "not_finite", "not_a_number". Python's enum names are
// these in upper case, JavaScript's in camelCase ("unknownUnit"). "" for a
// value out of range.
std::string_view CodeName(int code);
// Its English reason, as messages give it: "unknown unit", "out of range",
// "not a finite value"; "" for kOk, kNotAccepted and values out of range.
std::string_view CodeReason(int code);
// The neutral name of a caution: "none", "inches_over_foot",
// "minutes_over_degree", "doubled_foot_mark", "no_digit",
// "terms_out_of_order"; "" out of range.
std::string_view CautionName(int caution);
inline constexpr int kCautionCount = 6;

// What a reader made of a text. `value` is finite when `ok` and 0 otherwise.
// `position` and `length` are UTF-16 indexes of the part that could not be
// read (length 0 where something is missing), `column` the 1-based column in
// code points of `position`; -1, 0 and 0 where the reader cannot tell (the
// strict parsers, and a value beyond the double range that a parser of the
// compatible mode gave; the typed readers' own out-of-range refusals keep
// their part and column). `caution` is a doubt about a text that was read
// all the same.
struct Reading {
  bool ok = false;
  double value = 0.0;
  Code code = Code::kNotAccepted;
  int position = -1;
  int length = 0;
  int column = 0;
  quorin::units::typedinput::ReadCaution caution = quorin::units::typedinput::ReadCaution::kNone;
};

// Reads `text` as a value of settings.kind: with the typed reader in
// settings.mode ("5 ft 6 in", "6-1/2\"", "2 sq ft", "30°15'30\"", "1:100"),
// or with the library's own parser of the kind when settings.strict
// (CLengthFormatter::Parse, ParseArea, ParseVolume, CAngleFormatter::Parse,
// ScaleFormatter::Parse). A bare number is in the unit the settings give it
// (millimetres with "unit=mm"). A scale of 0 ("0", the text of no scale)
// reads as 0 with the typed reader; the strict scale parser refuses it, as
// it refuses everything it reads as 0. A value beyond the double range, or
// NaN, is refused with kOutOfRange. Allocates nothing on texts of up to 31
// units.
Reading Read(Settings const& settings, quorin::utils::quorin_ustring const& text);

enum class Written : int {
  kText = 0,     // `out` holds the text
  kMissing = 1,  // NaN: no text; a face writes its missing value
  kRefused = 2,  // `code` says why: kNotFinite or kOutOfRange
};

// Writes `value` (inches, square inches, cubic inches, radians or a scale,
// by settings.kind) as the settings say, without the "~ " of a rounded text
// when !settings.marker, as an architectural scale where settings.
// architectural and the scale has such a text. Areas and volumes carry their
// unit text unless suppress-units is set, as lengths do. Allocates nothing
// for texts of up to 31 units.
Written Write(Settings const& settings, double value, quorin::utils::quorin_ustring& out,
              Code& code);

// The article and noun of a kind, for messages: "a length", "an area",
// "a volume", "an angle", "a scale".
std::string_view Noun(Kind kind);

// Whether the kind's readers (or writers) look up the localized unit labels,
// so that a face offers translations for them.
bool ReadsLabels(Kind kind);
bool WritesLabels(Kind kind);

}  // namespace riravu
