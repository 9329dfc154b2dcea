// The installed riravu program, run on tables of cases: arguments, standard
// input, the expected standard output, a text standard error must hold, and
// the exit status.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/options.h"
#include "frontend/quantities.h"

extern char** environ;

namespace {

// A setting from the environment, or the build's default for it.
std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

std::string Tool() { return Env("RIRAVU", RIRAVU_DEFAULT); }
std::string Data(const char* file) { return Env("RIRAVU_DATA", RIRAVU_DATA_DEFAULT) + "/" + file; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment of the program: ours without locale variables, then
// LC_ALL=C unless `extra` sets the locale itself.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("LC_") || entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=")) {
      continue;
    }
    env.emplace_back(entry);
  }
  bool locale = false;
  for (const std::string& entry : extra) locale = locale || entry.starts_with("LC_ALL=");
  if (!locale) env.emplace_back("LC_ALL=C");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input
  int out = -1;  // its standard output
  int err = -1;  // its standard error
};

Child Start(const std::string& program, std::vector<std::string> args,
            const std::vector<std::string>& extra_env = {}) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  args.insert(args.begin(), program);
  std::vector<std::string> env = Environment(extra_env);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  return {pid, in[1], out[0], err[0]};
}

struct Result {
  std::string out;
  std::string err;
  int status = -1;
  long max_rss_kib = 0;
};

