// Throughput of a mixed format and parse workload from 1, 2, 4, 8 threads at
// once (up to the CPUs this process may use), without translations and with
// all eight unit labels translated, beside a baseline that calls no library
// and shares nothing: how far the machine itself scales. Prints each thread
// count's calls per second per thread and its ratio to one thread (1.00x is
// linear scaling), and the translated ratio over the baseline's.
//
//   riravu_thread_benchmark [--pin] [--repetitions=N] [--iterations=N] [--threads=1,2,4,8]
//
// --pin puts thread k on the k-th CPU the process may use, so
// `taskset -c 2-9 riravu_thread_benchmark --pin` runs on CPUs 2 to 9. Each
// figure is the fastest of the repetitions (9 by default).

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "platform/localization.h"

using quorin::utils::quorin_ustring;

namespace {

// Every key the library looks up, with the text installed for it.
struct Label {
  char const* key;
  char const* text;
};
constexpr Label kTranslations[] = {
    {"Abbreviation for inch", "po"},       {"Abbreviation for feet", "pi"},
    {"Abbreviation for millimeter", "mm"}, {"Abbreviation for centimeter", "cm"},
    {"Abbreviation for meter", "m"},       {"Abbreviation for yard", "vg"},
    {"Abbreviation for liter", "l"},       {"Abbreviation for gallon", "gal"},
};

// The inputs of one round of the workload.
struct Inputs {
  quorin_ustring length{"5' 6 1/2\""};
  quorin_ustring scale{"1:100"};
  quorin_ustring area;  // "2 ft²", or the translated label
  quorin_ustring angle{"1:12"};
};

// Calls made per round of Round().
constexpr int kCallsPerRound = 9;

// One round: every formatter, formatting and parsing, labels included. The
// sum keeps the results alive.
double Round(Inputs const& in, std::size_t i) {
  static constexpr double kInches[] = {66.5, 11.97, -0.75, 144.0625, 0.3};
  const double v = kInches[i % std::size(kInches)];
  const CLengthFormatter lengths;
  double sum = 0.0;
  sum += lengths.Format(v).length();
  sum += lengths.FormatArea(288.0 + v, true).length();
  sum += CNumericFormatter::Format(v, 2).length();
  sum += ScaleFormatter::Format(0.01 * v).length();
  sum += CAngleFormatter().Format(v).length();
  double value = 0.0;
  sum += lengths.Parse(in.length, value) ? value : 0.0;
  sum += lengths.ParseArea(in.area, value) ? value : 0.0;
  sum += ScaleFormatter::Parse(in.scale);
  sum += CAngleFormatter().Parse(in.angle, value) ? value : 0.0;
  return sum;
}

// A round of the same order of work that shares nothing and calls no
// library: the scaling the machine itself gives, to read the others against.
double Baseline(Inputs const&, std::size_t i) {
  static constexpr double kValues[] = {66.5, 11.97, -0.75, 144.0625, 0.3};
  double sum = 0.0;
  char text[32];
  for (int k = 0; k < kCallsPerRound; ++k) {
    const double v = kValues[(i + static_cast<std::size_t>(k)) % std::size(kValues)];
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
    double back = 0.0;
    std::from_chars(text, written.ptr, back);
    sum += back;
  }
  return sum;
}

using Workload = double (*)(Inputs const&, std::size_t);

std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &set)) cpus.push_back(c);
    }
  }
  if (cpus.empty()) cpus.push_back(-1);
  return cpus;
}

void Pin(int cpu) {
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Runs `threads` threads of `iterations` rounds each, started together, and
// returns the mean over the threads of rounds per second.
double PerThreadRate(Workload round, int threads, std::size_t iterations, bool pin,
                     std::vector<int> const& cpus, Inputs const& in) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<double> rates(static_cast<std::size_t>(threads));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      if (pin) Pin(cpus[static_cast<std::size_t>(t) % cpus.size()]);
      volatile double sink = 0.0;
      sink = sink + round(in, 0);  // this thread's first lookups, outside the timing
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      const auto start = std::chrono::steady_clock::now();
      double sum = 0.0;
      for (std::size_t i = 0; i < iterations; ++i) sum += round(in, i);
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      sink = sink + sum;
      rates[static_cast<std::size_t>(t)] = static_cast<double>(iterations) / elapsed.count();
    });
  }
  while (ready.load() != threads) std::this_thread::yield();
  go = true;
  for (auto& thread : pool) thread.join();
  double total = 0.0;
  for (double r : rates) total += r;
  return total / threads;
}

