// riravu: lengths, areas, volumes, angles and drawing scales between numbers
// in the library's internal units and the text people read and type.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "frontend/messages.h"
#include "frontend/nearest.h"
#include "frontend/options.h"
#include "frontend/quantities.h"
#include "frontend/translations.h"
#include "platform/osutils.h"
#include "tools/riravu/records.h"

namespace {

using namespace riravu;

// One option as the command line gave it, passed to the core's Set once the
// command line is read.
struct GivenOption {
  OptionInfo const* info;
  std::string spelled;  // "--to-unit"
  std::string value;    // "" for a flag
};

// The options of one side of a command: what the command line gave, in the
// order it gave them.
struct Side {
  Kind kind = Kind::kLength;
  std::vector<GivenOption> given;
  // Where CLI11 puts an option's value; `given` has every one, in order.
  std::string flag_sink;
  std::string value_sink;
};

// "in|ft|mm|cm|m|yd", "N" or nothing: what the help shows after the name.
std::string ValueText(OptionInfo const& info) {
  if (info.type == OptionType::kCount) return "N";
  std::string names;
  for (std::string_view const choice : info.choices) {
    if (!names.empty()) names += '|';
    names += choice;
  }
  return names;
}

// Registers, as `prefix` + name ("--" or "--to-"), every option of the core's
// table that the side's kind takes when writing (or reading). Their values
// are checked by the core, after the command line is read. --no-marker keeps
// its name on convert, where only the output has a marker.
void AddCoreOptions(CLI::App& app, Kind kind, std::string const& prefix, bool writing, Side& side) {
  for (OptionInfo const& info : OptionTable()) {
    if (!Takes(info, kind, writing)) continue;
    const std::string name =
        (info.id == OptionId::kNoMarker ? std::string("--") : prefix) + std::string(info.name);
    const std::string help(OptionHelp(info, kind));
    if (info.type == OptionType::kFlag) {
      // A flag alone is "true"; --no-marker=false and the like reach the
      // core as they were typed.
      app.add_flag(name, side.flag_sink, help)
          ->each([&side, &info, name](std::string const& value) {
            side.given.push_back({&info, name, value});
          });
    } else {
      // Given twice, the last counts, as in every face; each value is
      // still checked.
      app.add_option(name, side.value_sink, help)
          ->each([&side, &info, name](std::string const& value) {
            side.given.push_back({&info, name, value});
          })
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
          ->option_text(ValueText(info));
    }
  }
}

// Accepts a whole number from `low` to `high`; otherwise says, for the
// message "--option must be <range>, not "x"", what the option takes.
CLI::Validator WholeNumber(long long low, long long high, std::string range) {
  // `range` is captured by copy because the validator is used long after this call has returned.
  return CLI::Validator(
      [low, high, range](std::string& text) {
        long long value = 0;
        const char* end = text.data() + text.size();
        // from_chars skips no leading blanks and takes no plus sign. Comparing `stop` with `end`
        // refuses trailing characters: "3x" yields 3 but stops at the x. An empty text, or a
        // number too large for long long, comes back as an error.
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error == std::errc() && stop == end && value >= low && value <= high) {
          return std::string();
        }
        return "must be " + range + ", not \"" + text + "\"";
      },
      "");
}

// The settings the options of `side` mean, by the core's rules; false with
// `message` set when an option's value is refused or the options together
// are.
bool ResolveSide(Side const& side, Settings& settings, std::string& message) {
  Options options(side.kind);
  for (GivenOption const& option : side.given) {
    if (Set(options, option.info->name, option.value, &message, option.spelled) != SetResult::kOk) {
      return false;
    }
  }
  return Resolve(options, settings, message);
}

struct OperationInfo {
  Operation operation;
  char const* name;
  char const* value_name;
  char const* help;
};

constexpr OperationInfo kOperations[] = {
    {Operation::kFormat, "format", "VALUE", "Numbers in the internal unit to text"},
    {Operation::kParse, "parse", "TEXT", "Text to numbers in the internal unit"},
    {Operation::kConvert, "convert", "TEXT", "Text to text in the --to- settings"},
    {Operation::kSum, "sum", "TEXT", "The total of the texts, in the --to- settings"},
};

// The tool's own part of a quantity: its command's help and examples. What
// it reads and writes, and with which options, is the core's.
struct QuantityInfo {
  Kind kind;
  char const* help;
  bool converts;            // has convert and sum commands
  char const* examples[4];  // of format, parse, convert, sum
};