// Runs `program` with `input` on its standard input, to its end.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input, const std::vector<std::string>& extra_env = {}) {
  Child child = Start(program, args, extra_env);
  Result result;
  if (child.pid < 0) return result;
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  // Writes must not block: the child may be waiting for its output to be read.
  fcntl(child.in, F_SETFL, fcntl(child.in, F_GETFL) | O_NONBLOCK);
  std::size_t written = 0;
  if (input.empty()) {
    close(child.in);
    child.in = -1;
  }
  while (child.out >= 0 || child.err >= 0) {
    pollfd fds[3] = {{child.in, POLLOUT, 0}, {child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) break;
    if (child.in >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(child.in, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN) || written == input.size()) {
        close(child.in);
        child.in = -1;
      }
    }
    for (int i = 1; i <= 2; ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      int& fd = i == 1 ? child.out : child.err;
      if (n <= 0) {
        close(fd);
        fd = -1;
      } else {
        (i == 1 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  if (child.in >= 0) close(child.in);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.max_rss_kib = usage.ru_maxrss;
  return result;
}

struct Case {
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;  // a text standard error holds; empty: standard error stays empty
  int status;
};

void Check(const std::vector<Case>& cases, const std::vector<std::string>& env = {}) {
  for (const Case& c : cases) {
    std::string command = "riravu";
    for (const std::string& arg : c.args) command += " [" + arg + "]";
    SCOPED_TRACE(command);
    const Result r = RunProgram(Tool(), c.args, c.input, env);
    EXPECT_EQ(r.out, c.out);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.status, c.status) << r.err;
  }
}

TEST(Riravu, IsInstalled) {
  ASSERT_FALSE(Tool().empty()) << "RIRAVU names the program";
  ASSERT_EQ(access(Tool().c_str(), X_OK), 0) << Tool();
}

// The examples the program is introduced with, one or more of every command.
TEST(Riravu, RunsEveryCommand) {
  Check({
      {{"length", "format", "66.5"}, "", "5' 6 1/2\"\n", "", 0},
      {{"length", "format", "--format", "decimal", "--unit", "mm", "--precision", "1", "12.5"},
       "",
       "317.5 mm\n",
       "",
       0},
      {{"length", "format", "--format", "fractional", "--suppress-units", "66.5"},
       "",
       "66 1/2\n",
       "",
       0},
      {{"length", "format", "--force-inches", "60"}, "", "5' 0\"\n", "", 0},
      {{"length", "format", "--format", "decimal-feet", "--precision", "2", "--show-fraction",
        "24"},
       "",
       "2.00'\n",
       "",
       0},
      {{"length", "format", "11.97", "-66.5"}, "", "~ 1'\n-5' 6 1/2\"\n", "", 0},
      {{"length", "parse", "5' 6 1/2\""}, "", "66.5\n", "", 0},
      {{"length", "parse", "-5' 6\"", "2.50'"}, "", "-66\n30\n", "", 0},
      {{"length", "parse", "--format", "decimal", "--unit", "mm", "1689.1"}, "", "66.5\n", "", 0},
      {{"length", "convert", "--to-format", "decimal", "--to-unit", "mm", "--to-precision", "1",
        "5' 6 1/2\""},
       "",
       "1689.1 mm\n",
       "",
       0},
      {{"length", "convert", "--format", "decimal", "--unit", "mm", "317.5"},
       "",
       "1' 1/2\"\n",
       "",
       0},
      {{"area", "format", "288"}, "", "2 ft²\n", "", 0},
      {{"area", "format", "--format", "decimal", "--area-unit", "m", "10000"},
       "",
       "6.45 m²\n",
       "",
       0},
      {{"area", "format", "--suppress-units", "--area-precision", "0", "360"}, "", "2\n", "", 0},
      {{"area", "parse", "2 ft²", "1.5 m2"}, "", "288\n2325.0046500093003\n", "", 0},
      {{"area", "convert", "--to-format", "decimal", "--to-area-unit", "m", "2 ft²"},
       "",
       "0.19 m²\n",
       "",
       0},
      {{"volume", "format", "--format", "decimal", "--volume-unit", "l", "100"},
       "",
       "1.64 L\n",
       "",
       0},
      {{"volume", "format", "--format", "decimal", "--volume-unit", "GAL", "462"},
       "",
       "2 gal\n",
       "",
       0},
      {{"volume", "parse", "2 gal"}, "", "462\n", "", 0},
      {{"volume", "convert", "--to-format", "decimal", "--to-volume-unit", "l", "1 ft3"},
       "",
       "28.32 L\n",
       "",
       0},
      {{"angle", "format", "0.7853981633974483"}, "", "45.0\n", "", 0},
      {{"angle", "format", "--precision", "0", "1"}, "", "~ 57\n", "", 0},
      {{"angle", "parse", "1:12", "~ 30"}, "", "0.08314123188844123\n0.5235987755982989\n", "", 0},
      {{"scale", "format", "0.01", "0.3", "2.5"}, "", "1:100\n~ 1:3.33\n2.5:1\n", "", 0},
      {{"scale", "parse", "1:100", "1\" = 8'"}, "", "0.01\n0.010416666666666666\n", "", 0},
  });
}

// parse and convert read the notations people type; --strict reads only the
// library's own forms, as before, and its message has no reason.
TEST(Riravu, ReadsTypedForms) {
  Check({
      {{"length", "parse", "5 ft 6 in", "5' 6½\"", "1′ 1″", "6-1/2\"", "1' 2\" + 1/4\""},
       "",
       "66\n66.5\n13\n6.5\n14.25\n",
       "",
       0},
      {{"length", "parse", "--format", "decimal", "--unit", "mm", "1 m 20 cm", "1200"},
       "",
       "47.24409448818898\n47.24409448818898\n",
       "",
       0},
      {{"length", "convert", "--to-format", "decimal", "--to-unit", "mm", "--to-precision", "1",
        "5 feet 6 inches"},
       "",
       "1676.4 mm\n",
       "",
       0},
      {{"area", "parse", "2 sq ft", "2 ft^2"}, "", "288\n288\n", "", 0},
      {{"area", "convert", "--to-format", "decimal", "--to-area-unit", "m", "2 square feet"},
       "",
       "0.19 m²\n",
       "",
       0},
      {{"volume", "parse", "3 cu ft", "1.5 L"}, "", "5184\n91.53561614209843\n", "", 0},
      {{"angle", "parse", "30°15'30\"", "45 deg", "8%"},
       "",
       "0.5281075428326176\n0.7853981633974485\n0.07982998571223732\n",
       "",
       0},
      {{"scale", "parse", "1/4\" = 1'-0\"", "1\" = 20'", "50%"},
       "",
       "0.020833333333333332\n0.004166666666666667\n0.5\n",
       "",
       0},
      // In the compatible mode texts the library's own parsers read keep
      // their reading; in the field mode, the default, 6'' is six inches.
      {{"length", "parse", "--mode", "compatible", "5'-6\"", "6''", "5'6mm"},
       "",
       "66\n72\n60.23622047244095\n",
       "riravu: warning: \"6''\": two apostrophes read as feet\n",
       0},
      {{"length", "parse", "5'-6\"", "6''", "5'6mm"}, "", "66\n6\n60.23622047244095\n", "", 0},
      {{"length", "parse", "--strict", "5 ft 6 in"},
       "",
       "\n",
       "riravu: cannot read \"5 ft 6 in\" as a length\n",
       1},
      {{"length", "parse", "--strict", "5' 6 1/2\""}, "", "66.5\n", "", 0},
      {{"area", "parse", "--strict", "2 sq ft"},
       "",
       "\n",
       "riravu: cannot read \"2 sq ft\" as an area\n",
       1},
      {{"angle", "parse", "--strict", "45 deg"}, "", "\n", "\"45 deg\" as an angle\n", 1},
      {{"scale", "parse", "--strict", "1/4\" = 1'-0\"", "0"},
       "",
       "\n\n",
       "riravu: cannot read \"0\" as a scale\n",
       1},
      {{"scale", "parse", "0"}, "", "0\n", "", 0},  // the text of no scale
      {{"length", "convert", "--strict", "5 ft"}, "", "\n", "\"5 ft\" as a length\n", 1},
  });
}

// A unit without a format means the decimal format, and a precision not
// given is 2 decimals in the decimal formats and sixteenths in the fraction
// formats, on either side of convert.
TEST(Riravu, WritesWithTheSettingsDefaults) {
  Check({
      {{"length", "convert", "--to-unit", "mm", "5 ft"}, "", "1524.00 mm\n", "", 0},
      {{"length", "convert", "--to-format", "decimal", "--to-unit", "mm", "5 feet 6 inches"},
       "",
       "1676.40 mm\n",
       "",
       0},
      {{"length", "convert", "--to-unit", "mm", "--to-precision", "0", "5 ft"},
       "",
       "1524 mm\n",
       "",
       0},
      {{"length", "format", "--unit", "cm", "12.5"}, "", "31.75 cm\n", "", 0},
      {{"length", "format", "--format", "decimal", "1.5"}, "", "1.50\"\n", "", 0},
      {{"length", "format", "--format", "decimal-feet", "30"}, "", "2.50'\n", "", 0},
      {{"length", "format", "--format", "fractional", "1.03", "66.5"},
       "",
       "~ 1\"\n66 1/2\"\n",
       "",
       0},
      {{"length", "format", "1.03"}, "", "~ 1\"\n", "", 0},
      // A format given keeps its own: the unit is for decimal lengths only.
      {{"length", "format", "--format", "feet-inches", "--unit", "mm", "66.5"},
       "",
       "5' 6 1/2\"\n",
       "",
       0},
      {{"length", "convert", "--format", "decimal", "--unit", "mm", "1689.1"},
       "",
       "5' 6 1/2\"\n",
       "",
       0},
      // On the reading side a unit alone makes a bare number count in it.
      {{"length", "parse", "--unit", "mm", "1200"}, "", "47.24409448818898\n", "", 0},
      {{"length", "convert", "--unit", "mm", "--to-unit", "cm", "1200"}, "", "120.00 cm\n", "", 0},
      {{"area", "format", "--area-unit", "m", "10000"}, "", "6.45 m²\n", "", 0},
      {{"area", "convert", "--to-area-unit", "ft", "1 m2"}, "", "10.76 ft²\n", "", 0},
      {{"volume", "convert", "--to-volume-unit", "l", "1 ft3"}, "", "28.32 L\n", "", 0},
      // An option given twice: the last counts, flags too; every value is checked.
      {{"length", "format", "--unit", "mm", "--unit=cm", "--precision", "3", "--precision", "1",
        "1"},
       "",
       "~ 2.5 cm\n",
       "",
       0},
      {{"length", "format", "--no-marker", "--no-marker=false", "11.97"}, "", "~ 1'\n", "", 0},
      {{"length", "parse", "--mode", "compatible", "--mode", "field", "12''"}, "", "12\n", "", 0},
      {{"length", "format", "--precision", "12", "--precision", "1", "1"},
       "",
       "",
       "riravu: --precision must be 0 to 9, not \"12\"\n",
       2},
  });
}

// --no-marker leaves off the "~ " of a rounded text, on format and convert;
// --architectural writes common scales as architects and engineers do.
TEST(Riravu, WritesWithoutTheMarkerAndArchitecturalScales) {
  Check({
      {{"length", "format", "--no-marker", "11.97", "-11.97", "66.5"},
       "",
       "1'\n-1'\n5' 6 1/2\"\n",
       "",
       0},
      {{"length", "convert", "--to-unit", "mm", "--to-precision", "0", "--to-suppress-units",
        "1.01\""},
       "",
       "~ 26\n",
       "",
       0},
      {{"length", "convert", "--no-marker", "--to-unit", "mm", "--to-precision", "0",
        "--to-suppress-units", "1.01\""},
       "",
       "26\n",
       "",
       0},
      {{"angle", "format", "--no-marker", "--precision", "0", "1"}, "", "57\n", "", 0},
      {{"scale", "format", "--no-marker", "0.3"}, "", "1:3.33\n", "", 0},
      {{"scale", "format", "--architectural", "0.020833333333333332", "0.004166666666666667",
        "0.08333333333333333", "0.01", "0.3"},
       "",
       "1/4\" = 1'-0\"\n1\" = 20'\n1\" = 1'-0\"\n1:100\n~ 1:3.33\n",
       "",
       0},
      {{"scale", "format", "--architectural", "--no-marker", "0.3"}, "", "1:3.33\n", "", 0},
  });
  // What --architectural writes reads back to the same scale.
  const Result written = RunProgram(Tool(), {"scale", "format", "--architectural"},
                                    "0.0026041666666666665\n0.125\n0.5\n0.0008333333333333334\n");
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "1/32\" = 1'-0\"\n1 1/2\" = 1'-0\"\n6\" = 1'-0\"\n1\" = 100'\n");
  const Result read = RunProgram(Tool(), {"scale", "parse"}, written.out);
  EXPECT_EQ(read.out, "0.0026041666666666665\n0.125\n0.5\n0.0008333333333333334\n");
}

// A UTF-8 byte-order mark, as some editors and spreadsheets write, is
// skipped at the start of the input only.
TEST(Riravu, SkipsAByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  Check({
      {{"length", "format"}, bom + "66.5\r\n30\n", "5' 6 1/2\"\r\n2' 6\"\n", "", 0},
      {{"length", "parse"}, bom + "5 ft 6 in", "66\n", "", 0},
      {{"length", "format"}, bom, "", "", 0},
      {{"length", "format"}, "66.5\n" + bom + "30\n", "5' 6 1/2\"\n\n", "line 2: cannot read", 1},
      {{"length", "convert", "--csv", "--header", "--column", "2", "--to-unit", "mm"},
       bom + "\"part\",length\nshelf,5 ft\n",
       "\"part\",length\nshelf,1524.00 mm\n",
       "",
       0},
      {{"length", "convert", "--csv", "--column", "1", "--to-unit", "mm"},
       bom + "\"5 ft\",x\n",
       "1524.00 mm,x\n",
       "",
       0},
  });
}

// Numbers below the double range read as 0; above it they stay refused.
TEST(Riravu, ReadsAnUnderflowAsZero) {
  Check({
      {{"length", "format", "1e-400", "-1e-400", "1e-320"}, "", "0\"\n0\"\n0\"\n", "", 0},
      {{"length", "format", "--format", "decimal", "--unit", "mm", "--", "-1e-400"},
       "",
       "0.00 mm\n",
       "",
       0},
      {{"length", "format", "1e400"},
       "",
       "\n",
       "riravu: cannot read \"1e400\" as a number: out of range\n",
       1},
  });
}

// parse writes plain numbers from 1e-6 to below 1e21, exponent form outside.
TEST(Riravu, WritesNumbersAsPeopleReadThem) {
  Check({
      {{"length", "parse", "100000", "0.0001", "0.000001", "0.00000015", "1000000000000000000000",
        "999999999999999999999", "123456789012345678"},
       "",
       "100000\n0.0001\n0.000001\n1.5e-7\n1e+21\n1e+21\n123456789012345680\n",
       "",
       0},
      {{"area", "parse", "--format", "decimal", "--area-unit", "ft", "1000000"},
       "",
       "144000000\n",
       "",
       0},
  });
}

// The field mode, the default, reads as a dimension field should: half-typed
// and digitless text refused, two apostrophes as inches, a slope as a roof
// pitch. --mode compatible keeps the library parser's readings.
TEST(Riravu, ReadsInFieldMode) {
  Check({
      {{"length", "parse", "12''", "3/"},
       "",
       "12\n\n",
       "riravu: cannot read \"3/\" as a length: incomplete at 3\n",
       1},
      {{"length", "parse", "--mode", "field", "12''", "5' 6''", "5 ft 6 in", "5' 6\" - 2\""},
       "",
       "12\n66\n66\n64\n",
       "",
       0},
      {{"length", "parse", "--mode", "FIELD", "3/"},
       "",
       "\n",
       "riravu: cannot read \"3/\" as a length: incomplete at 3\n",
       1},
      {{"length", "parse", "--mode", "field"},
       "6 1/\n5' -\n~\n-\n1'-\n'\n/2\"\n--5'\n5' 6\" +\n",
       "\n\n\n\n\n\n\n\n\n",
       "riravu: line 1: cannot read \"6 1/\" as a length: incomplete at 5\n"
       "riravu: line 2: cannot read \"5' -\" as a length: incomplete at 5\n"
       "riravu: line 3: cannot read \"~\" as a length: incomplete at 2\n"
       "riravu: line 4: cannot read \"-\" as a length: incomplete at 2\n"
       "riravu: line 5: cannot read \"1'-\" as a length: incomplete at 4\n"
       "riravu: line 6: cannot read \"'\" as a length: number expected \"'\" at 1\n"
       "riravu: line 7: cannot read \"/2\"\" as a length: number expected \"/\" at 1\n"
       "riravu: line 8: cannot read \"--5'\" as a length: number expected \"-\" at 2\n"
       "riravu: line 9: cannot read \"5' 6\" +\" as a length: incomplete at 8\n",
       1},
      // The compatible mode keeps the library parser's readings.
      {{"length", "parse", "--mode", "compatible", "3/", "12''"},
       "",
       "0\n144\n",
       "riravu: warning: \"12''\": two apostrophes read as feet\n",
       0},
      {{"angle", "parse", "--mode", "field", "4/12", "4:12", "4 in 12", "1/2°"},
       "",
       "0.3217505543966422\n0.3217505543966422\n0.3217505543966422\n0.00872664625997165\n",
       "",
       0},
      {{"angle", "parse", "4/12"}, "", "0.3217505543966422\n", "", 0},
      {{"angle", "parse", "--mode", "Compatible", "4/12"}, "", "0.005817764173314433\n", "", 0},
      {{"length", "convert", "--mode", "compatible", "--to-unit", "mm"},
       "12''\n",
       "3657.60 mm\n",
       "riravu: line 1: warning: \"12''\": two apostrophes read as feet\n",
       0},
      {{"length", "convert", "--mode", "field", "--to-unit", "mm"}, "12''\n", "304.80 mm\n", "", 0},
      {{"scale", "parse", "--mode", "field", "1/4\" = 1''"}, "", "0.25\n", "", 0},
  });
}

// A text read with a doubt is converted, and the doubt reported as a
// warning: with the line number from standard input, quoting the text for
// arguments. The exit status stays 0.
TEST(Riravu, WarnsOfADoubtfulReading) {
  Check({
      {{"length", "parse"},
       "66\n5' 13\"\n",
       "66\n73\n",
       "riravu: line 2: warning: \"5' 13\"\": 12 inches or more after feet\n",
       0},
      {{"length", "parse", "--mode", "field", "5' 13\""},
       "",
       "73\n",
       "riravu: warning: \"5' 13\"\": 12 inches or more after feet\n",
       0},
      {{"angle", "parse", "30°75'"},
       "",
       "0.5454153912482281\n",
       "riravu: warning: \"30°75'\": 60 minutes or seconds or more\n",
       0},
      {{"length", "parse", "--mode", "compatible", "\""},
       "",
       "0\n",
       "riravu: warning: \"\"\": no digit in the text\n",
       0},
      // In a column the line is the record's first; a bad value elsewhere
      // still makes the status 1.
      {{"length", "convert", "--csv", "--column", "2", "--to-unit", "mm"},
       "a,\"5' 13\"\"\"\nb,5 fx\n",
       "a,1854.20 mm\nb,\n",
       "riravu: line 1: warning: \"5' 13\"\": 12 inches or more after feet\n"
       "riravu: line 2: cannot read \"5 fx\"",
       1},
      // The library's own parsers have no doubts to report.
      {{"length", "parse", "--strict", "5' 13\""}, "", "73\n", "", 0},
  });
}

// A refused text is reported with the reason and the column, from 1, of the
// part that could not be read, counted in characters of the text as given.
TEST(Riravu, ShowsWhereATextWentWrong) {
  Check({
      // Leading blanks count; a typographic mark is one character, not three bytes.
      {{"length", "parse", " 5 ft 6 inx", "5′ 6 fx"},
       "",
       "\n\n",
       "riravu: cannot read \" 5 ft 6 inx\" as a length: unknown unit \"inx\" at 9\n"
       "riravu: cannot read \"5′ 6 fx\" as a length: unknown unit \"fx\" at 6\n",
       1},
      // Something missing at the end is shown after the last character.
      {{"length", "parse", "5 ft -"},
       "",
       "\n",
       "riravu: cannot read \"5 ft -\" as a length: incomplete at 7\n",
       1},
      {{"length", "parse", "6 1/0\""}, "", "\n", ": zero denominator \"0\" at 5\n", 1},
      {{"area", "parse", "2 L"}, "", "\n", "as an area: not an area unit \"L\" at 3\n", 1},
      {{"angle", "parse", "15' 30°"}, "", "\n", "as an angle: out of order \"°\" at 7\n", 1},
      {{"scale", "parse", "1/4\" = 1"},
       "",
       "\n",
       "as a scale: unit on one side only \"1\" at 8\n",
       1},
      // In column mode the column is that of the field's text, unquoted.
      {{"length", "parse", "--csv", "--header", "--column", "2"},
       "a,b\n\"x, y\",\"5 fx\"\n",
       "a,b\n\"x, y\",\n",
       "riravu: line 2: cannot read \"5 fx\" as a length: unknown unit \"fx\" at 3\n",
       1},
  });
}

// Bad input is reported with what it was, its output line stays empty, every
// other input is still converted, and the exit status is 1.
TEST(Riravu, ReportsBadInputAndGoesOn) {
  Check({
      {{"length", "parse", "5 fx"},
       "",
       "\n",
       "riravu: cannot read \"5 fx\" as a length: unknown unit \"fx\" at 3\n",
       1},
      {{"length", "format", "nan", "66.5", "1e999", "12abc", "inf"},
       "",
       "\n5' 6 1/2\"\n\n\n\n",
       "riravu: cannot read \"1e999\" as a number: out of range\n"
       "riravu: cannot read \"12abc\" as a number\n"
       "riravu: cannot write inf as a length: not a finite value\n",
       1},
      // nan is a missing value: it passes through as a blank line, as a
      // blank line does; an infinity, or a value no text can hold, is refused.
      {{"length", "format", "nan", "NaN"}, "", "\n\n", "", 0},
      {{"length", "format"}, "nan\n\n66.5\n", "\n\n5' 6 1/2\"\n", "", 0},
      {{"angle", "format", "--", "-inf"},
       "",
       "\n",
       "riravu: cannot write -inf as an angle: not a finite value\n",
       1},
      {{"area", "format", "--area-unit", "mm", "1e308"},
       "",
       "\n",
       "riravu: cannot write 1e+308 as an area: out of range\n",
       1},
      {{"area", "convert", "--to-area-unit", "mm"},
       "1" + std::string(308, '0') + " sq in\n",
       "\n",
       "riravu: line 1: cannot write 1e+308 as an area: out of range\n",
       1},
      // A text whose value is beyond the double range is out of range.
      {{"area", "parse", std::string(400, '9')},
       "",
       "\n",
       "riravu: cannot read \"" + std::string(80, '9') + "\"... as an area: out of range",
       1},
      {{"area", "parse", "3 sq fx"},
       "",
       "\n",
       "cannot read \"3 sq fx\" as an area: unknown unit",
       1},
      {{"volume", "parse", "2 pints"}, "", "\n", "as a volume", 1},
      {{"angle", "parse", "1:x"}, "", "\n", "cannot read \"1:x\" as an angle", 1},
      {{"scale", "parse", "1:0", "1:8"}, "", "\n0.125\n", "cannot read \"1:0\" as a scale", 1},
      // Control characters are shown escaped, so that a message keeps to its line.
      {{"length", "parse", "5\x01\t"},
       "",
       "\n",
       "cannot read \"5\\x01\\t\" as a length: unexpected character \"\\x01\" at 2\n",
       1},
      // A long text is cut short in the message; the column still counts the whole text.
      {{"length", "parse", std::string(100, '5') + " fx"},
       "",
       "\n",
       "cannot read \"" + std::string(80, '5') + "\"... as a length: unknown unit \"fx\" at 102\n",
       1},
      // A NUL does not end the text early.
      {{"length", "parse"}, std::string("5'\0x\n", 5), "\n", "line 1: cannot read", 1},
  });
}

TEST(Riravu, StreamsStandardInput) {
  Check({
      // A bad line in the middle: reported with its number, the lines after it converted,
      // one output line for each input line.
      {{"length", "format"},
       "66.5\n12abc\n30\n",
       "5' 6 1/2\"\n\n2' 6\"\n",
       "riravu: line 2: cannot read \"12abc\" as a number\n",
       1},
      {{"length", "parse"},
       "5' 6 1/2\"\n\n   \n5 fx\n5 ft 6 in\n",
       "66.5\n\n   \n\n66\n",
       "riravu: line 4: cannot read \"5 fx\" as a length: unknown unit \"fx\" at 3\n",
       1},
      // Each output line ends as its input line did; a last line without an end gets LF.
      {{"length", "format"}, "66.5\r\n30\n12\r\n6", "5' 6 1/2\"\r\n2' 6\"\n1'\r\n6\"\n", "", 0},
      {{"length", "format"}, "", "", "", 0},
      {{"length", "format"}, "\n\n", "\n\n", "", 0},
      {{"length", "format", "--header"}, "inches\n66.5\n", "inches\n5' 6 1/2\"\n", "", 0},
  });
}

TEST(Riravu, ConvertsAColumn) {
  const std::vector<std::string> to_mm = {"--to-format", "decimal",        "--to-unit",
                                          "mm",          "--to-precision", "1"};
  const auto convert = [&to_mm](std::vector<std::string> args) {
    args.insert(args.begin(), {"length", "convert"});
    args.insert(args.end(), to_mm.begin(), to_mm.end());
    return args;
  };
  const std::string csv =
      "part,length,qty\n"
      "shelf,\"5' 6 1/2\"\"\",4\n"
      "\"side, left\",\"2' 11\"\"\",2\n"
      "top,12 fx,1\n"
      ",,\n"
      "\n"
      "rail,\"3'\r\n6\"\"\",1\r\n"
      "plinth,6\"\n"
      "apron,\"6-1/2\"\"\",2\n";
  Check({
      {convert({"--csv", "--header", "--column", "2"}), csv,
       "part,length,qty\n"
       "shelf,1689.1 mm,4\n"
       "\"side, left\",889.0 mm,2\n"
       "top,,1\n"
       ",,\n"
       "\n"
       "rail,,1\r\n"
       "plinth,152.4 mm\n"
       "apron,165.1 mm,2\n",
       "riravu: line 4: cannot read \"12 fx\" as a length: unknown unit \"fx\" at 4\n"
       "riravu: line 7: cannot read \"3'\\r\\n6\"\" as a length: number expected \"\\r\" at 3\n",
       1},
      {convert({"--csv", "--header", "--keep-bad", "--column", "2"}), csv,
       "part,length,qty\n"
       "shelf,1689.1 mm,4\n"
       "\"side, left\",889.0 mm,2\n"
       "top,12 fx,1\n"
       ",,\n"
       "\n"
       "rail,\"3'\r\n6\"\"\",1\r\n"
       "plinth,152.4 mm\n"
       "apron,165.1 mm,2\n",
       "line 4: cannot read \"12 fx\"", 1},
      // Without --header the header is one more bad field.
      {convert({"--csv", "--column", "1"}), "length\n66.5\"\n", "\n1689.1 mm\n",
       "line 1: cannot read \"length\" as a length", 1},
      // Written fields are quoted exactly when they must be.
      {{"length", "format", "--csv", "--column", "1"}, "66.5,x\n", "\"5' 6 1/2\"\"\",x\n", "", 0},
      {convert({"--csv", "--column", "1", "--decimal-separator", ","}), "\"66,5\"\"\",x\n",
       "\"1689,1 mm\",x\n", "", 0},
      {convert({"--csv", "--delimiter", ";", "--column", "1", "--decimal-separator", ","}),
       "66,5\";x\n", "1689,1 mm;x\n", "", 0},
      {convert({"--csv", "--column", "2"}), "a,\"5'\n", "a,\"5'\n",
       "line 1: a quoted field has no closing quote", 1},
      // Plain fields: split at the delimiter, no quoting.
      {{"length", "format", "--column", "2"},
       "a\t66.5\tb\nc\t30\n",
       "a\t5' 6 1/2\"\tb\nc\t2' 6\"\n",
       "",
       0},
      {{"length", "format", "--column", "2", "--delimiter", ","},
       "a,66.5\n",
       "a,5' 6 1/2\"\n",
       "",
       0},
      {{"length", "format", "--column", "3"},
       "a\t66.5\n\n",
       "a\t66.5\n\n",
       "riravu: line 1: no field 3\n",
       1},
      {{"length", "format", "--column", "2", "--keep-bad"},
       "a\tx\tb\n",
       "a\tx\tb\n",
       "cannot read \"x\" as a number",
       1},
      // Arguments are records too.
      {{"length", "format", "--csv", "--column", "2", "a,66.5"}, "", "a,\"5' 6 1/2\"\"\"\n", "", 0},
  });
}

// The typed forms of estimates and shop lists read in a column, in both
// modes: kilometres and miles, terms joined by a comma or "and", thin
// spaces, look-alike marks, a leading '+', cubic yards, acres and hectares.
TEST(Riravu, ReadsTypedFormsInAColumn) {
  const std::string lengths =
      "part,length\n"
      "a,1 km\n"
      "b,5 mi\n"
      "c,\"5 ft, 6 in\"\n"
      "d,5 feet and 6 inches\n"
      "e,\"5'\u2009"
      "6\"\"\"\n"
      "f,5\u02b9 6\u02ba\n"
      "g,5\u2018 6\u201c\n"
      "h,5\u00b4 6\u00b4\u00b4\n"
      "i,+3\n"
      "j,\"+3\"\"\"\n"
      "k,+5 ft\n";
  const std::string inches =
      "part,length\na,39370.078740157485\nb,316800\nc,66\nd,66\ne,66\nf,66\ng,66\nh,66\n"
      "i,3\nj,3\nk,60\n";
  const std::string volumes = "part,volume\nslab,3 CY\nfooting,3 cu yd\npier,3 yd³\n";
  const std::string areas = "part,area\nlot,2 acres\nfield,1.5 ha\ncounty,2 sq mi\n";
  for (const char* mode : {"compatible", "field"}) {
    SCOPED_TRACE(mode);
    Check({
        {{"length", "parse", "--mode", mode, "--csv", "--header", "--column", "2"},
         lengths,
         inches,
         "",
         0},
        {{"volume", "parse", "--mode", mode, "--csv", "--header", "--column", "2"},
         volumes,
         "part,volume\nslab,139968\nfooting,139968\npier,139968\n",
         "",
         0},
        {{"area", "parse", "--mode", mode, "--csv", "--header", "--column", "2"},
         areas,
         "part,area\nlot,12545280\nfield,23250046.500093\ncounty,8028979200\n",
         "",
         0},
    });
  }
  // Converted, the comma-joined text gives a field that needs no quotes.
  Check({
      {{"length", "convert", "--csv", "--column", "2", "--to-unit", "mm", "--to-precision", "1"},
       "c,\"5 ft, 6 in\"\nb,5 mi\n",
       "c,1676.4 mm\nb,8046720.0 mm\n",
       "",
       0},
      // A comma joins only after a unit; in a '.' locale 1,5 m stays an error.
      {{"length", "parse", "--csv", "--column", "1"},
       "\"1,5 m\"\n",
       "\n",
       "line 1: cannot read \"1,5 m\" as a length: not the decimal separator",
       1},
  });
}

// The cut list the documentation converts.
TEST(Riravu, ConvertsTheExampleCutList) {
  const Result r =
      RunProgram(Tool(),
                 {"length", "convert", "--csv", "--header", "--column", "2", "--to-format",
                  "decimal", "--to-unit", "mm", "--to-precision", "1"},
                 ReadFile(Env("RIRAVU_EXAMPLES", RIRAVU_EXAMPLES_DEFAULT) + "/cutlist.csv"));
  EXPECT_EQ(r.out,
            "part,length,qty\n"
            "shelf,1689.1 mm,4\n"
            "\"side, left\",889.0 mm,2\n"
            "\"side, right\",889.0 mm,2\n"
            "back,1689.1 mm,1\n"
            "kick,1689.1 mm,1\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// sum reads values as parse does, from arguments, lines or a column, times a
// quantity column when asked, and writes the total as convert writes.
TEST(Riravu, AddsUpValues) {
  const std::string two_big = "1" + std::string(308, '0');  // 1e308, twice beyond the range
  Check({
      {{"length", "sum", "5' 6 1/2\"", "2' 11\""},
       "",
       "8' 5 1/2\"\n",
       "riravu: 2 values read, 0 arguments could not be read\n",
       0},
      {{"length", "sum"},
       "5 ft 6 in\n\n  \n6-1/2\"\r\n-1\"\n",
       "5' 11 1/2\"\n",
       "riravu: 3 values read, 0 lines could not be read\n",
       0},
      // Nothing to add is a total of 0.
      {{"length", "sum"}, "", "0\"\n", "riravu: 0 values read, 0 lines could not be read\n", 0},
      // The read options as parse takes them, the --to- options as convert.
      {{"length", "sum", "--unit", "mm", "--to-unit", "cm", "--to-precision", "1", "10", "1 in"},
       "",
       "~ 3.5 cm\n",
       "riravu: 2 values read",
       0},
      {{"length", "sum", "--to-format", "decimal-feet", "6", "12"},
       "",
       "1.50'\n",
       "riravu: 2 values read",
       0},
      {{"length", "sum", "--to-unit", "mm", "--to-precision", "0", "--to-suppress-units",
        "--no-marker", "1.01\""},
       "",
       "26\n",
       "riravu: 1 value read",
       0},
      {{"area", "sum", "2 ft²", "72 sq in"}, "", "2.5 ft²\n", "riravu: 2 values read", 0},
      {{"volume", "sum", "--to-volume-unit", "l", "1 gal", "2 L"},
       "",
       "5.79 L\n",
       "riravu: 2 values read",
       0},
      // Unreadable lines are reported as parse reports them, counted, and
      // leave the exit status 1; the rest is still added up.
      {{"length", "sum"},
       "1\"\n5 fx\n3/\n2\"\n",
       "3\"\n",
       "riravu: line 2: cannot read \"5 fx\" as a length: unknown unit \"fx\" at 3\n"
       "riravu: line 3: cannot read \"3/\" as a length: incomplete at 3\n"
       "riravu: 2 values read, 2 lines could not be read\n",
       1},
      {{"length", "sum", "1", "12abc"},
       "",
       "1\"\n",
       "riravu: 1 value read, 1 argument could not be read\n",
       1},
      {{"length", "sum", "--strict", "5 ft"}, "", "0\"\n", "riravu: cannot read \"5 ft\"", 1},
      // A caution is a warning, with the line number, as parse gives it.
      {{"length", "sum"},
       "1'\n5' 13\"\n",
       "7' 1\"\n",
       "riravu: line 2: warning: \"5' 13\"\": 12 inches or more after feet\n"
       "riravu: 2 values read, 0 lines could not be read\n",
       0},
      // A quantity column: a number (blank counts 1); a bad one, or a line
      // without the field, is an unreadable line.
      {{"length", "sum", "--csv", "--header", "--column", "2", "--quantity-column", "3"},
       "part,length,qty\n"
       "a,1',2\n"
       "b,\"3\"\"\",\n"
       "c,2\",2.5\n"
       "d,,7\n"
       "e,1\",-1\n"
       "f,1\",two\n"
       "g,1\",nan\n"
       "h,1\"\n",
       "2' 7\"\n",
       "riravu: line 7: cannot read \"two\" as a quantity\n"
       "riravu: line 8: cannot read \"nan\" as a quantity: not a finite value\n"
       "riravu: line 9: no field 3\n"
       "riravu: 4 values read, 3 lines could not be read\n",
       1},
      {{"length", "sum", "--column", "2", "--quantity-column", "1", "--delimiter", ";"},
       "3;1'\n",
       "3'\n",
       "riravu: 1 value read",
       0},
      // A total beyond the double range is out of range, never inf; a finite
      // total whose text would overflow is refused as format refuses it.
      {{"length", "sum", two_big, two_big},
       "",
       "",
       "riravu: 2 values read, 0 arguments could not be read\n"
       "riravu: cannot write the total as a length: out of range\n",
       1},
      {{"length", "sum", "--column", "1", "--quantity-column", "2"},
       two_big + "\t2\n",
       "",
       "riravu: cannot write the total as a length: out of range\n",
       1},
      {{"area", "sum", "--to-area-unit", "mm", "1" + std::string(307, '0')},
       "",
       "",
       "riravu: cannot write 1e+307 as an area: out of range\n",
       1},
      {{"length", "sum", "--column", "2", "--quantity-column", "2"},
       "",
       "",
       "riravu: --quantity-column must name another field than --column",
       2},
      {{"length", "sum", "--quantity-column", "2"}, "", "", "requires --column", 2},
      {{"length", "sum", "--keep-bad", "1"}, "", "", "--keep-bad", 2},
      {{"angle", "sum", "1"}, "", "", "unknown command \"sum\"", 2},
  });
}

// The total is the exact sum, rounded once: 10,000 sixteenths are 625", and
// 100,000 tenths (no double holds 0.1) are 10,000 to nine decimals, where a
// plain running sum drifts to 10000.000000019.
TEST(Riravu, AddsUpExactly) {
  std::string sixteenths;
  std::string tenths;
  std::string cancelling;
  for (int i = 0; i < 10000; ++i) sixteenths += "1/16\"\n";
  for (int i = 0; i < 100000; ++i) tenths += "0.1\n";
  // Large values that cancel leave the small ones exact.
  for (int i = 0; i < 1000; ++i) cancelling += "1000000000000000,1\n-1000000000000000,1\n0.1,1\n";
  Result r = RunProgram(Tool(), {"length", "sum"}, sixteenths);
  EXPECT_EQ(r.out, "52' 1\"\n");
  EXPECT_EQ(r.err, "riravu: 10000 values read, 0 lines could not be read\n");
  EXPECT_EQ(r.status, 0);
  r = RunProgram(Tool(),
                 {"length", "sum", "--format", "decimal", "--to-format", "decimal",
                  "--to-precision", "9", "--to-suppress-units"},
                 tenths);
  EXPECT_EQ(r.out, "10000.000000000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  r = RunProgram(
      Tool(),
      {"length", "sum", "--format", "decimal", "--csv", "--column", "1", "--quantity-column", "2",
       "--to-format", "decimal", "--to-precision", "9", "--to-suppress-units"},
      cancelling);
  EXPECT_EQ(r.out, "100.000000000\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

// The cut list the documentation adds up: 4 x 66.5 + 2 x 35 + 2 x 35 + 66.5
// + 66.5 = 539 inches.
TEST(Riravu, AddsUpTheExampleCutList) {
  const std::string cutlist =
      ReadFile(Env("RIRAVU_EXAMPLES", RIRAVU_EXAMPLES_DEFAULT) + "/cutlist.csv");
  Result r = RunProgram(
      Tool(), {"length", "sum", "--csv", "--header", "--column", "2", "--quantity-column", "3"},
      cutlist);
  EXPECT_EQ(r.out, "44' 11\"\n");
  EXPECT_EQ(r.err, "riravu: 5 values read, 0 lines could not be read\n");
  EXPECT_EQ(r.status, 0);
  r = RunProgram(Tool(),
                 {"length", "sum", "--csv", "--header", "--column", "2", "--quantity-column", "3",
                  "--to-unit", "m", "--to-precision", "3"},
                 cutlist);
  EXPECT_EQ(r.out, "~ 13.691 m\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

// The notations other programs write: engineering feet and inches,
// scientific, stations and US survey feet for lengths; degrees-minutes-
// seconds, grads, radians, bearings, azimuths, grades, pitches and slopes
// for angles. An angle is radians counter-clockwise from east.
TEST(Riravu, WritesTheNotations) {
  Check({
      {{"length", "format", "--format", "engineering", "66.5", "-144.25", "0", "12", "11.999"},
       "",
       "5' 6.50\"\n-12' 0.25\"\n0' 0.00\"\n1' 0.00\"\n~ 1' 0.00\"\n",
       "",
       0},
      {{"length", "format", "--format", "ENGINEERING", "--dash", "66.5", "-144.25"},
       "",
       "5'-6.50\"\n-12'-0.25\"\n",
       "",
       0},
      {{"length", "format", "--format", "engineering", "--dash=false", "--precision", "0", "66.5"},
       "",
       "~ 5' 7\"\n",
       "",
       0},
      {{"length", "format", "--format", "scientific", "66.5", "0", "1e9"},
       "",
       "6.65E+01\"\n0.00E+00\"\n1.00E+09\"\n",
       "",
       0},
      {{"length", "format", "--format", "scientific", "--unit", "mm", "--precision", "4", "66.5",
        "-0.001"},
       "",
       "1.6891E+03 mm\n-2.5400E-02 mm\n",
       "",
       0},
      // Stations of 100 feet by default; a length below 0 keeps its sign
      // before the station.
      {{"length", "format", "--format", "station", "148148.16", "-600", "0"},
       "",
       "123+45.68\n-0+50.00\n0+00.00\n",
       "",
       0},
      {{"length", "format", "--format", "station", "--station-length", "1000m", "--precision", "3",
        "48605"},
       "",
       "1+234.567\n",
       "",
       0},
      {{"length", "format", "--format", "station", "--station-length", "20m", "--precision", "3",
        "48605"},
       "",
       "61+14.567\n",
       "",
       0},
      {{"length", "format", "--format", "station", "--station-length", "100usft", "148148.16"},
       "",
       "~ 123+45.66\n",
       "",
       0},
      // A US survey foot is 1200/3937 m: 1000 of them are 12000.024000048".
      {{"length", "format", "--unit", "usft", "12000.024000048", "12000"},
       "",
       "1000.00 ft (US)\n~ 1000.00 ft (US)\n",
       "",
       0},
      {{"angle", "format", "--format", "dms", "0.5281075428326176", "-0.008727085389"},
       "",
       "30°15'30\"\n~ -0°30'00\"\n",
       "",
       0},
      {{"angle", "format", "--format", "dms", "--precision", "1", "0.5281075428326176"},
       "",
       "30°15'30.0\"\n",
       "",
       0},
      {{"angle", "format", "--format", "grads", "0.7853981633974483", "3.141592653589793"},
       "",
       "50.0000g\n200.0000g\n",
       "",
       0},
      {{"angle", "format", "--format", "radians", "0.7853981633974483", "1"},
       "",
       "~ 0.7854 rad\n1.0000 rad\n",
       "",
       0},
      // The four quadrants, the axes, and directions below 0 and past a turn.
      {{"angle", "format", "--format", "bearing", "0.7853981633974483", "2.356194490192345",
        "3.9269908169872414", "5.497787143782138", "0", "1.5707963267948966", "3.141592653589793",
        "4.71238898038469", "-0.7853981633974483", "7.0685834705770345"},
       "",
       "N 45°00'00\" E\nN 45°00'00\" W\nS 45°00'00\" W\nS 45°00'00\" E\n"
       "N 90°00'00\" E\nN 0°00'00\" E\nN 90°00'00\" W\nS 0°00'00\" E\n"
       "S 45°00'00\" E\nN 45°00'00\" E\n",
       "",
       0},
      // Just short of north, a bearing is rounded to north, not to "N 0° W".
      {{"angle", "format", "--format", "bearing", "1.5707964"}, "", "~ N 0°00'00\" E\n", "", 0},
      {{"angle", "format", "--format", "azimuth", "1.5707963267948966", "0", "3.141592653589793",
        "4.71238898038469", "-0.7853981633974483"},
       "",
       "0°00'00\"\n90°00'00\"\n270°00'00\"\n180°00'00\"\n135°00'00\"\n",
       "",
       0},
      {{"angle", "format", "--format", "grade", "0.7853981633974483", "-0.07982998571223732",
        "0.08314123188844123"},
       "",
       "100.00%\n-8.00%\n~ 8.33%\n",
       "",
       0},
      {{"angle", "format", "--format", "pitch", "0.3217505543966422", "0.7853981633974483"},
       "",
       "4/12\n12/12\n",
       "",
       0},
      {{"angle", "format", "--format", "slope", "0.08314123188844123", "0"},
       "",
       "1:12\n0:1\n",
       "",
       0},
      {{"angle", "format", "--format", "slope", "--precision", "2", "--no-marker", "-0.3"},
       "",
       "-1:3.23\n",
       "",
       0},
  });
}

// parse reads every notation; a station is a station where --format station
// says so or the text says Sta, and a sum of two numbers elsewhere; the
// field mode refuses a half-typed station or bearing.
TEST(Riravu, ReadsTheNotations) {
  Check({
      {{"length", "parse", "5' 6.50\"", "5'-6.50\"", "-12' 0.25\"", "1.6891E+03 mm", "6.65E+01\"",
        "1000 ft (US)", "1000 usft"},
       "",
       "66.5\n66.5\n-144.25\n66.5\n66.5\n12000.024000048\n12000.024000048\n",
       "",
       0},
      {{"length", "parse", "Sta 12+34.56", "STA 0+50"}, "", "14814.72\n600\n", "", 0},
      {{"length", "parse", "--format", "station", "12+34.56", "-0+50.00", "1234.56"},
       "",
       "14814.72\n-600\n14814.72\n",
       "",
       0},
      {{"length", "parse", "--format", "station", "--station-length", "1000m", "1+234.567"},
       "",
       "48605\n",
       "",
       0},
      {{"length", "parse", "--format", "station", "--station-length", "100usft", "12+34.56"},
       "",
       "14814.74962949926\n",
       "",
       0},
      // A bare number is in the notation's unit.
      {{"length", "parse", "--unit", "usft", "1000"}, "", "12000.024000048\n", "", 0},
      {{"length", "parse", "--format", "scientific", "--unit", "mm", "1.6891E+03"},
       "",
       "66.5\n",
       "",
       0},
      {{"length", "parse", "12+34.56"},
       "",
       "\n",
       "riravu: cannot read \"12+34.56\" as a length: number without a unit \"12\" at 1\n",
       1},
      {{"length", "parse", "Sta 12+"},
       "",
       "\n",
       "riravu: cannot read \"Sta 12+\" as a length: incomplete at 8\n",
       1},
      {{"length", "parse", "STA 1+234.567"},
       "",
       "\n",
       "riravu: cannot read \"STA 1+234.567\" as a length: out of range \"234.567\" at 7\n",
       1},
      {{"length", "parse", "--strict", "--format", "station", "12+34.56"},
       "",
       "\n",
       "riravu: cannot read \"12+34.56\" as a length\n",
       1},
      {{"angle", "parse", "N 45°30'00\" E", "S 12°15' W", "N 0°00'00\" W", "S 0°00'00\" W"},
       "",
       "0.7766715171374768\n4.498586147015385\n1.570796326794897\n4.712388980384691\n",
       "",
       0},
      {{"angle", "parse", "50.0000g", "0.7854 rad", "8.33%", "4/12", "1:12", "135°00'00\""},
       "",
       "0.7853981633974484\n0.7854\n0.08310812834885735\n0.3217505543966422\n"
       "0.08314123188844123\n2.3561944901923453\n",
       "",
       0},
      // With --format azimuth a plain angle is clockwise from north; a
      // bearing stays a bearing.
      {{"angle", "parse", "--format", "azimuth", "135°00'00\"", "90", "N 45° E"},
       "",
       "5.497787143782139\n0\n0.7853981633974485\n",
       "",
       0},
      {{"angle", "parse", "N 45°"},
       "",
       "\n",
       "riravu: cannot read \"N 45°\" as an angle: incomplete at 6\n",
       1},
      {{"angle", "parse", "--strict", "N 45° E"},
       "",
       "\n",
       "riravu: cannot read \"N 45° E\" as an angle\n",
       1},
  });
}

// convert and sum read and write the notations as parse and format do.
TEST(Riravu, ConvertsAndAddsUpInTheNotations) {
  Check({
      {{"length", "convert", "--csv", "--header", "--column", "2", "--to-format", "station"},
       "point,offset,note\n"
       "PC,1234.56 ft,curve\n"
       "PT,\"2500'\",\n"
       "BM,\"-50'\",below the start\n"
       "X,12+34.56,a sum where no station is asked for\n",
       "point,offset,note\n"
       "PC,12+34.56,curve\n"
       "PT,25+00.00,\n"
       "BM,-0+50.00,below the start\n"
       "X,,a sum where no station is asked for\n",
       "riravu: line 5: cannot read \"12+34.56\" as a length: number without a unit \"12\" at 1\n",
       1},
      {{"length", "convert", "--format", "station", "--to-format", "engineering", "--to-dash",
        "12+34.56", "0+05.50"},
       "",
       "1234'-6.72\"\n5'-6.00\"\n",
       "",
       0},
      {{"length", "convert", "--to-format", "station", "--to-station-length", "1000m", "5 mi"},
       "",
       "8+046.72\n",
       "",
       0},
      {{"length", "convert", "--format", "station", "--station-length", "1000m", "--to-unit",
        "usft", "1+000"},
       "",
       "~ 3280.83 ft (US)\n",
       "",
       0},
      {{"length", "convert", "--to-format", "scientific", "--to-unit", "mm", "--to-precision", "4",
        "5 ft 6.5 in"},
       "",
       "1.6891E+03 mm\n",
       "",
       0},
      {{"length", "sum", "--to-format", "engineering", "5' 6 1/2\"", "2' 11\"", "-0.25\""},
       "",
       "8' 5.25\"\n",
       "riravu: 3 values read, 0 arguments could not be read\n",
       0},
      {{"length", "sum", "--format", "station", "--to-format", "station", "12+34.56", "0+65.44"},
       "",
       "13+00.00\n",
       "riravu: 2 values read",
       0},
  });
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every text a notation writes, parse reads back, with the same options and
// in either decimal separator, to the value within half the notation's step
// (for a direction, a whole turn apart counts as the same).
TEST(Riravu, ReadsBackEveryNotationItWrites) {
  constexpr double kPi = 3.141592653589793;
  constexpr double kDegree = kPi / 180;
  constexpr double kUsFoot = 1200.0 / 3937 / 0.0254;  // in inches
  struct Notation {
    const char* kind;
    std::vector<std::string> options;
    double step;     // in the internal unit; relative to the value where `relative`
    bool relative;   // the step of a mantissa
    bool direction;  // the value is a direction: compare modulo a turn
    double limit;    // the values go to +-limit
  };
  const Notation notations[] = {
      {"length", {"--format", "engineering"}, 0.01, false, false, 1e9},
      {"length", {"--format", "engineering", "--dash", "--precision", "0"}, 1, false, false, 1e6},
      {"length", {"--format", "scientific"}, 0.01, true, false, 1e9},
      {"length",
       {"--format", "scientific", "--unit", "mm", "--precision", "4"},
       1e-4,
       true,
       false,
       1e9},
      {"length",
       {"--format", "scientific", "--unit", "usft", "--precision", "3"},
       1e-3,
       true,
       false,
       1e9},
      {"length", {"--format", "station"}, 0.12, false, false, 1e9},
      {"length",
       {"--format", "station", "--station-length", "1000m", "--precision", "3"},
       0.001 / 0.0254,
       false,
       false,
       1e9},
      {"length",
       {"--format", "station", "--station-length", "20m", "--precision", "1"},
       0.1 / 0.0254,
       false,
       false,
       1e7},
      {"length",
       {"--format", "station", "--station-length", "100usft"},
       0.01 * kUsFoot,
       false,
       false,
       1e9},
      {"length", {"--unit", "usft"}, 0.01 * kUsFoot, false, false, 1e9},
      {"angle", {"--format", "degrees", "--precision", "3"}, 0.001 * kDegree, false, false, 20},
      {"angle", {"--format", "dms"}, kDegree / 3600, false, false, 20},
      {"angle", {"--format", "dms", "--precision", "2"}, 0.01 * kDegree / 3600, false, false, 20},
      {"angle", {"--format", "grads"}, 1e-4 * kPi / 200, false, false, 20},
      {"angle", {"--format", "radians", "--precision", "6"}, 1e-6, false, false, 20},
      {"angle", {"--format", "bearing"}, kDegree / 3600, false, true, 20},
      {"angle", {"--format", "bearing", "--precision", "1"}, 0.1 * kDegree / 3600, false, true, 20},
      {"angle", {"--format", "azimuth"}, kDegree / 3600, false, true, 20},
      // A grade, pitch or slope is a step of a tangent: its angle changes by
      // no more than that.
      {"angle", {"--format", "grade"}, 1e-4, false, false, 1.4},
      {"angle", {"--format", "pitch", "--precision", "2"}, 0.01 / 12, false, false, 1.4},
      {"angle", {"--format", "slope", "--precision", "3"}, 0.001, false, false, 1.4},
  };
  std::mt19937_64 random(20260521);
  for (const Notation& notation : notations) {
    // The edges, then values spread over every magnitude.
    std::vector<double> values = {0, 1, -1, 0.5, notation.limit, -notation.limit};
    if (std::string_view(notation.kind) == "angle") {
      for (const double edge : {kPi / 4, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi - 1e-7, -kPi / 2}) {
        if (std::abs(edge) < notation.limit) values.push_back(edge);
      }
    }
    std::uniform_real_distribution<double> exponent(-3, std::log10(notation.limit));
    for (int i = 0; i < 150; ++i) {
      const double magnitude = std::pow(10.0, exponent(random));
      values.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    for (const char* separator : {".", ","}) {
      std::string command = std::string(notation.kind);
      for (const std::string& option : notation.options) command += " " + option;
      SCOPED_TRACE(command + " --decimal-separator " + separator);
      std::vector<std::string> format = {notation.kind, "format", "--decimal-separator", separator};
      format.insert(format.end(), notation.options.begin(), notation.options.end());
      for (const double value : values) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        format.emplace_back(text);
      }
      const Result written = RunProgram(Tool(), format, "");
      ASSERT_EQ(written.status, 0) << written.err;
      const std::vector<std::string> texts = Lines(written.out);
      ASSERT_EQ(texts.size(), values.size()) << written.out;
      std::vector<std::string> parse = {notation.kind, "parse", "--decimal-separator", separator};
      for (std::size_t i = 0; i < notation.options.size(); ++i) {
        // --dash only writes; every other option reads as it writes.
        if (notation.options[i] == "--dash") continue;
        if (notation.options[i] == "--precision") {
          ++i;
          continue;
        }
        parse.push_back(notation.options[i]);
      }
      parse.emplace_back("--");
      parse.insert(parse.end(), texts.begin(), texts.end());
      const Result read = RunProgram(Tool(), parse, "");
      EXPECT_EQ(read.status, 0) << read.err;
      const std::vector<std::string> numbers = Lines(read.out);
      ASSERT_EQ(numbers.size(), values.size()) << read.out;
      for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        const double back = std::strtod(numbers[i].c_str(), nullptr);
        double error = std::abs(back - value);
        if (notation.direction) {
          error = std::fmod(error, 2 * kPi);
          error = std::min(error, 2 * kPi - error);
        }
        const double step = notation.relative ? notation.step * std::abs(value) : notation.step;
        EXPECT_LE(error, step / 2 * (1 + 1e-9) + 1e-12 * std::abs(value))
            << value << " -> " << texts[i] << " -> " << numbers[i];
      }
    }
  }
}

// A notation's options take only their own values, and the message lists them.
TEST(Riravu, RefusesBadNotationOptions) {
  Check({
      {{"length", "format", "--format", "station", "--station-length", "50ft", "1"},
       "",
       "",
       "riravu: --station-length: \"50ft\" is not one of 100ft, 100usft, 1000m, 100m, 20m\n"
       "Usage: riravu length format [OPTIONS] [VALUE...]\n",
       2},
      {{"length", "convert", "--to-station-length", "30m", "1"},
       "",
       "",
       "riravu: --to-station-length: \"30m\" is not one of 100ft, 100usft, 1000m, 100m, 20m\n",
       2},
      {{"length", "format", "--format", "bearing", "1"},
       "",
       "",
       "riravu: --format: \"bearing\" is not one of feet-inches, fractional, decimal-feet, "
       "decimal, engineering, scientific, station\n",
       2},
      {{"angle", "format", "--format", "station", "1"},
       "",
       "",
       "riravu: --format: \"station\" is not one of degrees, dms, grads, radians, bearing, "
       "azimuth, grade, pitch, slope\n",
       2},
      {{"angle", "parse", "--format", "compass", "1"}, "", "", "\"compass\" is not one of", 2},
      {{"length", "parse", "--unit", "furlong", "1"},
       "",
       "",
       "riravu: --unit: \"furlong\" is not one of in, ft, mm, cm, m, yd, usft\n",
       2},
      {{"area", "format", "--area-unit", "usft", "1"}, "", "", "is not one of in, ft, mm", 2},
      {{"length", "format", "--format", "engineering", "--dash=maybe", "1"},
       "",
       "",
       "riravu: --dash must be true or false, not \"maybe\"\n",
       2},
      // --dash only writes; angles have no stations.
      {{"length", "parse", "--dash", "1"}, "", "", "unknown option \"--dash\"", 2},
      {{"length", "convert", "--dash", "1"}, "", "", "unknown option \"--dash\"", 2},
      {{"angle", "format", "--station-length", "100ft", "1"},
       "",
       "",
       "unknown option \"--station-length\"",
       2},
  });
}

TEST(Riravu, ReadsTranslationsFromAPoFile) {
  const std::string po = Data("labels_de.po");
  Check({
      {{"area", "format", "--translations", po, "288"}, "", "2 Fuß²\n", "", 0},
      // Labels are compared ignoring the case of ASCII letters.
      {{"area", "parse", "--translations", po, "2 FUß²"}, "", "288\n", "", 0},
      // The strict parser reads only the label; the typed reader also reads the English words.
      {{"area", "parse", "--strict", "--translations", po, "2 ft²"}, "", "\n", "as an area", 1},
      {{"area", "parse", "--translations", po, "2 ft²", "2 sq Fuß"}, "", "288\n288\n", "", 0},
      // Typed lengths, and the lengths of a scale, read the length labels too.
      {{"length", "parse", "--translations", po, "5 Fuß 6 in", "5 FUß"}, "", "66\n60\n", "", 0},
      {{"length", "convert", "--translations", po, "2 Fuß"}, "", "2'\n", "", 0},
      {{"scale", "parse", "--translations", po, "1 Fuß = 100 Fuß"}, "", "0.01\n", "", 0},
      {{"area", "parse", "--translations", po, "2 Fuß²"}, "", "288\n", "", 0},
      {{"volume", "format", "--translations", po, "3456"}, "", "2 Fuß³\n", "", 0},
      // The fuzzy entry for inches is not used.
      {{"area", "format", "--translations", po, "100"}, "", "100 in²\n", "", 0},
      // An escaped quote; the obsolete entry for gallons is not used.
      {{"volume", "format", "--translations", po, "--format", "decimal", "--volume-unit", "l",
        "100"},
       "",
       "1.64 \"l\"\n",
       "",
       0},
      {{"volume", "format", "--translations", po, "--format", "decimal", "--volume-unit", "gal",
        "462"},
       "",
       "2 gal\n",
       "",
       0},
      {{"area", "format", "--translations", Data("broken.po"), "288"},
       "",
       "",
       "riravu: cannot read the translations: ",
       2},
      {{"area", "format", "--translations", Data("latin1.po"), "288"},
       "",
       "",
       "charset ISO-8859-1: only UTF-8",
       2},
      {{"area", "format", "--translations", Data("missing.po"), "288"}, "", "", "missing.po", 2},
      // Without a charset in the header the text itself must be UTF-8.
      {{"area", "format", "--translations", Data("latin1_noheader.po"), "288"},
       "",
       "",
       "latin1_noheader.po: the translation of \"Abbreviation for feet\" is not UTF-8 text",
       2},
      {{"area", "format", "--translations", Data("bom.po"), "288"}, "", "2 Fuß²\n", "", 0},
  });
  // A key the library does not look up is a warning; the file is used.
  const Result r = RunProgram(Tool(),
                              {"area", "format", "--format", "decimal", "--area-unit", "yd",
                               "--translations", Data("unknown_key.po"), "288", "1296"},
                              "");
  EXPECT_EQ(r.out, "0.22 Yd²\n1 Yd²\n");
  EXPECT_EQ(r.err,
            "riravu: " + Data("unknown_key.po") +
                ": warning: \"Abbreviation for foot\" is not a key the library uses; did you "
                "mean \"Abbreviation for feet\"?\n"
                "riravu: " +
                Data("unknown_key.po") + ": warning: \"Hello\" is not a key the library uses\n");
  EXPECT_EQ(r.status, 0);
}

// The installed manual page names every option of every command, and
// formats without a warning.
TEST(Riravu, InstallsAManualPage) {
  const std::string page = Env("RIRAVU_MAN", RIRAVU_MAN_DEFAULT);
  const std::string text = ReadFile(page);
  ASSERT_FALSE(text.empty()) << page;
  EXPECT_EQ(text.find("@PROJECT_VERSION@"), std::string::npos);
  EXPECT_NE(text.find("RiravuDezaz " RIRAVU_VERSION), std::string::npos);
  for (const char* quantity : {"length", "area", "volume", "angle", "scale"}) {
    for (const char* operation : {"format", "parse", "convert", "sum"}) {
      const Result help = RunProgram(Tool(), {quantity, operation, "--help"}, "");
      if (help.status != 0) continue;  // angle and scale have no convert or sum
      std::istringstream lines(help.out);
      for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, 2, "--") != 0) continue;
        std::string option = line.substr(start, line.find(' ', start) - start);
        std::string roff;
        for (const char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(text.find(roff), std::string::npos)
            << option << " of " << quantity << " " << operation;
      }
    }
  }
  if (access("/usr/bin/groff", X_OK) == 0) {
    const Result formatted =
        RunProgram("/usr/bin/groff", {"-man", "-Tutf8", "-ww", "-z", page}, "");
    EXPECT_EQ(formatted.err, "");
    EXPECT_EQ(formatted.status, 0);
  }
}

TEST(Riravu, WritesEitherDecimalSeparator) {
  Check({
      {{"length", "format", "--format", "decimal", "--unit", "mm", "--precision", "1",
        "--decimal-separator", ",", "12.5"},
       "",
       "317,5 mm\n",
       "",
       0},
      {{"length", "parse", "--decimal-separator", ",", "2,50'"}, "", "30\n", "", 0},
      {{"length", "parse", "--decimal-separator", ",", "--strict", "2.50'"},
       "",
       "\n",
       "as a length",
       1},
      // Typed text may use '.' where ',' is the separator, but not ',' where '.' is.
      {{"length", "parse", "--decimal-separator", ",", "2.50'"}, "", "30\n", "", 0},
      {{"length", "parse", "--decimal-separator", ".", "2,50'"},
       "",
       "\n",
       "as a length: not the decimal separator \",\" at 2",
       1},
      {{"area", "format", "--decimal-separator", ",", "216"}, "", "1,5 ft²\n", "", 0},
      {{"angle", "format", "--decimal-separator", ",", "0.7853981633974483"}, "", "45,0\n", "", 0},
      {{"scale", "parse", "--decimal-separator", ",", "2,5:1"}, "", "2.5\n", "", 0},
      {{"length", "format", "--format", "decimal", "--decimal-separator", ".", "1.5"},
       "",
       "1.50\"\n",
       "",
       0},
  });
}

// The locale's separator, where the machine can build a locale with ','.
TEST(Riravu, FollowsTheLocale) {
  const std::string dir = Env("RIRAVU_SCRATCH", RIRAVU_SCRATCH_DEFAULT) + "/locales";
  mkdir(dir.c_str(), 0755);
  const Result built =
      RunProgram("/usr/bin/localedef", {"-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"}, "");
  if (access((dir + "/de_DE.UTF-8/LC_NUMERIC").c_str(), R_OK) != 0) {
    GTEST_SKIP() << "no de_DE locale can be built here: " << built.err;
  }
  const std::vector<std::string> german = {"LOCPATH=" + dir, "LC_ALL=de_DE.UTF-8"};
  Check(
      {
          {{"length", "format", "--format", "decimal", "--unit", "mm", "--precision", "1", "12.5"},
           "",
           "317,5 mm\n",
           "",
           0},
          // The option wins over the locale.
          {{"length", "format", "--format", "decimal", "--unit", "mm", "--precision", "1",
            "--decimal-separator", ".", "12.5"},
           "",
           "317.5 mm\n",
           "",
           0},
          // Numbers in the internal unit are always written with '.'.
          {{"length", "parse", "1,5\""}, "", "1.5\n", "", 0},
      },
      german);
}

TEST(Riravu, RefusesBadUsage) {
  Check({
      {{"length"},
       "",
       "",
       "riravu: a command is missing: format, parse, convert, sum\n"
       "Usage: riravu length format|parse|convert|sum",
       2},
      {{"angle", "convert", "1"},
       "",
       "",
       "riravu: unknown command \"convert\"; one of format, parse\nUsage: riravu angle",
       2},
      {{"length", "format", "--format", "metric", "1"},
       "",
       "",
       "--format: \"metric\" is not one of feet-inches, fractional, decimal-feet, decimal",
       2},
      {{"length", "format", "--unit", "furlong", "1"},
       "",
       "",
       "\"furlong\" is not one of in, ft, mm, cm, m, yd",
       2},
      {{"volume", "format", "--volume-unit", "pint", "1"},
       "",
       "",
       "is not one of in, ft, mm, cm, m, yd, l, gal",
       2},
      {{"length", "format", "--precision", "12", "1"},
       "",
       "",
       "riravu: --precision must be 0 to 9, not \"12\"\nUsage: riravu length format",
       2},
      {{"area", "format", "--area-precision", "-1", "1"},
       "",
       "",
       "riravu: --area-precision must be 0 to 9, not \"-1\"\n",
       2},
      {{"length", "format", "--precision", "7", "1"}, "", "", "beyond sixty-fourths", 2},
      {{"length", "convert", "--to-precision", "x", "1"}, "", "", "--to-precision", 2},
      {{"length", "format", "--csv", "1"}, "", "", "--csv requires --column", 2},
      // The value is named in words, not as a range of 309 digits.
      {{"length", "format", "--column", "0", "1"},
       "",
       "",
       "riravu: --column must be 1 or more, not \"0\"\n",
       2},
      {{"length", "format", "--column", "x", "1"},
       "",
       "",
       "riravu: --column must be 1 or more, not \"x\"\n",
       2},
      {{"length", "format", "--column", "99999999999999999999", "1"},
       "",
       "",
       "riravu: --column must be 1 or more, not \"99999999999999999999\"\n",
       2},
      {{"length", "format", "--column", "1", "--delimiter", "ab", "1"},
       "",
       "",
       "\"ab\" is not one character",
       2},
      {{"length", "format", "--column", "1", "--delimiter", "\"", "1"},
       "",
       "",
       "is not one character",
       2},
      {{"length", "format", "--decimal-separator", ";", "1"},
       "",
       "",
       "riravu: --decimal-separator must be \".\" or \",\", not \";\"\n",
       2},
      {{"length", "format", "--area-unit", "m", "1"}, "", "", "--area-unit", 2},
      // Length text is written without labels, and angles have none.
      {{"length", "format", "--translations", Data("labels_de.po"), "1"},
       "",
       "",
       "--translations",
       2},
      {{"angle", "parse", "--translations", Data("labels_de.po"), "1"},
       "",
       "",
       "--translations",
       2},
      {{"length", "format", "--strict", "1"}, "", "", "--strict", 2},
      {{"length", "parse", "--precision", "2", "1"},
       "",
       "",
       "Usage: riravu length parse [OPTIONS] [TEXT...]",
       2},
      {{"scale", "format", "--format", "decimal", "1"}, "", "", "--format", 2},
      // Markers are only on lengths, angles and scales; the other scale
      // commands write no scale text.
      {{"area", "format", "--no-marker", "1"}, "", "", "unknown option \"--no-marker\"", 2},
      {{"scale", "parse", "--architectural", "1:4"}, "", "", "\"--architectural\"", 2},
      {{"length", "parse", "--strict", "--mode", "field", "1"}, "", "", "excludes", 2},
      {{"length", "parse", "--mode", "lenient", "1"},
       "",
       "",
       "riravu: --mode: \"lenient\" is not one of field, compatible\n",
       2},
      {{"length", "format", "--mode", "field", "1"}, "", "", "unknown option \"--mode\"", 2},
  });
}

// A misspelt command or option names the nearest one, or lists them all.
TEST(Riravu, SuggestsTheNearestName) {
  Check({
      {{"lenght", "parse", "1"},
       "",
       "",
       "riravu: unknown command \"lenght\"; did you mean \"length\"?\n"
       "Usage: riravu length|area|volume|angle|scale OPERATION [OPTIONS] [VALUE...]\n"
       "Try 'riravu --help' for more information.\n",
       2},
      {{"length", "fromat", "1"},
       "",
       "",
       "riravu: unknown command \"fromat\"; did you mean \"format\"?\n"
       "Usage: riravu length format|parse|convert",
       2},
      {{"Angle", "parse", "1"}, "", "", "did you mean \"angle\"?", 2},
      {{"furlong"},
       "",
       "",
       "riravu: unknown command \"furlong\"; one of length, area, volume, angle, scale\n",
       2},
      {{"length", "format", "--presicion", "2", "1"},
       "",
       "",
       "riravu: unknown option \"--presicion\"; did you mean \"--precision\"?\n"
       "Usage: riravu length format [OPTIONS] [VALUE...]",
       2},
      {{"length", "convert", "--to-presicion=2", "1"},
       "",
       "",
       "unknown option \"--to-presicion\"; did you mean \"--to-precision\"?",
       2},
      {{"length", "parse", "--to-unit", "mm", "1"},
       "",
       "",
       "riravu: unknown option \"--to-unit\"\nUsage: riravu length parse",
       2},
      // Numbers and everything after -- are values, not options.
      {{"length", "format", "-66.5", "-1e-3"}, "", "-5' 6 1/2\"\n~ 0\"\n", "", 0},
      {{"length", "parse", "--", "-x", "--precision"},
       "",
       "\n\n",
       "riravu: cannot read \"-x\" as a length",
       1},
      // Values may stand on both sides of -- (they were refused after it).
      {{"length", "format", "1", "--", "-2"}, "", "1\"\n-2\"\n", "", 0},
      {{"length", "parse", "--unit", "mm", "5'", "--", "-5'", "--unit"},
       "",
       "60\n-60\n\n",
       "riravu: cannot read \"--unit\" as a length",
       1},
  });
}

// The options a command's --help lists, by name: "--unit", "--to-unit".
std::set<std::string> HelpOptions(const std::vector<std::string>& command) {
  std::vector<std::string> args = command;
  args.push_back("--help");
  const Result help = RunProgram(Tool(), args, "");
  EXPECT_EQ(help.status, 0) << help.err;
  std::set<std::string> options;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    // "  --unit in|ft|mm|cm|m|yd   help" and "  -h,--help   help"
    if (!line.starts_with("  -")) continue;
    std::string name = line.substr(2, line.find(' ', 2) - 2);
    if (name.starts_with("-h,")) name.erase(0, 3);
    options.insert(name);
  }
  return options;
}

// Every option of the core's table is on each command of every kind that
// takes it, and no other: format and the output side of convert (with
// --to-) those the kind takes when writing, parse and the input side of
// convert those it takes when reading, beside the tool's own; sum takes what
// convert takes, with --quantity-column for --keep-bad. An option the core
// gains shows up here.
TEST(Riravu, TakesTheCoresOptions) {
  const std::set<std::string> own = {
      "--help",   "--decimal-separator", "--column", "--delimiter", "--csv",
      "--header", "--keep-bad"};
  std::set<std::string> own_sum = own;
  own_sum.erase("--keep-bad");
  own_sum.insert("--quantity-column");
  for (int k = 0; k < riravu::kKindCount; ++k) {
    const auto kind = static_cast<riravu::Kind>(k);
    const std::string name(riravu::KindName(kind));
    const bool converts = kind != riravu::Kind::kAngle && kind != riravu::Kind::kScale;
    for (const char* operation : {"format", "parse", "convert", "sum"}) {
      const bool sum = std::string_view(operation) == "sum";
      if (!converts && (sum || std::string_view(operation) == "convert")) continue;
      SCOPED_TRACE(name + " " + operation);
      const bool reads = std::string_view(operation) != "format";
      const bool writes = std::string_view(operation) != "parse";
      std::set<std::string> expected = sum ? own_sum : own;
      if ((reads && riravu::ReadsLabels(kind)) || (writes && riravu::WritesLabels(kind))) {
        expected.insert("--translations");
      }
      for (const riravu::OptionInfo& option : riravu::OptionTable()) {
        const std::string core(option.name);
        if (reads && riravu::Takes(option, kind, false)) expected.insert("--" + core);
        if (writes && riravu::Takes(option, kind, true)) {
          // Only the output has a marker: --no-marker keeps its name on convert.
          const bool prefixed = reads && option.id != riravu::OptionId::kNoMarker;
          expected.insert((prefixed ? "--to-" : "--") + core);
        }
      }
      EXPECT_EQ(HelpOptions({name, operation}), expected);
    }
  }
}

TEST(Riravu, ShowsHelpAndVersion) {
  // riravu alone is a call for help.
  const Result alone = RunProgram(Tool(), {}, "");
  EXPECT_EQ(alone.out, RunProgram(Tool(), {"--help"}, "").out);
  EXPECT_NE(alone.out.find("Usage: riravu"), std::string::npos) << alone.out;
  EXPECT_EQ(alone.err, "");
  EXPECT_EQ(alone.status, 0);
  const Result version = RunProgram(Tool(), {"--version"}, "");
  EXPECT_EQ(version.out, "riravu (RiravuDezaz) " RIRAVU_VERSION "\n");
  EXPECT_EQ(version.status, 0);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"length", "--help"},
                                             {"length", "format", "--help"},
                                             {"area", "convert", "--help"},
                                             {"scale", "parse", "--help"}}) {
    SCOPED_TRACE(args.back());
    const Result help = RunProgram(Tool(), args, "");
    EXPECT_NE(help.out.find("Usage: riravu"), std::string::npos) << help.out;
    EXPECT_EQ(help.status, 0);
  }
  const Result format = RunProgram(Tool(), {"length", "format", "--help"}, "");
  EXPECT_NE(format.out.find("riravu length format 66.5"), std::string::npos) << format.out;
  EXPECT_NE(format.out.find("--show-fraction"), std::string::npos) << format.out;
}

// Splits a command line of the help's examples into words: blanks separate
// words, "..." quotes, and \" and \\ inside quotes are one character.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
      word.push_back(line[++i]);
    } else if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word.push_back(c);
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// Every example line of the help ("riravu ...  ->  result") gives its result.
TEST(Riravu, HelpExamplesHold) {
  int examples = 0;
  for (const char* command : {"length", "area", "volume", "angle", "scale"}) {
    const Result help = RunProgram(Tool(), {command, "--help"}, "");
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t arrow = line.find("  ->  ");
      const std::size_t start = line.find_first_not_of(' ');
      if (arrow == std::string::npos || line.compare(start, 7, "riravu ") != 0) continue;
      SCOPED_TRACE(line);
      std::vector<std::string> words = Words(line.substr(start, arrow - start));
      words.erase(words.begin());  // the program's name
      const Result r = RunProgram(Tool(), words, "");
      EXPECT_EQ(r.out, line.substr(arrow + 6) + "\n");
      EXPECT_EQ(r.status, 0) << r.err;
      ++examples;
    }
  }
  EXPECT_GE(examples, 15);  // the help still has its examples
}

