#pragma once

// Typed input: readers for the lengths, areas, volumes, angles and scales
// people type into a dimension field, in the notations they were taught or
// that other programs print ("5 ft 6 in", "5' 6½\"", "6-1/2\"", "1 m 20 cm",
// "2 sq ft", "30°15'30\"", "1/4\" = 1'-0\"").
//
// Each reader first asks the library's own parser of that kind
// (CLengthFormatter::Parse, ParseArea, ParseVolume, CAngleFormatter::Parse,
// ScaleFormatter::Parse) and returns its value, bit for bit, whenever that
// parser accepts the text; only a text it rejects is read with the wider
// grammar below. Where the grammar and the parser both accept a text they
// agree, so the order changes no answer (save the lone numbers that
// ScaleFormatter::Parse reads only in part, see ReadScale). That is the
// compatible mode; the field mode (ReadMode) refuses the parsers' readings
// of half-typed texts and reads two notations otherwise. Texts are shown as
// C string literals: \" is the inch mark, ' the foot mark.
//
// Common to all the readers:
//  - Blanks are U+0020, the tab, U+00A0, U+2007, U+2009, U+200A and U+202F.
//    Blanks around the whole text are ignored and never change a value read
//    (a half-typed text the parser reads, "/2\"", is refused with them);
//    inside it they separate as one blank does.
//  - A leading "~" (the approximation marker) is ignored; then a '-' (or a
//    dash U+2010-U+2013, or U+2212 MINUS SIGN) negates the whole value
//    ("-5' 6\"" is -66), and a '+' leaves it as it is ("+5 ft"). One sign
//    only: "--5'" and "+-5" are no texts of the grammar. A '±' (U+00B1) in
//    the sign's place stands only before a zero, a datum's elevation
//    ("±0.00", "±0'-0\"" are 0; lengths, areas and volumes); before any
//    other value it is "unexpected character" at the '±' ("±5").
//  - Numbers are ASCII digits with at most one decimal separator: the system
//    separator, and '.' as well where the system separator is ','. A ',' where
//    the system separator is '.' stays an error: "1,5" is "not the decimal
//    separator", and a ',' before a group of three digits ("1,500", "1,500
//    mm"), which may mean 1.5 or 1500, is kAmbiguousSeparator at the ','.
//  - Thousands groups, where they cannot be mistaken: a whole part of one to
//    three digits, then groups of exactly three digits, each after the same
//    separator, which is
//      - a blank (U+0020, U+00A0, U+2009 THIN SPACE or U+202F NARROW
//        NO-BREAK SPACE) when a unit follows the number (or its decimals),
//        or the number is the whole text after a sign or the marker:
//        "12 500 mm" (12500 mm), "12\u2009500.5 mm", "1 000" (1000), but
//        never before a fraction ("6 125/1000" stays 6 125/1000, "1 500
//        1/2\"" is refused) nor where a unit does not follow ("5' 6 500");
//      - the other separator, when the decimal separator follows the
//        groups: "12,500.5 mm" and "1,234,567.25 mm" where '.' is the
//        decimal separator, "12.500,5 mm" where ',' is ("1.500" there
//        stays 1.5, as '.' is a separator too).
//  - An exponent follows a number's digits directly, in every reader: 'e' or
//    'E', an optional sign, digits ("2.5E+02 mm", "1.5e-7", "1e+21", as
//    spreadsheets and the tool write numbers); the number is correctly
//    rounded, and one beyond the double range is out of range in both modes.
//    An 'e' not followed so is a unit text ("5 e" is unknown unit "e"), save
//    an 'e' or "e+" that ends the text, a number still being typed
//    (kIncomplete in the field mode). A number with an exponent takes no
//    fraction ("1e3/4 mm" is refused), and a station's rest none.
//  - A quantity is a number; a whole number and a fraction, joined by
//    blanks, by a dash or by nothing before a vulgar fraction ("6 1/2",
//    "6-1/2", "6½", "6 1⁄2" with U+2044); or a fraction alone ("3/4", "¾").
//    Fractions are digits, '/' (or U+2044, U+2215), digits, or one of the
//    vulgar fractions U+00BC-U+00BE, U+2150-U+215E. A decimal takes no
//    fraction.
//  - Unit words are compared ignoring ASCII letter case and must end at a
//    letter boundary ("5ft6in" is read, "5 fta" is an unknown unit "fta").
//    A '.' after a word, before no digit, is an abbreviation's point:
//    "5 ft. 6 in." is 66, while "5 ft.6 in" is 5 feet and 0.6 inches.
//  - A digit is an ASCII digit or a vulgar fraction.
//  - No other arithmetic than the '+' and '-' of lengths; no parentheses.
//  - Number words for small counts stand for a quantity before a unit word
//    or mark (lengths only, see ReadLength): "nine inches", "half an inch".
//
// Work is linear in the text; the readers never read outside it, never
// throw, and allocate nothing for texts of up to 31 units (numbers of more
// than 120 digits aside). They look the localized unit labels up on every
// call, as the area and volume parsers do.