constexpr QuantityInfo kQuantities[] = {
    {Kind::kLength,
     "Lengths, in inches",
     true,
     {"Examples:\n"
      "  riravu length format 66.5                                ->  5' 6 1/2\"\n"
      "  riravu length format --format decimal --unit mm --precision 1 12.5  ->  317.5 mm\n"
      "  riravu length format --no-marker 11.97                   ->  1'\n"
      "  riravu length format --format engineering 66.5           ->  5' 6.50\"\n"
      "  riravu length format --format station 148148.16          ->  123+45.68\n"
      "  seq 1 3 | riravu length format --format fractional       ->  1\"  2\"  3\"\n"
      "  riravu length format nan inf   (nan, a missing value, gives a blank line; inf is\n"
      "                                 refused: cannot write inf as a length)\n",
      "Examples:\n"
      "  riravu length parse \"5' 6 1/2\\\"\"                         ->  66.5\n"
      "  riravu length parse \"5 ft 6 in\"                          ->  66\n"
      "  riravu length parse \"6-1/2\\\"\"                            ->  6.5\n"
      "  riravu length parse --format decimal --unit mm 1689.1    ->  66.5\n"
      "  riravu length parse \"12''\"                               ->  12\n"
      "  riravu length parse \"Sta 12+34.56\"                       ->  14814.72\n"
      "  riravu length parse --mode compatible \"12''\"   (144, as feet, with a warning)\n"
      "  riravu length parse \"5 fx\"    (an error: unknown unit \"fx\" at 3; exit status 1)\n"
      "  riravu length parse --strict \"5 ft 6 in\"   (an error: not the library's own form)\n",
      "Examples:\n"
      "  riravu length convert --to-unit mm \"5 ft\"                  ->  1524.00 mm\n"
      "  riravu length convert --to-format decimal --to-unit mm --to-precision 1 \"5' 6 1/2\\\"\"\n"
      "                                                           ->  1689.1 mm\n"
      "  riravu length convert --to-format engineering --to-dash \"5 ft 6 in\"  ->  5'-6.00\"\n"
      "  riravu length convert --to-format station --to-station-length 1000m \"5 mi\"  ->  "
      "8+046.72\n"
      "  riravu length convert --csv --header --column 2 --to-format decimal --to-unit mm \\\n"
      "      < cutlist.csv       (field 2 of each line converted, the rest copied)\n",
      "Examples:\n"
      "  riravu length sum \"5' 6 1/2\\\"\" \"2' 11\\\"\"                 ->  8' 5 1/2\"\n"
      "  riravu length sum --to-unit mm 12 \"1 ft\"                 ->  609.60 mm\n"
      "  riravu length sum --csv --header --column 2 --quantity-column 3 < cutlist.csv\n"
      "                 (the total of field 2 of each line, times field 3)\n"}},
    {Kind::kArea,
     "Areas, in square inches",
     true,
     {"Examples:\n"
      "  riravu area format 288                                   ->  2 ft²\n"
      "  riravu area format --format decimal --area-unit m 10000  ->  6.45 m²\n",
      "Examples:\n"
      "  riravu area parse \"2 ft²\"                                ->  288\n"
      "  riravu area parse \"1.5 m2\"                               ->  2325.0046500093003\n"
      "  riravu area parse \"2 sq ft\"                              ->  288\n",
      "Examples:\n"
      "  riravu area convert --to-format decimal --to-area-unit m \"2 ft²\"  ->  0.19 m²\n",
      "Examples:\n"
      "  riravu area sum \"2 ft²\" \"72 sq in\"                       ->  2.5 ft²\n"}},
    {Kind::kVolume,
     "Volumes, in cubic inches",
     true,
     {"Examples:\n"
      "  riravu volume format 3456                                ->  2 ft³\n"
      "  riravu volume format --format decimal --volume-unit l 100  ->  1.64 L\n",
      "Examples:\n"
      "  riravu volume parse \"2 gal\"                              ->  462\n"
      "  riravu volume parse \"3 cu ft\"                            ->  5184\n",
      "Examples:\n"
      "  riravu volume convert --to-format decimal --to-volume-unit l \"1 ft3\"  ->  28.32 L\n",
      "Examples:\n"
      "  riravu volume sum --to-volume-unit l \"1 gal\" \"2 L\"       ->  5.79 L\n"}},
    {Kind::kAngle,
     "Angles, in radians; as degrees, dms, grads, radians, bearings, azimuths or slopes",
     false,
     {"Examples:\n"
      "  riravu angle format 0.7853981633974483                   ->  45.0\n"
      "  riravu angle format --precision 0 1                      ->  ~ 57\n"
      "  riravu angle format --format bearing 0.7853981633974483  ->  N 45°00'00\" E\n"
      "  riravu angle format --format azimuth 0                   ->  90°00'00\"\n"
      "  riravu angle format --format pitch 0.3217505543966422    ->  4/12\n",
      "Examples:\n"
      "  riravu angle parse 45                                    ->  0.7853981633974485\n"
      "  riravu angle parse 1:12                                  ->  0.08314123188844123\n"
      "  riravu angle parse \"30°15'30\\\"\"                          ->  0.5281075428326176\n"
      "  riravu angle parse \"N 45°30'00\\\" E\"                      ->  0.7766715171374768\n"
      "  riravu angle parse --format azimuth 135                  ->  5.497787143782139\n",
      nullptr, nullptr}},
    {Kind::kScale,
     "Drawing scales, as the ratio of drawing to model",
     false,
     {"Examples:\n"
      "  riravu scale format 0.01                                 ->  1:100\n"
      "  riravu scale format 0.3                                  ->  ~ 1:3.33\n"
      "  riravu scale format --architectural 0.25                 ->  3\" = 1'-0\"\n",
      "Examples:\n"
      "  riravu scale parse 1:100                                 ->  0.01\n"
      "  riravu scale parse \"1\\\" = 8'\"                            ->  0.010416666666666666\n"
      "  riravu scale parse \"1/4\\\" = 1'-0\\\"\"                      ->  0.020833333333333332\n",
      nullptr, nullptr}},
};

