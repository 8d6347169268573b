// The OPUS log with anything in it, read into TIMELOG.OPS from whatever that
// held.
#include <cstddef>
#include <cstdint>

#include "collect/opus_log.h"
#include "log_reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::runLogReader(data, size, "TIMELOG.OPS", [](Settings& settings, Reporter& reporter) {
    settings.bbsSystem = BbsSystem::Opus;
    ActivityRecord record;
    (void)readOpusLog(settings, record, reporter, platform::now());
  });
  return 0;
}
