// FrontDoor's log with anything in it, read into BUSYHOUR.DAT from whatever that held.
#include <cstddef>
#include <cstdint>

#include "collect/frontdoor_log.h"
#include "log_reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::runLogReader(data, size, "BUSYHOUR.DAT", [](Settings& settings, Reporter& reporter) {
    ActivityRecord record;
    (void)readFrontDoorLog(settings, record, reporter, platform::now());
  });
  return 0;
}
