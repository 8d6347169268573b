// Date and time texts of a log with anything in them, and the number fields
// they are made of.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text.h"
#include "collect/log_date.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string_view first = input.bytes(input.byte() % 24);
  const std::string_view second = input.rest();

  for (std::string_view text : {first, second}) {
    const int month = monthNumber(text);
    FUZZ_CHECK(month >= 0 && month <= 12);
    const DateKey date = dateKeyOf(text);
    FUZZ_CHECK(date >= -9 * 10000 - 9 && date <= 99 * 10000 + 12 * 100 + 99);
    const TimeKey time = timeKeyOf(text);
    FUZZ_CHECK(time >= -9 * 10000 - 9 * 100 - 9 && time <= 99 * 10000 + 99 * 100 + 99);
    (void)readNumber(text);
    // A two-character field is at most 99 either way.
    const std::int32_t two = readNumber(piece(text, 1, 2));
    FUZZ_CHECK(two >= -9 && two <= 99);
  }
  // A session is never negative and stays within 16 bits whatever its texts.
  const std::int16_t minutes = sessionMinutes(first, second);
  FUZZ_CHECK(minutes >= 0);
  return 0;
}
