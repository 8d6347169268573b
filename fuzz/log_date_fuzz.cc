// Date and time texts of a log with anything in them, and the number fields
// they are made of.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>

#include "base/text.h"
#include "collect/activity_record.h"
#include "collect/log_date.h"
#include "collect/log_key.h"
#include "scratch_dir.h"

namespace {

// The order of keys as it is stated, field by field, against the short form
// the readers use.
struct Place {
  std::int64_t year;
  std::int64_t rest;
};

Place placeOf(DateKey key) {
  const std::int64_t k = static_cast<std::int64_t>(key) + 9;
  const std::int64_t yy = k >= 0 ? k / 10000 : -((-k + 9999) / 10000);
  return {yy >= 80 ? yy + 1900 : yy + 2000, key - 10000 * yy};
}

bool statedEarlier(LogKey a, LogKey b) {
  if (a.date == 0 || b.date == 0) {
    if (a.date != 0) return false;
    if (b.date != 0) return true;
    return a.time < b.time;
  }
  const Place pa = placeOf(a.date);
  const Place pb = placeOf(b.date);
  return std::tie(pa.year, pa.rest, a.time) < std::tie(pb.year, pb.rest, b.time);
}

bool statedReal(DateKey key) {
  const std::int64_t rest = placeOf(key).rest;
  return rest >= 0 && rest / 100 >= 1 && rest / 100 <= 12 && rest % 100 >= 1 && rest % 100 <= 31;
}

void checkKeys(LogKey a, LogKey b) {
  FUZZ_CHECK(isEarlier(a, b) == statedEarlier(a, b));
  FUZZ_CHECK(isRealDate(a.date) == statedReal(a.date));
  ActivityRecord record;
  record.logDate = a.date;
  record.logTime = a.time;
  moveResumePoint(record, b);
  const LogKey moved = resumePointOf(record);
  const bool takesPart = b.date == 0 || statedReal(b.date);
  FUZZ_CHECK(moved == (takesPart && statedEarlier(a, b) ? b : a));
}

}  // namespace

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
  // Keys of the texts, and two of any value a store may hold.
  const LogKey fromFirst{dateKeyOf(first), timeKeyOf(first)};
  const LogKey fromSecond{dateKeyOf(second), timeKeyOf(second)};
  LogKey stored;
  if (first.size() >= 8) {
    std::memcpy(&stored.date, first.data(), 4);
    std::memcpy(&stored.time, first.data() + 4, 4);
  }
  for (LogKey a : {fromFirst, fromSecond, stored}) {
    for (LogKey b : {fromFirst, fromSecond, stored}) checkKeys(a, b);
  }
  // A session is never negative and stays within 16 bits whatever its texts.
  const std::int16_t minutes = sessionMinutes(first, second);
  FUZZ_CHECK(minutes >= 0);
  return 0;
}