// Appended to the examples of every operation. Those end with a line break, so the one at the
// start here makes a blank line between the two parts.
constexpr char kInputHelp[] =
    "\nValues come from the arguments or, when there are none, one per line from standard\n"
    "input. Each result is one output line; a blank input line stays blank. A value that\n"
    "cannot be read is reported on standard error, its output left empty, and the exit\n"
    "status is 1. The message says why and, where it can tell, at which column of the\n"
    "value (from 1, counted in characters): cannot read \"5 fx\" as a length: unknown unit\n"
    "\"fx\" at 3. A text read with a doubt is converted and reported as a warning\n"
    "(riravu: line 2: warning: \"5' 13\"\": 12 inches or more after feet); the exit status\n"
    "stays 0. Put -- before values that start with '-' and are not numbers.\n";

constexpr char kSumHelp[] =
    "\nValues come from the arguments or, when there are none, one per line from standard\n"
    "input; blank lines and blank fields are skipped. Each is read as parse reads it,\n"
    "times the number in field --quantity-column when given (a blank one counts 1), and\n"
    "added up exactly; the total is written once, as convert writes with the --to-\n"
    "settings (feet-inches for lengths without them). Standard error gets every line that\n"
    "cannot be read, as parse reports it, every warning, and the count of values read and\n"
    "of lines that could not be read (riravu: 6 values read, 0 lines could not be read).\n"
    "The exit status is 1 when a line could not be read or the total is beyond the range\n"
    "of a double (out of range); the total of the lines read is still written.\n";

std::string VersionText() { return "riravu (RiravuDezaz) " + std::string(Version()); }

// Everything the command line sets.
struct Request {
  CLI::App const* chosen = nullptr;  // the operation's subcommand
  Operation operation = Operation::kFormat;
  Kind kind = Kind::kLength;
  Side from;  // what parse and the input side of convert read with
  Side to;    // what format and the output side of convert write with
  Layout layout;
  bool delimiter_given = false;
  unsigned short decimal_separator = 0;
  std::string translations;
  std::size_t quantity_column = 0;  // sum: 1-based; 0 for none
  // Every operation binds its values to this one vector. Only one operation is accepted per run,
  // so values of different commands cannot mix.
  std::vector<std::string> values;
};

