#include "platform/localization.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;

using namespace test_support;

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

TEST(Localization, TranslatesByKeyAndFallsBackToTheDefaultText) {
  Localization::ClearTranslations();
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm");
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "\xc2\xb5m")), u"\u00b5m");
  Localization::SetTranslation("Model test key", FromUtf16(u"Millimeter"));
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"Millimeter");
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Other model key", "in")), u"in");
  Localization::SetTranslation("Model test key", FromUtf16(u"mm\u00b2"));
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm\u00b2");
  Localization::ClearTranslations();
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm");
  EXPECT_TRUE(Localization::LookupStringReturnUstring("Model test key", nullptr).empty());
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring(nullptr, "in")), u"in");
}

TEST(Localization, LooksUpWhileOtherThreadsChangeTheTranslations) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        std::u16string got = Utf16(Localization::LookupStringReturnUstring("Concurrent key", "dflt"));
        if (got != u"dflt" && got != u"one" && got != u"two") wrong.fetch_add(1);
      }
    });
  }
  for (int k = 0; k < 2000; ++k) {
    Localization::SetTranslation("Concurrent key", FromUtf16(k % 2 == 0 ? u"one" : u"two"));
    if (k % 100 == 0) Localization::ClearTranslations();
  }
  stop = true;
  for (auto& r : readers) r.join();
  Localization::ClearTranslations();
  EXPECT_EQ(wrong.load(), 0);
}
}  // namespace
