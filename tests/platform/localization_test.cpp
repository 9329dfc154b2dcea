#include "platform/localization.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using quorin::utils::quorin_ustring;

namespace {

TEST(Localization, FallsBackToTheDefault) {
  Localization::ClearTranslations();
  EXPECT_EQ(Localization::LookupStringReturnUstring("Abbreviation for feet", "ft"), "ft");
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  EXPECT_EQ(Localization::LookupStringReturnUstring("Abbreviation for feet", "ft"), "pi");
  EXPECT_EQ(Localization::LookupStringReturnUstring("Abbreviation for inch", "in"), "in");
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("Fu\xC3\x9F"));
  EXPECT_EQ(Localization::LookupStringReturnUstring("Abbreviation for feet", "ft"), "Fu\xC3\x9F");
  EXPECT_TRUE(Localization::LookupStringReturnUstring(nullptr, nullptr).empty());
  Localization::ClearTranslations();
  EXPECT_EQ(Localization::LookupStringReturnUstring("Abbreviation for feet", "ft"), "ft");
}

// Lookups on some threads while another installs and clears translations:
// every answer is one of the two texts (ThreadSanitizer checks the rest).
TEST(Localization, IsSafeAcrossThreads) {
  std::vector<std::thread> readers;
  std::atomic<bool> wrong{false};
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&wrong] {
      for (int i = 0; i < 2000; ++i) {
        const quorin_ustring s = Localization::LookupStringReturnUstring("Abbreviation for yard", "yd");
        if (!(s == "yd") && !(s == "verga")) wrong = true;
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    Localization::SetTranslation("Abbreviation for yard", quorin_ustring("verga"));
    Localization::ClearTranslations();
  }
  for (auto& r : readers) r.join();
  EXPECT_FALSE(wrong);
}

}  // namespace