// The options of how values come in and where they sit, for `operation` on
// `kind`: the tool's own, beside the core's.
void AddInputOptions(CLI::App& app, Kind kind, Operation operation, Request& request) {
  app.add_option_function<std::string>(
         "--decimal-separator",
         [&request](std::string const& c) {
           request.decimal_separator = static_cast<unsigned char>(c[0]);
         },
         "Decimal separator of the text (default: the locale's)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return text == "." || text == "," ? std::string()
                                              : "must be \".\" or \",\", not \"" + text + "\"";
          },
          ""))
      ->option_text(".|,");
  const bool reads = operation != Operation::kFormat;
  const bool writes = operation != Operation::kParse;
  if ((reads && ReadsLabels(kind)) || (writes && WritesLabels(kind))) {
    app.add_option("--translations", request.translations,
                   "Unit labels from a gettext .po file (msgids such as \"Abbreviation for "
                   "feet\")")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
  }
  const bool sums = operation == Operation::kSum;
  CLI::Option* column =
      app.add_option("--column", request.layout.column,
                     sums ? "Add up field N of each line (from 1)"
                          : "Convert field N of each line (from 1) and copy the rest of the line")
          ->check(WholeNumber(1, std::numeric_limits<int>::max(), "1 or more"))
          ->option_text("N");
  const CLI::Validator one_character(
      [](std::string& text) {
        if (text == "\\t") text = "\t";
        if (text.size() == 1 && text[0] != '"' && text[0] != '\r' && text[0] != '\n') {
          return std::string();
        }
        return "\"" + text + "\" is not one character (other than a quote or a line break)";
      },
      "");
  app.add_option_function<std::string>(
         "--delimiter",
         [&request](std::string const& c) {
           request.layout.delimiter = c[0];
           request.delimiter_given = true;
         },
         "Field delimiter, one character; \\t for a tab (default tab, ',' with --csv)")
      ->check(one_character)
      ->needs(column)
      ->option_text("C");
  app.add_flag("--csv", request.layout.csv,
               "Fields as in RFC 4180 CSV: quoted fields, \"\" inside quotes")
      ->needs(column);
  app.add_flag("--header", request.layout.header,
               sums ? "Skip the first line (a header)" : "Copy the first line unchanged");
  if (sums) {
    app.add_option("--quantity-column", request.quantity_column,
                   "Multiply each value by the number in field N (from 1; blank: 1)")
        ->check(WholeNumber(1, std::numeric_limits<int>::max(), "1 or more"))
        ->needs(column)
        ->option_text("N");
  } else {
    app.add_flag("--keep-bad", request.layout.keep_bad,
                 "Leave a field that cannot be read as it was, not empty")
        ->needs(column);
  }
}

// Prints what went wrong and how `app` is used; the exit status of a usage error.
int UsageError(CLI::App const& app, std::string const& message) {
  // Climbs from the command to the root and puts each name in front of the path: "format", then
  // "length format", then "riravu length format".
  std::string path;
  for (CLI::App const* a = &app; a != nullptr; a = a->get_parent()) {
    path.insert(0, path.empty() ? a->get_name() : a->get_name() + " ");
  }
  std::string usage = path;
  // The quantities are written out here by hand, so a new row of kQuantities has to be added to
  // this text as well. The operations of a quantity are gathered from its subcommands further
  // down.
  if (app.get_parent() == nullptr) {
    usage += " length|area|volume|angle|scale OPERATION [OPTIONS] [VALUE...]";
  } else if (app.get_subcommands({}).empty()) {
    usage += app.get_name() == "format" ? " [OPTIONS] [VALUE...]" : " [OPTIONS] [TEXT...]";
  } else {
    std::string operations;
    // With a filter argument, even an empty one, get_subcommands returns the registered commands;
    // without one it returns those found on the command line.
    for (CLI::App const* sub : app.get_subcommands({})) {
      operations += operations.empty() ? " " : "|";
      operations += sub->get_name();
    }
    usage += operations + " [OPTIONS] [VALUE...]";
  }
  std::fprintf(stderr, "riravu: %s\nUsage: %s\nTry '%s --help' for more information.\n",
               message.c_str(), usage.c_str(), path.c_str());
  // Status 2 keeps usage errors apart from status 1, which stands for values that could not be
  // read.
  return 2;
}

// "unknown command "lenght"; did you mean "length"?", or with the list of
// `names` when none is near.
std::string Unknown(char const* what, std::string const& typed,
                    std::vector<std::string> const& names) {
  std::string message = std::string("unknown ") + what + " \"" + typed + "\"";
  const std::string nearest = Nearest(typed, names);
  if (!nearest.empty()) return message + "; did you mean \"" + nearest + "\"?";
  // An option is named as the core names it, without a list: the usage
  // after the message points to --help.
  if (std::string_view(what) == "option") return message;
  message += "; one of ";
  for (std::size_t i = 0; i < names.size(); ++i) message += (i > 0 ? ", " : "") + names[i];
  return message;
}

