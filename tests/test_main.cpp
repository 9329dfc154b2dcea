// Test entry point. --decimal-separator=X sets the system decimal separator
// before anything runs: it is fixed the first time anything reads it, so a
// suite that needs ',' runs in a process of its own.

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/osutils.h"

int main(int argc, char** argv) {
  constexpr char kFlag[] = "--decimal-separator=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0 &&
        !quorin::osutils::SetDecimalSeparator(
            static_cast<unsigned char>(argv[i][sizeof kFlag - 1]))) {
      std::fprintf(stderr, "%s: the decimal separator was read before it could be set\n", argv[0]);
      return 2;
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