#include "common/units/lengthformatter.h"
#include "common/units/lengthnotations.h"
#include "common/units/riravudezaz_export.h"
#include "common/units/unitconversion.h"
#include "platform/quorin_ustring.h"

namespace quorin::units::typedinput {

// Why a reader refused a text. The values are stable: they are never
// renumbered or reused, and new ones are only added at the end, so a caller
// may store them or map them to its own translated messages.
enum class ReadCode : int {
  kOk = 0,                        // ""
  kNumberExpected = 1,            // "number expected"
  kUnknownUnit = 2,               // "unknown unit"
  kFractionWithoutNumerator = 3,  // "fraction without a whole or numerator"
  kDenominatorExpected = 4,       // "denominator expected"
  kZeroDenominator = 5,           // "zero denominator"
  kNumberWithoutUnit = 6,         // "number without a unit"
  kNotDecimalSeparator = 7,       // "not the decimal separator"
  kOnlyPlusJoins = 8,             // "only '+' joins terms" (no longer given: a '-' subtracts)
  kUnexpectedCharacter = 9,       // "unexpected character"
  kOutOfRange = 10,               // "out of range"
  kNotAreaUnit = 11,              // "not an area unit"
  kNotVolumeUnit = 12,            // "not a volume unit"
  kOutOfOrder = 13,               // "out of order" (angle terms)
  kNegativeScale = 14,            // "negative scale"
  kMoreThanTwoSides = 15,         // "more than two sides"
  kUnitOnOneSideOnly = 16,        // "unit on one side only"
  kZeroScale = 17,                // "zero scale"
  kIncomplete = 18,               // "incomplete" (ReadMode::kField only)
  // 19 to 21 are taken by the frontend's own codes (frontend/quantities.h).
  kAmbiguousSeparator = 22,  // "',' may group thousands or mark decimals": "1,500" ('.' system)
};

// A doubt about a text that was read all the same, so that a field can warn
// and still take the value. Stable as ReadCode is.
enum class ReadCaution : int {
  kNone = 0,
  kInchesOverFoot = 1,     // 12 inches or more after feet: "5' 13""
  kMinutesOverDegree = 2,  // 60 minutes or seconds or more in an angle: "30°75'"
  kDoubledFootMark = 3,    // two apostrophes read as feet, as Parse reads them: "12''"
  kNoDigit = 4,            // a text without a digit read as Parse reads it: """, "-"
  kTermsOutOfOrder = 5,    // "terms out of order": "3\" 2'", "1' 3' 4\"" (compatible mode)
};
// ReadLength gives kInchesOverFoot (inch terms after a foot term adding up
// to 12 or more before the next '+' or '-'), kDoubledFootMark and kNoDigit;
// ReadAngle kMinutesOverDegree (a minutes or seconds term of 60 or more
// after a larger term: "30°75'", not "90'" alone); every reader kNoDigit.
// The field mode refuses the texts kDoubledFootMark and kNoDigit are given
// to, or reads them otherwise ("12''" is 12 there). ReadLength (and the
// sides of ReadScale) give kTermsOutOfOrder in the compatible mode to a
// length whose terms, without a '+' or '-' between them, go from a unit to
// one no smaller: inches before feet ("3\" 2'" reads 27, as "3\" + 2'"),
// two foot terms ("1' 3' 4\"" 52), a second whole length run on
// ("2'3\"2'3\"" 54), "5 in 6 ft" (77), "20 cm 1 m"; Parse's own readings
// of such texts keep their value ("1'2'" 36, "1' 2yd" 84). The field mode
// refuses them: kOutOfOrder at the term ("3\" 2'" at 3, the "2'").

// How much a reader accepts.
//  - kCompatible: every text the library's own parser of the kind accepts,
//    with its value bit for bit, and the wider grammar described below.
//  - kField: what a dimension field should take from a person typing. Every
//    text it accepts holds a digit, and reads as in kCompatible, save:
//      - two apostrophes are the inch mark: "12''" is 12, "5' 6''" is 66
//        (ReadLength and the sides of ReadScale; Parse reads "12''" as 12
//        feet);
//      - an angle that is a lone fraction is a roofer's pitch, rise/run:
//        "4/12" is atan2(4, 12), as "4:12" and "4 in 12" are; with a mark it
//        stays degrees ("1/2°" is half a degree).
//    It refuses what kCompatible reads as 0 or as the part before a gap: a
//    text without a digit and a text with a number missing. A number
//    missing at the end is kIncomplete, with position at the end of the
//    text and length 0: "", "  ", "~", "-", "+", "3/", "6 1/", "5' -",
//    "1'-", "5 ft +", "5 ft," (where ',' is the decimal separator a comma
//    never joins, and "5 ft," is kNumberExpected at the comma), "2 sq" (the
//    unit missing), a sign with nothing after it in a scale, and a bare
//    number before a '+' or dash that ends the text ("5 +", "5-"). A number
//    missing before more text, or a text without a digit, is
//    kNumberExpected where the number should be: "'", "\"", ".", "mm" at
//    0, "/2\"" at 0, "3/\"" at 2, "6 1/\"" at 4, "--5'" at 1 (a doubled
//    sign). Every other failure keeps its code.
//    It refuses terms out of order (kOutOfOrder, see kTermsOutOfOrder
//    above) and a slope whose run is not forward (see ReadAngle).
//    It hands out no NaN and no infinity: a text whose value is beyond the
//    double range is "out of range" (kOutOfRange, the whole text without
//    the blanks around it), where kCompatible gives what the library's
//    parser gives ("1" and 400 nines reads as +inf there, "1 9.../9...\""
//    as NaN).
// Every reader defaults to kField, the mode a person's typing wants; pass
// kCompatible by name for the superset of the library's parsers.
enum class ReadMode : int { kCompatible = 0, kField = 1 };

// What a reader made of a text.
//  - ok: the whole text was read; `value` holds it in internal units, and
//    `caution` tells whether it has a doubt about it.
//  - On failure `value` is 0.0, `code` says why and `reason` is its fixed
//    English text (the comment of each ReadCode). [position, position +
//    length) is the offending text in UTF-16 units of the caller's text: the
//    first unit (word, number, character) the reader could not read, or an
//    empty span at the place where something was missing (position is then
//    at most the text's length). `column` is position + 1 counted in code
//    points (a surrogate pair is one), the column a person sees.
//    Describe() adds the offending text to the reason.
//  - On success position, length and column are 0, code is kOk and reason
//    is "".
struct Reading {
  bool ok = false;
  double value = 0.0;
  int position = 0;
  int length = 0;
  char const* reason = "";
  ReadCode code = ReadCode::kOk;
  int column = 0;
  ReadCaution caution = ReadCaution::kNone;
};

// The fixed English text of a code ("unknown unit"), "" for kOk; of a
// caution ("12 inches or more after feet"), "" for kNone. A value outside
// the enumeration gives "".
RIRAVUDEZAZ_API char const* ReasonText(ReadCode code) noexcept;
RIRAVUDEZAZ_API char const* CautionText(ReadCaution caution) noexcept;

// ReadLength()
//
// Reads one typed length into inches. A length is one or more terms, each a
// quantity with an optional unit, summed left to right; terms follow each
// other directly or after blanks, after a ',' or the word "and" when a unit
// ends the term before ("5 ft, 6 in"; never where ',' is the decimal
// separator), or are joined by '+' or '-'. After a foot term a '-' (blanks
// around it allowed) is the architectural dash and joins the next term, as
// in CLengthFormatter::Parse; after a term in any other unit it subtracts
// the terms up to the next '+' or '-' ("10' 6\" - 1' 2\"" is 112).
//
//   form                          examples                          inches
//   bare quantity, alone          "12", "6 1/2", "6-1/2", "1.20"    in the format's unit (*)
//   quantity and unit             "5 ft", "6\"", "1′", "5’", "3 yd" 60, 6, 12, 60, 108
//   terms one after another       "5 ft 6 in", "5ft 6in", "1′ 1″"   66, 66, 13
//                                 "5 feet 6 inches", "1 m 20 cm"    66, 47.24409448818898
//   bare quantity after a foot    "5 foot 6", "2'6-1/2\"", "5' 6½"  66, 30.5, 66.5  (**)
//   vulgar fractions, U+2044      "1′11⅜″", "6 1⁄2\""               23.375, 6.5
//   architectural dash            "-6'4-1/2\"", "1-1/2 ft"          -76.5, 18
//                                 "10' - 3\"", "5'-6\""             123, 66
//   terms joined by '+'           "1' 2\" + 1/4\"", "6\" + 3/4\""   14.25, 6.75
//   subtraction after inch/metric "5' 6\" - 2\"", "1 m - 5 cm"      64, 37.40157480314961
//   joined by ',' or "and"        "5 feet, 6 inches", "5 ft, 6 in", 66, 66
//                                 "5 feet and 6 inches"             66
//   km, dm, miles                 "1 km", "6 dm", "5 mi", "2 miles" 1e6/25.4, 6 * 100/25.4,
//                                                                   316800, 126720
//   look-alike marks              "5ʹ 6ʺ", "5´ 6´´", "5‘ 6“"        66, 66, 66
//   marker and sign               "~ -5' 6 1/2\"", "-2FT 6IN"       -66.5, -30
//                                 "+3", "+3\"", "+5 ft"              3, 3, 60
//   engineering feet and inches   "5' 6.50\"", "-12' 0.25\"",        66.5, -144.25,
//                                 "5'-6.50\"" (FormatEngineering)   66.5
//   exponents                     "1.6891E+03 mm", "6.65E+01\"",    66.5, 66.5,
//                                 "1e3", "2.5e-1 ft"                1000 (*), 3
//   US survey feet                "1000.00 ft (US)", "3 usft",      12000.024000048, 3 * k,
//                                 "3 US ft", "3 survey feet"        3 * k, 3 * k
//                                 (k = lengthnotations::kInchesPerSurveyFoot)
//   stations, where told so       "12+34.56", "Sta 12+34.56"        see LengthReadOptions
//   compound adjectives           "5/8-inch", "10-foot",            0.625, 120,
//                                 "1 1/2-inch", "300-millimetre",   1.5, 300/25.4,
//                                 "2-ft", "10-foot 6-inch"          24, 126
//   plurals, trade abbreviations  "6 ins", "3 yds", "2 mtrs",       6, 108, 2 * 1000/25.4,
//                                 "5 cms", "5 mms", "5 kms"         5 * 10/25.4, ...
//   linear feet                   "12 LF", "12 lf", "12 lin. ft",   144, 144, 144,
//                                 "12 linear feet"                  144
//   thousands groups              "12 500 mm", "12\u2009500 mm",    12500/25.4, the same,
//                                 "12,500.5 mm", "1 000"            12500.5/25.4, 1000 (*)
//   micrometres                   "5 µm", "5 μm", "5 um",           5 * 0.001/25.4 each
//                                 "5 microns"
//   chains, links, rods           "2 chains", "1 ch", "50 links",   1584, 792, 396,
//                                 "1 rod", "1 chain 10 links"       198, 871.2
//   nautical miles                "1 nmi", "1 NM",                  1852000/25.4, the same,
//                                 "2 nautical miles"                2 * 1852000/25.4
//   plus-minus zero               "±0.00", "±0'-0\""                0, 0
//   number words                  "nine inches", "Twelve Feet",     9, 144,
//                                 "a quarter inch", "half an inch", 0.25, 0.5,
//                                 "two and a half feet",            30,
//                                 "three quarters of an inch",      0.75,
//                                 "five feet and six inches"        66
//
//   (*)  kLengthFormatDecimal: `unit`; kLengthFormatDecimalFeet: feet; any
//        other format value: inches, as Parse reads it.
//   (**) Read as Parse reads the number after a foot mark: inches, or the
//        format's unit as in (*). It must end the length or stand before '+'
//        or '-'.
//
// Units: inch marks "\"", U+2033 "″", U+201D "”", U+201C "“", U+02BA "ʺ";
// foot marks "'", U+2032 "′", U+2019 "’", U+2018 "‘", U+02B9 "ʹ", U+00B4
// "´". Exponents and thousands groups are as above ("1.5E-07", "2e3").
// Two foot marks alike are an inch mark ("6´´", "6‘‘", "6′′"), save two
// apostrophes, which only the field mode reads so (above). The words in,
// inch, inches, ft, foot, feet, yd, yds, yard, yards, mm, cm, dm, m, km,
// millimeter(s), centimeter(s), decimeter(s), meter(s), kilometer(s) (also
// spelt -metre(s)), mi, mile, miles (63360 inches); the US survey foot
// (1200/3937 m, lengthnotations::kInchesPerSurveyFoot inches) as usft, a
// foot word followed by "(US)" ("ft (US)", "feet(us)"), or "US", "survey"
// or "US survey" before a foot word ("US ft", "survey feet"); and the six localized
// length labels (GetInchesString() to GetYardsString()) when they are one
// word. The words of cut lists, construction documents and survey data as well:
// ins, fts, mms, cms, mtr, mtrs, kms; micrometres as µm (U+00B5 MICRO SIGN
// or U+03BC GREEK SMALL LETTER MU), um, micrometer(s), micrometre(s),
// micron(s); chains (66 ft) as ch, chain(s); links (0.66 ft) as link(s);
// rods (16.5 ft) as rod(s); nautical miles (1852 m) as nmi, "NM" in
// capitals only ("nm" would be a nanometre: unknown unit), or "nautical"
// before mi, mile or miles; linear feet as LF (any case; not "L.F."), or
// "lin", "lin." or "linear" before a foot word, which are no unit of an
// area or a volume ("2 LF" is no area).
//
// A compound adjective joins a quantity to its unit word with a hyphen
// ('-', U+2010 or U+2011) and no blank: "10-foot", "5/8-inch", "1 1/2-inch";
// a word there that is no unit is an unknown unit ("5-fx").
//
// Number words stand for the quantity of a term with a unit (letter case
// ignored): a count one to twelve; a count "and a half" or "and a quarter"
// ("two and a half feet"; "and one half" too); "half", "quarter", "a half",
// "a quarter" and counts of halves or quarters ("three quarters"), each
// with "a", "an" or "of a(n)" before the unit allowed ("half an inch", "a
// quarter of an inch"). A number word without a unit is "number without a
// unit" ("nine"); larger counts are no number words ("thirteen inches").
//
// Terms go from larger units to smaller ones. Without a '+' or '-' between
// them (a blank, nothing, ',', "and" or the architectural dash), a term's
// unit no smaller than the one before ("3\" 2'", "1' 3' 4\"", "2'3\"2'3\"",
// "5 in 6 ft", "20 cm 1 m", "1' 2yd") is out of order: kOutOfOrder at that
// term in the field mode, read with kTermsOutOfOrder in the compatible one
// (see ReadCaution). A bare number after feet is no term of a unit here.
// Joined by '+' or '-' any order reads: "3\" + 2'" is 27. Which meaning wins when a word is more
// than one: first the unit texts Parse reads ("cm", "mm", "m", "yd"), so that a text reads the same
// with or without blanks around it; then the labels, in the order ParseArea
// tries them; then the English words. With "m" as the millimetre label,
// "2 m" and "\t2 m" are both 2 metres, and "2 pi" with "pi" as the foot
// label is 2 feet.
//
// Stays rejected:
//   "5 6\"", "1 m 20"   a bare number that is not alone and not after a foot
//                       term: which unit was meant is a guess
//   "6 - 1\""           a '-' subtracts only after a unit
//   "1,5 m" ('.' system) see above; a ',' joins only after a unit
//   "1,500" ('.' system) kAmbiguousSeparator: 1.5 or 1500?
//   "3\" 2'" (field mode) kOutOfOrder, see above
//   "±5"                a '±' before anything but a zero
//   "1 nm"              unknown unit (the nautical mile is "NM" or "nmi")
//   "1e3/4 mm"          a number with an exponent takes no fraction
//   "5 fx"              unknown unit "fx" at 2
//   "1' ⁄2\"", "3/0\""  fraction without a numerator; zero denominator
//   "1' + 6"            '+' ends the foot term: the 6 has no unit
//
// Texts Parse accepts keep its reading in the compatible mode, odd ones
// included: "6''" is 72 (a second foot mark), "/2\"" and "3/" are 0, "6 1/"
// is 6, "--5'" is 60.
//
// ReadLength(text, format, unit) reads as Parse(text, inches, format, unit)
// does; ReadLength(text, settings) as Parse(text, inches) of that formatter.
// A format or unit outside its enumeration is taken as Parse takes it.
// A length beyond the double range is "out of range" (unless Parse accepts
// it, which may give an infinity).
RIRAVUDEZAZ_API Reading ReadLength(quorin::utils::quorin_ustring const& text, ELengthFormat format,
                                   ELengthUnit unit, ReadMode mode = ReadMode::kField);
RIRAVUDEZAZ_API Reading ReadLength(quorin::utils::quorin_ustring const& text,
                                   CLengthFormatter const& settings,
                                   ReadMode mode = ReadMode::kField);

// LengthReadOptions, and ReadLength() with them
//
// What a length reader takes beyond its format and unit. The default reads
// as the forms above do, which are these with LengthReadOptions().
//  - stations: whether a text of whole stations, '+' and the rest ("12+34.56",
//    "1+234.567", "-0+50.00", "~ 12+35", the '+' without blanks around it,
//    no unit) is a station (lengthnotations::FormatStation writes them). Off,
//    such a text stays what it is without the option (a sum of terms, and
//    "12+34.56" is refused as a number without a unit); other texts read as
//    before either way.
//  - station_length: the station of such texts, and of every text that
//    says "Sta" (also "STA", "sta", "Sta."), which is a station whatever
//    `stations` says: "Sta 12+34.56" is 1234.56 ft with the default.
// A station's text: an optional "~", one sign (before or after "Sta"),
// digits, '+', a number (no fraction, no exponent) below one station, all
// in the station's unit (feet, survey feet or metres); the sign negates the
// whole chainage ("-0+50.00" is -50 ft, "-1+50" -150 ft). With the default
// 100 ft stations:
//   "12+34.56"     -> 14814.72 (1234.56 ft)    "Sta 12+34.56" -> the same
//   "-0+50.00"     -> -600.0                   "12+00"        -> 14400.0
//   "12+134.56"    -> out of range at the rest (kOutOfRange "134.56")
// and with StationLength::kMeters1000, "1+234.567" -> 48605.0 (1234.567 m).
// The field mode refuses a station still being typed as kIncomplete at the
// end: "12+", "Sta 12+", "Sta 12", "Sta"; the compatible mode gives
// kNumberExpected there. Whole stations beyond the double range are out of
// range in both modes.
struct LengthReadOptions {
  bool stations = false;
  lengthnotations::StationLength station_length = lengthnotations::StationLength::kFeet100;
};
RIRAVUDEZAZ_API Reading ReadLength(quorin::utils::quorin_ustring const& text, ELengthFormat format,
                                   ELengthUnit unit, ReadMode mode,
                                   LengthReadOptions const& options);
RIRAVUDEZAZ_API Reading ReadLength(quorin::utils::quorin_ustring const& text,
                                   CLengthFormatter const& settings, ReadMode mode,
                                   LengthReadOptions const& options);

// ReadArea(), ReadVolume()
//
// Read one quantity with an optional unit into square or cubic inches.
//
//   form                                examples                     value
//   bare quantity                       "100", "1 1/2"               in the unit ParseArea gives a
//                                                                    number without a label
//   unit with exponent ² or ^2 or 2     "2 ft²", "2ft²", "2 ft^2",   288
//                                       "2 ft2", "2 ft"
//   "sq", "sq.", "square" before it     "2 sq ft", "2 square feet",  288
//                                       "2 sqft", "2 sq. ft"
//   volumes: ³, ^3, 3, "cu", "cubic"    "3 cu ft", "0.5 m3", "1 ft³" 5184, 30511.872047366146, 1728
//   litres and gallons, no exponent     "1.5 L", "2 gallons", "2 gal" 91.53561614209843, 462, 462
//   estimators' units                   "2 SF", "2 sf", "2 sq. ft.",  288
//                                       "2 ft2", "3 SY"               288, 3888
//                                       "3 CF", "1 cu. ft.", "1 ft3"  5184, 1728, 1728
//                                       "3 CY", "3 cu yd", "3 yd³"    139968
//   acres, hectares, square miles       "2 acres", "1.5 ha",          2 * 6272640,
//                                                                     1.5 * 1e10/645.16
//                                       "2 sq mi"                     2 * 4014489600
//   exponents                           "2.5E+02", "1e3 sq ft",       250 (*), 144000,
//                                       "1.5E+01 L"                   15 litres
//   thousands groups                    "1 500 sq ft", "1,250.5 sq ft" 216000, 180072
//   the new length units, squared       "2 sq chains", "5 µm²"        2 * 792², 5 * (0.001/25.4)²
//   plus-minus zero                     "±0"                          0
//   (*) in the unit of a bare quantity, square inches with the defaults
//
// The length units are the words and localized labels of ReadLength (not
// the marks), km, dm and mi included; litres are l, liter(s), litre(s) and
// the localized label, gallons gal, gallon(s) and the label (US gallons),
// and ml, milliliter(s), millilitre(s) are cubic centimetres. One-word
// units: SF (square feet), SY (square yards), acre(s) (43560 ft²), ha,
// hectare(s) (10^4 m²), CF (cubic feet), CY (cubic yards). Here the labels
// are tried before the English words, as ParseArea tries them.
// Stays rejected: an area unit in a volume and the other way round ("2 ft³"
// as an area, "2 L" as an area: "not an area unit"), an exponent after
// "sq" or "cu" ("2 sq ft²"), a sum of areas, linear feet ("2 LF"), "1,250
// sq ft" where '.' is the separator (kAmbiguousSeparator).
// `settings` gives the unit of a bare quantity, as for ParseArea and
// ParseVolume: decimal feet square (cubic) feet, decimal area_unit()
// (volume_unit()), otherwise square (cubic) inches.
RIRAVUDEZAZ_API Reading ReadArea(quorin::utils::quorin_ustring const& text,
                                 CLengthFormatter const& settings,
                                 ReadMode mode = ReadMode::kField);
RIRAVUDEZAZ_API Reading ReadVolume(quorin::utils::quorin_ustring const& text,
                                   CLengthFormatter const& settings,
                                   ReadMode mode = ReadMode::kField);

// ReadAngle()
//
// Reads one typed angle into radians, with 0.0174532925199433 radians per
// degree as CAngleFormatter::Parse reads degrees.
//
//   form                            examples                        degrees
//   bare number                     "45", "22.5"                    45, 22.5
//   degrees                         "30°", "30º", "45 deg",         30, 30, 45, 45
//                                   "45 degrees"
//   degrees, minutes, seconds       "30°15'30\"", "30° 15′ 30″",    30.258333...
//                                   "30°15'30''", "15'"             0.25
//                                   "-0°30'00.5\"", "45°00'"        -0.500138..., 45
//   slope rise:run                  "4:12", "4 : 12", "-1:2"        atan2(rise, run), as ParseSlope
//                                   "4 in 12", "1:12"               atan2(4, 12), atan2(1, 12)
//   pitch (field mode only)         "4/12", "6.5/12", "¾"           atan2(rise, run); a lone
//                                                                   vulgar fraction as its
//                                                                   slash form ("¾" as "3/4")
//   grade                           "8%", "-8 %", "8.33%"           atan(grade / 100)
//   radians, alone                  "1.5 rad", "-0.5 radians"       the number itself
//   grads, alone                    "50g", "50.0000 gon",           45 (grads times 0.9, as
//                                   "50 grad", "-50 grads"          radians pi / 200 each)
//   surveyor's bearing              "N 45°30'00\" E", "S 12°15' W",  the direction, counter-
//                                   "N45-30-00E", "n 45.5 w"        clockwise from east: 44.5,
//                                                                   257.75, 44.5, 135.5
//   the axes (compatible mode)      "N", "E", "S", "W"              90, 0, 270, 180
//   azimuth, marked                 "Az 135°", "az 90°00'",         the direction: 315, 0,
//                                   "Azimuth -45"                   135
//   exponents                       "1e1", "1.5E+01°", "1.5e-7 rad" 10, 15, 1.5e-7 radians
//                                   "N45E", "S45E"                  bearings: 45, 315 (the E
//                                                                   after digits is the letter)
//
// Degrees are marked "°", "º", deg, degree(s); minutes "'", "′", "’", min(s),
// minute(s); seconds "\"", "″", "”", two minute marks, sec(s), second(s). Terms come in the order
// degrees, minutes, seconds, each at most once ("out of order" otherwise); each carries its mark
// unless the text is one bare number. A slope's numbers and a grade are plain numbers with an
// optional sign. In the field mode a slope's or pitch's run must be forward:
// a zero or negative run is "out of range" at the run ("4/0", "4/-12",
// "0:0", "4:-12", "4 in 0"), save the verticals FormatPitch writes, a rise
// of 12 or 1 over 0 ("12/0", "1:0"); the compatible mode keeps what
// CAngleFormatter::Parse reads ("4:0" a right angle, "4:-12" atan2(4, -12)). Radians beyond the
// double range are "out of range", and so is a slope, pitch or grade whose rise, run or grade is
// (ReadAngle of 400 nines and "%"), except where CAngleFormatter::Parse reads the text in the
// compatible mode (400 nines, ":12" keeps its right angle there). In the
// compatible mode "4/12" is a third of a degree, as the grammar reads a
// fraction.
//
// Grads are marked g, gon, grad(s), gradian(s) and stand alone, as radians
// do ("30° 5g" is out of order).
//
// A bearing is 'N' or 'S', the angle, 'E' or 'W' (letters in either case,
// blanks around the angle optional): the angle as degrees, minutes and
// seconds are read above, or dash-joined "45-30-00", "45-30"; 0 to 90
// degrees ("out of range" otherwise, at the angle), without a sign. It is
// the direction of angles::DirectionFromBearing (anglenotations.h), from 0
// to below 360 degrees' worth: "N 45° E" reads as "45" does, bit for bit;
// "N 0° E" and "N 0° W" are both north, "S 90° E" is east (0). A letter
// alone is its axis in the compatible mode (with kNoDigit); the field
// mode refuses it, and a bearing without its second letter ("N 45°",
// "N 45° ", "N"), as kIncomplete at the end; the compatible mode says
// kUnknownUnit with an empty span at the end for the missing letter.
//
// An azimuth is degrees clockwise from north, any value (normalized). "Az"
// or "azimuth" (either case) in front of an angle, after the marker and
// before its sign, makes it one: the angle (degrees, minutes and seconds,
// radians or grads, as above) is read as the direction of
// angles::DirectionFromAzimuth, "Az 135°" as 315 degrees' worth of
// radians. "Az" alone is kIncomplete in the field mode, "number expected"
// in the compatible one.
RIRAVUDEZAZ_API Reading ReadAngle(quorin::utils::quorin_ustring const& text,
                                  ReadMode mode = ReadMode::kField);

// What an angle that says nothing of its reference means.
//  - kCounterClockwise: the angle itself, counter-clockwise from east, as
//    ReadAngle(text, mode) reads it (the default).
//  - kAzimuth: an azimuth, clockwise from north, read as the direction:
//    "135°00'00\"" (what angles::FormatAzimuth writes) and "135" read as
//    "Az 135°" does. Only the angles in degrees, minutes and seconds,
//    radians or grads become directions; a slope, pitch or grade keeps its
//    slope angle, and a bearing or an "Az" text means what it says.
enum class AngleReference : int { kCounterClockwise = 0, kAzimuth = 1 };

// How ReadAngle takes an angle. The default reads as ReadAngle(text, mode).
struct AngleReadOptions {
  AngleReference reference = AngleReference::kCounterClockwise;
};

// ReadAngle(text, mode, options)
//
// ReadAngle(text, mode), with an angle without a reference taken as
// `options` says:
//   ReadAngle("135°00'00\"", kField, {AngleReference::kAzimuth}) -> 5.497787143782138 (315°)
//   ReadAngle("0", kField, {AngleReference::kAzimuth})           -> 1.570796326794897 (north)
//   ReadAngle("4:12", kField, {AngleReference::kAzimuth})        -> atan2(4, 12), a slope
// In the compatible mode a text CAngleFormatter::Parse reads as degrees is
// the azimuth of those degrees. A reference outside the enumeration counts
// as kCounterClockwise. An infinity that the compatible mode keeps stays as
// it is.
RIRAVUDEZAZ_API Reading ReadAngle(quorin::utils::quorin_ustring const& text, ReadMode mode,
                                  AngleReadOptions const& options);

// ReadScale()
//
// Reads a drawing scale, the ratio of a drawing length to the length it
// stands for. A scale ScaleFormatter::Parse reads (a result other than 0),
// from the text or from the text without the blanks around it, is returned
// as it reads it: "1.5" where ',' is the separator stays 1, "1,5" where '.'
// is stays 1, as there. A lone number 0 ("0", what ScaleFormatter::Format
// writes for no scale) reads as 0; every other scale must be positive.
//
//   form                            examples                       scale
//   two lengths set equal           "1/4\" = 1'-0\"", "3/32\" = 1'" 1/48, 1/128
//                                   "1\" = 20'", "1 cm = 1 m"     1/240, 0.01
//   ratio of two numbers            "1:100", "1 = 100"            0.01
//   one number or fraction          "0.01", "1/48"                0.01, 1/48
//   percentage                      "50%", "12.5 %"               0.5, 0.125
//   exponents                       "1e-3", "1:1e3", "1.5e-7"     0.001, 0.001, 1.5e-7
//
// Sides are split at '=' or ':' and each is read as ReadLength reads a
// length with a default CLengthFormatter (a bare number is inches); both
// sides carry a unit or neither does ("unit on one side only"). The scale is
// left / right and must be positive and finite ("negative scale", "zero
// scale", "out of range"); more than two sides are rejected.
RIRAVUDEZAZ_API Reading ReadScale(quorin::utils::quorin_ustring const& text,
                                  ReadMode mode = ReadMode::kField);

// FormatArchitecturalScale()
//
// The architectural or engineering text of a common scale, or "" for any
// other scale (ScaleFormatter::Format writes every scale). A scale within a
// relative 1e-9 of one of these is written:
//   architectural, drawing inches = 1'-0":  1/32" (1/384), 1/16" (1/192),
//     3/32" (1/128), 1/8" (1/96), 3/16" (1/64), 1/4" (1/48), 3/8" (1/32),
//     1/2" (1/24), 3/4" (1/16), 1" (1/12), 1 1/2" (1/8), 3" (1/4), 6" (1/2)
//     FormatArchitecturalScale(1.0 / 48) -> "1/4\" = 1'-0\""
//   engineering, 1" = feet:  10' (1/120), 20' (1/240), 30' (1/360),
//     40' (1/480), 50' (1/600), 60' (1/720), 100' (1/1200)
//     FormatArchitecturalScale(1.0 / 240) -> "1\" = 20'"
// ReadScale reads every text written here back to the exact ratio of its two
// lengths. NaN, infinities, zero and negative scales give "". Allocates
// nothing.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatArchitecturalScale(double scale);

// Describe()
//
// The reason of a failed reading with the offending part of `text` in double
// quotes when there is one; "" for a successful reading:
//   Describe(ReadLength("5 fx", ...), "5 fx") -> "unknown unit \"fx\""
// The span is clamped to the text, so a reading of another text is safe.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring Describe(Reading const& reading,
                                                       quorin::utils::quorin_ustring const& text);

}  // namespace quorin::units::typedinput