// The command, if any, that does not name one of the commands of its place:
// the quantity first, then the operation. `app` is set to the command whose
// commands it should have named.
bool FindUnknownCommand(CLI::App const*& app, int argc, char** argv, std::string& message) {
  // Looks only at argv[1] and argv[2], the places of the quantity and the operation. For "length
  // frmat" the first round moves `app` to length; the second compares frmat with the commands of
  // length, finds none and leaves `app` there, so the usage printed is that of length.
  for (int i = 1; i < argc && i <= 2; ++i) {
    const std::string word = argv[i];
    // An option or an empty word in the place of a command is left to the parser, which has its
    // own handling for --help and --version.
    if (word.empty() || word[0] == '-') return false;
    std::vector<std::string> names;
    CLI::App const* found = nullptr;
    for (CLI::App const* sub : app->get_subcommands({})) {
      names.push_back(sub->get_name());
      if (sub->get_name() == word) found = sub;
    }
    if (names.empty()) return false;
    if (found == nullptr) {
      message = Unknown("command", word, names);
      return true;
    }
    app = found;
  }
  return false;
}

// The message for the first argument of an operation that looks like an
// option `command` does not have ("--presicion"), or "" when there is none:
// numbers ("-66.5") and everything after "--" are values.
std::string UnknownOption(CLI::App const& command, int argc, char** argv) {
  // Only operations, two levels below the root, take settings and values. For the root or a
  // quantity the empty result makes main fall back on the parser's message.
  if (command.get_parent() == nullptr || command.get_parent()->get_parent() == nullptr) return {};
  std::vector<std::string> names;
  for (CLI::Option const* option : command.get_options()) {
    const std::string name = option->get_name();
    // Leaves out the positional values, whose names have no dashes and would make no sense as a
    // suggestion.
    if (name.starts_with("--")) names.push_back(name);
  }
  // The words before index 3 are the program, the quantity and the operation.
  for (int i = 3; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    // A lone "-" is too short to be an option and passes as a value.
    if (word.size() < 2 || word[0] != '-') continue;
    double number = 0.0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number must take up the whole word: -66.5 does and is skipped, while in -5' the reading
    // stops at the quote, so the word is looked up as an option.
    if (error == std::errc() && stop == word.data() + word.size()) continue;
    // Cuts off an attached value, so that --unti=mm is compared, and reported, as --unti.
    const std::string name(word.substr(0, word.find('=')));
    // `names` holds only the long forms, so the short help option is let through by name.
    if (name == "-h" || std::find(names.begin(), names.end(), name) != names.end()) continue;
    return Unknown("option", name, names);
  }
  return {};
}

