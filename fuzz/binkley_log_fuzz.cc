// Binkley's log with anything in it, read into BUSYHOUR.DAT from whatever that held.
#include <cstddef>
#include <cstdint>

#include "collect/binkley_log.h"
#include "log_reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::runLogReader(data, size, "BUSYHOUR.DAT", [](Settings& settings, Reporter& reporter) {
    ActivityRecord record;
    (void)readBinkleyLog(settings, record, reporter, platform::now());
  });
  return 0;
}
