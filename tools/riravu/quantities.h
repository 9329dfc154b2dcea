#pragma once

// The quantities riravu handles, and how a text of each is read and written.

#include <string>
#include <string_view>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/typedinput.h"
#include "platform/quorin_ustring.h"

namespace riravu {

enum class Quantity { kLength, kArea, kVolume, kAngle, kScale };

// The settings one side of a command reads or writes with.
struct Settings {
  CLengthFormatter length;  // lengths, areas and volumes
  CAngleFormatter angle;
  // How the typed readers read (the strict ones have no modes).
  quorin::units::typedinput::ReadMode mode = quorin::units::typedinput::ReadMode::kCompatible;
  bool marker = true;          // a rounded text keeps its "~ "
  bool architectural = false;  // scales as 1/4" = 1'-0" where there is such a text
};

// What a reader made of a text: `value` is meaningful only when `ok`, and is
// then finite. `reason`, when not empty, says why a text was refused. A
// reader that can tell where the text went wrong sets `position` to that
// place, a UTF-16 index into the text, and [position, position + length) to
// the part it could not read (empty where something was missing); -1 when
// it cannot tell. `caution`, when not empty, is a doubt about a text that
// was read all the same ("12 inches or more after feet").
struct Reading {
  bool ok = false;
  double value = 0.0;
  std::string_view reason;
  int position = -1;
  int length = 0;
  std::string_view caution;
};

using TextReader = Reading (*)(Settings const& settings, quorin::utils::quorin_ustring const& text);
using TextWriter = quorin::utils::quorin_ustring (*)(Settings const& settings, double value);

struct QuantityText {
  std::string_view noun;  // with its article, for messages: "a length"
  TextReader typed;       // the notations people type: "5 ft 6 in", "6-1/2\"", "2 sq ft"
  TextReader strict;      // only the library's own parser of the kind (--strict)
  TextWriter write;
  bool read_labels;   // reading looks up the localized unit labels
  bool write_labels;  // writing does
};

// The readers and writer of `quantity`'s text. Every command reads and writes
// through this one table.
QuantityText const& TextOf(Quantity quantity);

// Reads a number in the internal unit as a C program writes it: optional
// blanks around it, an optional sign, digits with '.' as the decimal point,
// an optional exponent ("66.5", "-1e3", " +2 "). A text that is not all one
// number, or whose value is not finite ("nan", "inf", "1e999"), is refused;
// a number below the double range reads as the nearest double, a zero of its
// sign ("1e-400" is 0).
Reading ReadNumber(std::string_view text);

// Appends the shortest digits that read back to `value`, laid out as
// ECMAScript's Number::toString lays them out: plain notation for magnitudes
// from 1e-6 to below 1e21 ("100000", "0.0001", "66.5"), exponent form
// outside ("1.5e-7", "1e+21"). Unlike there, -0 is written "-0".
void AppendNumber(std::string& out, double value);

// Appends `text` as UTF-8; an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, quorin::utils::quorin_ustring const& text);

}  // namespace riravu