// The deepest command the parser reached.
CLI::App const& Reached(CLI::App const& app) {
  CLI::App const* current = &app;
  for (;;) {
    // Without a filter this gives the commands met while parsing, so after a failed parse the walk
    // ends at the command where it stopped. At most one is accepted per level, which is why taking
    // the first is enough.
    auto const chosen = current->get_subcommands();
    if (chosen.empty()) return *current;
    current = chosen.front();
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Formats and reads lengths, areas, volumes, angles and drawing scales.", "riravu");
  app.set_version_flag("--version", VersionText(), "Print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Examples:\n"
      "  riravu length format 66.5                                ->  5' 6 1/2\"\n"
      "  riravu length parse \"5' 6 1/2\\\"\"                         ->  66.5\n"
      "  riravu area format 288                                   ->  2 ft²\n"
      "  riravu angle parse 1:12                                  ->  0.08314123188844123\n"
      "  riravu scale parse 1:100                                 ->  0.01\n"
      "Try 'riravu length --help', 'riravu length format --help' and so on for more.");

  Request request;
  for (QuantityInfo const& quantity : kQuantities) {
    CLI::App* group = app.add_subcommand(std::string(KindName(quantity.kind)), quantity.help);
    group->require_subcommand(1);
    std::string examples;
    for (char const* text : quantity.examples) {
      if (text == nullptr) continue;
      examples += examples.empty() ? text : std::string_view(text).substr(sizeof "Examples:");
    }
    group->footer(examples);
    for (OperationInfo const& operation : kOperations) {
      const bool to_text =
          operation.operation == Operation::kConvert || operation.operation == Operation::kSum;
      if (to_text && !quantity.converts) continue;
      CLI::App* command = group->add_subcommand(operation.name, operation.help);
      const int example = static_cast<int>(operation.operation);
      command->footer(std::string(quantity.examples[example]) +
                      (operation.operation == Operation::kSum ? kSumHelp : kInputHelp));
      command
          ->add_option(operation.value_name, request.values,
                       "Values to convert (default: the lines of standard input)")
          ->option_text(" ");
      if (operation.operation != Operation::kFormat) {
        AddCoreOptions(*command, quantity.kind, "--", false, request.from);
        // The library's own parsers have no modes.
        CLI::Option* strict = command->get_option_no_throw("--strict");
        CLI::Option* mode = command->get_option_no_throw("--mode");
        if (strict != nullptr && mode != nullptr) mode->excludes(strict);
      }
      if (operation.operation != Operation::kParse) {
        AddCoreOptions(*command, quantity.kind, to_text ? "--to-" : "--", true, request.to);
      }
      AddInputOptions(*command, quantity.kind, operation.operation, request);
      command->parse_complete_callback([&request, command, &quantity, &operation] {
        request.chosen = command;
        request.kind = quantity.kind;
        request.from.kind = quantity.kind;
        request.to.kind = quantity.kind;
        request.operation = operation.operation;
      });
    }
  }

  if (argc == 1) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  CLI::App const* place = &app;
  std::string unknown;
  if (FindUnknownCommand(place, argc, argv, unknown)) return UsageError(*place, unknown);

  // Everything after "--" is a value, whatever values came before it
  // (CLI11 takes no positional values on both sides of "--"): the parser
  // sees what comes before, and the rest joins the values after it.
  int options_end = argc;
  for (int i = 3; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") {
      options_end = i;
      break;
    }
  }
  try {
    app.parse(options_end, argv);
  } catch (CLI::CallForHelp const& e) {
    return app.exit(e);
  } catch (CLI::CallForAllHelp const& e) {
    return app.exit(e);
  } catch (CLI::CallForVersion const& e) {
    return app.exit(e);
  } catch (CLI::ValidationError const& e) {
    // "--column: must be 1 or more" reads as one sentence without the colon.
    std::string message = e.what();
    const std::size_t colon = message.find(": must be ");
    if (colon != std::string::npos) message.erase(colon, 1);
    return UsageError(Reached(app), message);
  } catch (CLI::ExtrasError const& e) {
    const std::string message = UnknownOption(Reached(app), argc, argv);
    return UsageError(Reached(app), message.empty() ? e.what() : message);
  } catch (CLI::RequiredError const& e) {
    CLI::App const& reached = Reached(app);
    std::vector<std::string> names;
    for (CLI::App const* sub : reached.get_subcommands({})) names.push_back(sub->get_name());
    if (names.empty()) return UsageError(reached, e.what());
    std::string message = "a command is missing: ";
    for (std::size_t i = 0; i < names.size(); ++i) message += (i > 0 ? ", " : "") + names[i];
    return UsageError(reached, message);
  } catch (CLI::ParseError const& e) {
    return UsageError(Reached(app), e.what());
  }
  for (int i = options_end + 1; i < argc; ++i) request.values.emplace_back(argv[i]);

  // The library reads the decimal separator once, on first use: the locale
  // and the option must both be in place before anything is formatted.
  std::setlocale(LC_ALL, "");
  if (request.decimal_separator != 0) {
    static_cast<void>(quorin::osutils::SetDecimalSeparator(request.decimal_separator));
  }
  // The core checks the values and decides what the options mean together.
  Settings from;
  Settings to;
  std::string message;
  if (!ResolveSide(request.from, from, message) || !ResolveSide(request.to, to, message)) {
    return UsageError(*request.chosen, message);
  }
  if (request.layout.csv && !request.delimiter_given) request.layout.delimiter = ',';
  if (!request.translations.empty()) {
    const TranslationsLoad load = LoadTranslations(request.translations);
    if (!load.ok) {
      std::fprintf(stderr, "riravu: cannot read the translations: %s\n", load.error.c_str());
      return 2;
    }
    for (std::string const& warning : load.warnings)
      std::fprintf(stderr, "riravu: %s\n", warning.c_str());
  }

  if (request.operation == Operation::kSum) {
    if (request.quantity_column != 0 && request.quantity_column == request.layout.column) {
      return UsageError(*request.chosen, "--quantity-column must name another field than --column");
    }
    Summer summer(from, request.layout, request.quantity_column);
    return request.values.empty() ? SumStream(summer, to, STDIN_FILENO)
                                  : SumArguments(summer, to, request.values);
  }
  Converter converter(request.operation, from, to);
  RecordProcessor processor(converter, request.layout);
  return request.values.empty() ? ProcessStream(processor, STDIN_FILENO)
                                : ProcessArguments(processor, request.values);
}
