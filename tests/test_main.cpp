// Test entry point. --decimal-separator=X sets the system decimal separator
// before anything runs: the library caches it on first use, so a suite that
// needs ',' runs in a process of its own.

#include <cstring>

#include <gtest/gtest.h>

#include "platform/osutils.h"

int main(int argc, char** argv) {
  constexpr char kFlag[] = "--decimal-separator=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
      quorin::osutils::SetDecimalSeparator(
          static_cast<unsigned char>(argv[i][sizeof kFlag - 1]));
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
