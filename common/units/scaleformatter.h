#pragma once

// ScaleFormatter: drawing scales, the ratio of a length on the drawing to the
// length it stands for (1:100 is 0.01; 0 is no scale), as ratio text with 1
// on one side, and scale text read back.

#include "common/units/riravudezaz_export.h"
#include "platform/quorin_ustring.h"

class RIRAVUDEZAZ_API ScaleFormatter {
 public:
  // Parse()
  //
  // Reads a scale; 0 for every text that is no scale. After one leading "~"
  // is dropped (a blank after it stays), the text is one of:
  // - a percentage: a number, then '%'; the scale is the number / 100;
  // - a bare number, which is the scale itself; a number here is digits, '.'
  //   and ',' only, and counts with the number TextToDouble reads at its
  //   start ("1.5.5" -> 1.5; with '.' as the separator "1,5" -> 1);
  // - two sides split at one ':', '/' or '=' (a separator at the very end
  //   ends the text, so "1:2:" is "1:2"), trimmed of blanks, both plain
  //   numbers or both lengths that end with one of the unit texts "cm",
  //   "mm", "m", "\"", "'", "yd" (case-sensitive; the units may differ),
  //   each read by a default CLengthFormatter into inches; the scale is
  //   left / right.
  //   "1:100", "1/100", "1=100", "1 : 100" -> 0.01    "2.5:1" -> 2.5
  //   "~ 1:3.33" -> 1 / 3.33     "100" -> 100         "0.01" -> 0.01
  //   "50%", "~50%" -> 0.5       "1 cm = 1 m" -> 0.009999999999999998
  //   "1\" = 8'" -> 0.010416666666666666   "1'6\" = 1'" -> 1.5
  // With ',' as the system decimal separator "2,5:1" -> 2.5.
  //
  // 0 for: any '-' ("1:-5", "-1"); an empty text; more than two sides
  // ("1/4\" = 1'", "1::100"); a separator with nothing before it (":100") or
  // after it ("100:"); a zero right side ("1:0"); a unit on one side only
  // ("1 cm = 1"), or one that is no unit text here ("1 in = 1 ft",
  // "1 CM = 1 M"); other characters in a number ("~ 50%", "abc"); a side the
  // length parser rejects ("1,5:1" with '.' as separator, "1 2:1"). Any text
  // is read safely; a result beyond the double range (a number of more than
  // 308 digits, an overflowing quotient) is no scale either, so Parse returns
  // 0 or a finite positive scale. Never throws; allocates nothing for texts
  // of up to 31 units.
  static double Parse(quorin::utils::quorin_ustring const& text);

  // Format()
  //
  // Writes `scale` as "1:n" when it is at most 1 and as "n:1" above 1, n at
  // most two decimals with trailing zeros dropped, every '.' as the system
  // decimal separator, and "~ " in front when eight decimals of n would show
  // more (printf rounding at both):
  //   0.01 -> "1:100"    0.125 -> "1:8"          1.0 -> "1:1"
  //   2.5 -> "2.5:1"     1/96 -> "1:96"          0.3 -> "~ 1:3.33"
  //   0.999 -> "~ 1:1"   123456.789 -> "~ 123456.79:1"
  // With ',' as the system decimal separator 2.5 -> "2,5:1".
  //
  // "0", the text of no scale, for 0, negative scales, NaN, infinities and
  // positive scales too small for a finite reciprocal (below about 5.6e-309);
  // every other text is read back by Parse to n as shown. Large n keep all
  // their digits: 1e300 -> the 301 digits of that double, then ":1". Never
  // throws; allocates nothing while n is below 1e22.
  static quorin::utils::quorin_ustring Format(double scale);
};
