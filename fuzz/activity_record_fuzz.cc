// The 65-byte record of BUSYHOUR.DAT and TIMELOG.OPS with any bytes in it:
// decoding never fails, and writing a decoded record back keeps every field
// the program reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "collect/activity_record.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ActivityBytes bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  const ActivityRecord record = decodeActivityRecord(bytes);
  const std::size_t length = std::min<std::size_t>(bytes[0], 8);
  FUZZ_CHECK(record.firstDate.size() == length);
  FUZZ_CHECK(std::memcmp(record.firstDate.data(), bytes.data() + 1, length) == 0);

  const ActivityBytes again = encodeActivityRecord(record);
  FUZZ_CHECK(again[0] == length);
  FUZZ_CHECK(std::memcmp(again.data() + 1, bytes.data() + 1, length) == 0);
  FUZZ_CHECK(std::memcmp(again.data() + 9, bytes.data() + 9, bytes.size() - 9) == 0);

  const ActivityRecord reread = decodeActivityRecord(again);
  FUZZ_CHECK(reread.firstDate == record.firstDate && reread.logDate == record.logDate &&
             reread.logTime == record.logTime && reread.hourMinutes == record.hourMinutes);

  // The counters stop at the ends of their range instead of wrapping round.
  ActivityRecord added = record;
  const int minutes = static_cast<std::int16_t>(bytes[9] | (bytes[10] << 8));
  for (std::uint16_t& counter : added.hourMinutes) {
    const int before = counter;
    addMinutes(counter, minutes);
    FUZZ_CHECK(counter == std::clamp(before + minutes, 0, 65535));
  }
  return 0;
}