// The texts one round must give, checked before any timing.
void CheckOrDie(Inputs const& in, bool translated) {
  const CLengthFormatter lengths;
  const char* area = translated ? "2 pi\u00B2" : "2 ft\u00B2";
  double value = 0.0;
  if (!(lengths.FormatArea(288.0, true) == area) || !lengths.ParseArea(in.area, value) ||
      value != 288.0 || !(lengths.Format(66.5) == "5' 6 1/2\"") ||
      ScaleFormatter::Parse(in.scale) != 0.01) {
    std::fprintf(stderr, "wrong result with%s translations\n", translated ? "" : "out");
    std::abort();
  }
}

std::vector<int> ParseList(char const* text) {
  std::vector<int> list;
  for (char const* p = text; *p != 0;) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) break;
    if (n > 0) list.push_back(static_cast<int>(n));
    p = *end == ',' ? end + 1 : end;
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  bool pin = false;
  int repetitions = 9;
  std::size_t iterations = 100000;
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--pin") {
      pin = true;
    } else if (arg.starts_with("--repetitions=")) {
      repetitions = std::max(1, std::atoi(argv[i] + std::strlen("--repetitions=")));
    } else if (arg.starts_with("--iterations=")) {
      iterations = std::strtoull(argv[i] + std::strlen("--iterations="), nullptr, 10);
    } else if (arg.starts_with("--threads=")) {
      counts = ParseList(argv[i] + std::strlen("--threads="));
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  const std::vector<int> cpus = AllowedCpus();
  if (counts.empty()) {
    for (int n = 1; n <= 8 && n <= static_cast<int>(cpus.size()); n *= 2) counts.push_back(n);
  }
  if (counts.front() != 1) counts.insert(counts.begin(), 1);  // the figure others are set against

  std::printf(
      "%zu CPUs allowed, %s, fastest of %d repetitions of %zu rounds (%d calls each) "
      "per thread\n\n",
      cpus.size(), pin ? "pinned" : "not pinned", repetitions, iterations, kCallsPerRound);

  // The three workloads: the baseline, the library without translations and
  // with all labels translated.
  constexpr int kModes = 3;
  constexpr char const* kModeNames[kModes] = {"baseline", "no translations", "translations"};
  Inputs inputs[kModes];
  auto use = [&inputs](int mode) -> Inputs const& {
    Localization::ClearTranslations();
    if (mode == 2) {
      for (Label const& l : kTranslations)
        Localization::SetTranslation(l.key, quorin_ustring(l.text));
    }
    inputs[mode].area = quorin_ustring(mode == 2 ? "2 pi\u00B2" : "2 ft\u00B2");
    if (mode != 0) CheckOrDie(inputs[mode], mode == 2);
    return inputs[mode];
  };
  auto workload = [](int mode) -> Workload { return mode == 0 ? &Baseline : &Round; };

  for (int mode = 0; mode < kModes; ++mode) {  // warms caches and clocks
    (void)PerThreadRate(workload(mode), counts.back(), iterations, pin, cpus, use(mode));
  }
  // Repetitions go round the thread counts and the workloads, so a slow spell
  // of the machine touches all of them alike.
  std::vector<std::vector<double>> best(kModes, std::vector<double>(counts.size(), 0.0));
  for (int r = 0; r < repetitions; ++r) {
    for (std::size_t k = 0; k < counts.size(); ++k) {
      for (int mode = 0; mode < kModes; ++mode) {
        Inputs const& in = use(mode);
        best[mode][k] = std::max(
            best[mode][k], PerThreadRate(workload(mode), counts[k], iterations, pin, cpus, in));
      }
    }
  }

  std::printf("Calls per second per thread, and as a ratio to 1 thread (1.00x is linear):\n\n");
  std::printf("| threads |");
  for (char const* name : kModeNames) std::printf(" %s | vs 1 thread |", name);
  std::printf(" translations vs baseline |\n|---:|");
  for (int mode = 0; mode < kModes; ++mode) std::printf("---:|---:|");
  std::printf("---:|\n");
  for (std::size_t k = 0; k < counts.size(); ++k) {
    std::printf("| %d |", counts[k]);
    for (int mode = 0; mode < kModes; ++mode) {
      std::printf(" %.3g | %.2fx |", best[mode][k] * kCallsPerRound, best[mode][k] / best[mode][0]);
    }
    std::printf(" %.2fx |\n", (best[2][k] / best[2][0]) / (best[0][k] / best[0][0]));
  }
  return 0;
}
