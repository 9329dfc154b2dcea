// The decimal separator is fixed by its first read and kept for the life of
// the process. Each scenario needs a process whose separator nothing has read
// yet, so each runs in a child started afresh (the "threadsafe" death-test
// style re-executes this binary); the parent never reads the separator.

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

using quorin::osutils::GetDecimalSeparator;
using quorin::osutils::SetDecimalSeparator;
using quorin::utils::quorin_ustring;

namespace {

// Collects failed checks of a child; the child's exit code and stderr carry
// them to the parent.
class Checks {
 public:
  void That(bool ok, char const* what) {
    if (!ok) failed_ += std::string(what) + "\n";
  }
  [[noreturn]] void Finish() {
    std::fputs(failed_.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(failed_.empty() ? 0 : 1);
  }

 private:
  std::string failed_;
};

#define CHECK_THAT(checks, condition) (checks).That((condition), #condition)

double Read(char const* text, bool* ok = nullptr) {
  double value = -999.0;
  const bool read = quorin::osutils::TextToDouble(quorin_ustring(text).c_str(), value);
  if (ok != nullptr) *ok = read;
  return value;
}

double ParseLength(char const* text) {
  double inches = -999.0;
  return CLengthFormatter().Parse(quorin_ustring(text), inches) ? inches : -1.0;
}

// Every reader of the separator sees `separator`.
void CheckAllAgree(Checks& checks, unsigned short separator) {
  CHECK_THAT(checks, GetDecimalSeparator() == separator);
  CHECK_THAT(checks, CNumericFormatter::GetDecimalPointChar() == separator);
  CHECK_THAT(checks, CNumericFormatter::GetSeparatorChar() == (separator == ',' ? ';' : ','));
  if (separator == ',') {
    bool ok = false;
    CHECK_THAT(checks, Read("12,5", &ok) == 12.5 && ok);
    CHECK_THAT(checks, Read("12.5", &ok) == 12.0 && !ok);  // '.' is just another character
    CHECK_THAT(checks, Read(",5", &ok) == 0.5 && ok);
    CHECK_THAT(checks, Read("1,5") == 1.5);
    CHECK_THAT(checks, CNumericFormatter::Format(1234.5, 1) == "1234,5");
    CHECK_THAT(checks, ParseLength("1,5\"") == 1.5);
    CHECK_THAT(checks, ScaleFormatter::Parse(quorin_ustring("2,5:1")) == 2.5);
  } else {
    CHECK_THAT(checks, Read("1.5") == 1.5);
    CHECK_THAT(checks, CNumericFormatter::Format(1234.5, 1) == "1234.5");
    CHECK_THAT(checks, ParseLength("1.5\"") == 1.5);
    CHECK_THAT(checks, ScaleFormatter::Parse(quorin_ustring("2.5:1")) == 2.5);
  }
}

bool HostHasCommaLocale() {
  char const* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  const bool found = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::setlocale(LC_NUMERIC, saved.c_str());
  return found;
}

class SeparatorLatch : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SeparatorLatch, KeepsASeparatorSetBeforeTheFirstRead) {
  EXPECT_EXIT(
      {
        Checks checks;
        CHECK_THAT(checks, SetDecimalSeparator('.'));
        CHECK_THAT(checks, SetDecimalSeparator(','));  // the last one before the read wins
        CheckAllAgree(checks, ',');
        CHECK_THAT(checks, !SetDecimalSeparator('.'));
        CHECK_THAT(checks, !SetDecimalSeparator(0));
        CheckAllAgree(checks, ',');
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

// The late change of the old behaviour: formatting first, then ',' set,
// made "1.5\"" read as 1 and "2.5:1" as 2.
TEST_F(SeparatorLatch, IgnoresASeparatorSetAfterAFormat) {
  EXPECT_EXIT(
      {
        Checks checks;
        CHECK_THAT(checks, CNumericFormatter::Format(1.5, 1) == "1.5");
        CHECK_THAT(checks, !SetDecimalSeparator(','));
        CheckAllAgree(checks, '.');
        bool ok = true;
        CHECK_THAT(checks, Read("1,5", &ok) == 1.0 && !ok);
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SeparatorLatch, IgnoresASeparatorSetAfterAParse) {
  EXPECT_EXIT(
      {
        Checks checks;
        CHECK_THAT(checks, Read("2.5") == 2.5);
        CHECK_THAT(checks, !SetDecimalSeparator(','));
        CheckAllAgree(checks, '.');
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SeparatorLatch, ZeroBeforeTheFirstReadFollowsTheHost) {
  EXPECT_EXIT(
      {
        Checks checks;
        CHECK_THAT(checks, SetDecimalSeparator(','));
        CHECK_THAT(checks, SetDecimalSeparator(0));
        CheckAllAgree(checks, '.');  // the "C" locale of a test
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SeparatorLatch, LatchesTheHostLocaleOfTheFirstRead) {
  if (!HostHasCommaLocale()) GTEST_SKIP() << "no de_DE.UTF-8 locale on this host";
  EXPECT_EXIT(
      {
        Checks checks;
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        CheckAllAgree(checks, ',');
        std::setlocale(LC_NUMERIC, "C");
        CheckAllAgree(checks, ',');
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SeparatorLatch, IgnoresALaterHostLocale) {
  if (!HostHasCommaLocale()) GTEST_SKIP() << "no de_DE.UTF-8 locale on this host";
  EXPECT_EXIT(
      {
        Checks checks;
        CheckAllAgree(checks, '.');
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        CheckAllAgree(checks, '.');
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

// A set racing the first reads: either it lands first and every reader sees
// ',', or it returns false and every reader sees '.'; no reader ever sees two
// values.
TEST_F(SeparatorLatch, ARacingSetIsEitherUsedOrRefused) {
  EXPECT_EXIT(
      {
        Checks checks;
        constexpr int kReaders = 4;
        std::atomic<bool> go{false};
        std::atomic<int> mixed{0};
        std::vector<unsigned short> seen(kReaders, 0);
        std::vector<std::thread> readers;
        for (int r = 0; r < kReaders; ++r) {
          readers.emplace_back([&, r] {
            while (!go.load()) {
            }
            const unsigned short first = GetDecimalSeparator();
            for (int i = 0; i < 10000; ++i) {
              if (GetDecimalSeparator() != first) mixed.fetch_add(1);
            }
            seen[static_cast<std::size_t>(r)] = first;
          });
        }
        go.store(true);
        const bool set = SetDecimalSeparator(',');
        for (std::thread& t : readers) t.join();
        const unsigned short expected = set ? ',' : '.';
        CHECK_THAT(checks, mixed.load() == 0);
        for (unsigned short s : seen) CHECK_THAT(checks, s == expected);
        CheckAllAgree(checks, expected);
        checks.Finish();
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
