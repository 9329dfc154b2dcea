/*
 * Tests the translations behind Localization: a lookup gives the text installed for a key, or the
 * default passed in when there is none. The translations are shared by all threads and outlast a
 * single test, so tests clear them to keep one from seeing the entries of another. The threaded
 * tests look up while translations change, check that a change made on one thread reaches another,
 * and look up while a thread is ending. Reader threads report through atomics that the main thread
 * checks after joining them.
 */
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
        const quorin_ustring s =
            Localization::LookupStringReturnUstring("Abbreviation for yard", "yd");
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

// A thread keeps the translations it last saw; each change it learns of
// afterwards, whichever thread made it, must reach its next lookup.
TEST(Localization, ThreadsSeeLaterChanges) {
  Localization::ClearTranslations();
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("m1"));
  // step passes the turn between the threads: the reader sets the odd numbers after a lookup, the
  // main thread the even ones after a change. A change is thus complete before the reader looks
  // again, and since the reader has looked before each change, an answer kept from earlier would
  // be caught.
  std::atomic<int> step{0};
  std::atomic<bool> wrong{false};
  std::thread reader([&] {
    auto expect = [&](const char* text) {
      if (!(Localization::LookupStringReturnUstring("Abbreviation for meter", "m") == text)) {
        wrong = true;
      }
    };
    expect("m1");
    step = 1;
    while (step != 2) std::this_thread::yield();
    expect("m2");  // replaced on the main thread
    step = 3;
    while (step != 4) std::this_thread::yield();
    expect("m");  // cleared
    step = 5;
    while (step != 6) std::this_thread::yield();
    expect("m3");  // installed again after the clear
  });
  while (step != 1) std::this_thread::yield();
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("m2"));
  step = 2;
  while (step != 3) std::this_thread::yield();
  Localization::ClearTranslations();
  step = 4;
  while (step != 5) std::this_thread::yield();
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("m3"));
  step = 6;
  reader.join();
  EXPECT_FALSE(wrong);
  Localization::ClearTranslations();
}

// A lookup made while a thread ends, from a destructor of another
// thread-local that outlives the library's own per-thread state, still works.
TEST(Localization, LooksUpDuringThreadExit) {
  // The translation "l" differs from the default "L", so an answer taken from the default cannot
  // pass.
  Localization::SetTranslation("Abbreviation for liter", quorin_ustring("l"));
  // The destructor runs as the thread ends and writes through right, which must therefore be set
  // by then and point to something that outlives the thread.
  struct LooksUpWhenDestroyed {
    std::atomic<bool>* right;
    ~LooksUpWhenDestroyed() {
      *right = Localization::LookupStringReturnUstring("Abbreviation for liter", "L") == "l";
    }
  };
  std::atomic<bool> right{false};
  std::thread([&right] {
    // Constructed before the first lookup, so destroyed after the library's
    // per-thread state of this thread.
    thread_local LooksUpWhenDestroyed late{nullptr};
    late.right = &right;
    (void)Localization::LookupStringReturnUstring("Abbreviation for liter", "L");
  }).join();
  // join returns after the thread's own thread-local destructors have run, so the result is ready
  // here.
  EXPECT_TRUE(right);
  Localization::ClearTranslations();
}

TEST(Localization, TranslatesByKeyAndFallsBackToTheDefaultText) {
  Localization::ClearTranslations();
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm");
  // The default is read as UTF-8: the bytes C2 B5 come back as one character, U+00B5.
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "\xc2\xb5m")),
            u"\u00b5m");
  Localization::SetTranslation("Model test key", FromUtf16(u"Millimeter"));
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"Millimeter");
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Other model key", "in")), u"in");
  Localization::SetTranslation("Model test key", FromUtf16(u"mm\u00b2"));
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm\u00b2");
  Localization::ClearTranslations();
  EXPECT_EQ(Utf16(Localization::LookupStringReturnUstring("Model test key", "mm")), u"mm");
  // A null default acts as an empty text, and a null key finds nothing and gives the default.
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
        std::u16string got =
            Utf16(Localization::LookupStringReturnUstring("Concurrent key", "dflt"));
        if (got != u"dflt" && got != u"one" && got != u"two") wrong.fetch_add(1);
      }
    });
  }
  for (int k = 0; k < 2000; ++k) {
    // Here one translation is replaced directly by another, so a reader may see any of three
    // texts. The rounds 0, 100, 200 and so on clear the table right after installing "one", which
    // brings the default back for a moment.
    Localization::SetTranslation("Concurrent key", FromUtf16(k % 2 == 0 ? u"one" : u"two"));
    if (k % 100 == 0) Localization::ClearTranslations();
  }
  // The readers loop until stop is set, so this has to come before the joins.
  stop = true;
  for (auto& r : readers) r.join();
  Localization::ClearTranslations();
  EXPECT_EQ(wrong.load(), 0);
}
}  // namespace
