// Whether a test may start threads. The arm64 tests run under qemu-user,
// whose threads here never start (a program's first thread waits for ever);
// scripts/arm64-tests.sh says so, and the tests that need a second thread
// are skipped there. Native runs have them all.
#pragma once

#include <cstdlib>

namespace platform {

inline bool threadsStartHere() { return std::getenv("BUSYHOUR_TESTS_WITHOUT_THREADS") == nullptr; }

}  // namespace platform