// A program at the other end of a pipe gets each result before it sends the
// next line.
TEST(Riravu, AnswersEachLineBeforeTheInputEnds) {
  Child child = Start(Tool(), {"length", "format"});
  ASSERT_GE(child.pid, 0);
  const auto read_line = [&child]() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.empty() || line.back() != '\n') {
      pollfd fd{child.out, POLLIN, 0};
      if (std::chrono::steady_clock::now() > deadline || poll(&fd, 1, 100) < 0) break;
      char c = 0;
      if ((fd.revents & (POLLIN | POLLHUP)) != 0 && read(child.out, &c, 1) == 1) line.push_back(c);
    }
    return line;
  };
  ASSERT_EQ(write(child.in, "66.5\n", 5), 5);
  EXPECT_EQ(read_line(), "5' 6 1/2\"\n");
  ASSERT_EQ(write(child.in, "30\n", 3), 3);
  EXPECT_EQ(read_line(), "2' 6\"\n");
  close(child.in);
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.out);
  close(child.err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

#if defined(__SANITIZE_ADDRESS__)
#define RIRAVU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIRAVU_SANITIZED 1
#endif
#endif

// Memory does not grow with the number of lines.
TEST(Riravu, KeepsMemoryFlat) {
#ifdef RIRAVU_SANITIZED
  GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#else
  const auto peak = [](int lines) {
    std::string input;
    std::string csv;
    for (int i = 0; i < lines; ++i) {
      input += std::to_string(i % 2000) + ".5\n";
    }
    const Result r = RunProgram(Tool(), {"length", "format"}, input);
    EXPECT_EQ(r.status, 0);
    return r.max_rss_kib;
  };
  const long few = peak(1000);
  const long many = peak(300000);
  EXPECT_LT(many - few, 2048) << few << " KiB for 1000 lines, " << many << " KiB for 300000";
#endif
}

}  // namespace
