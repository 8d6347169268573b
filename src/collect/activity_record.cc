/*
 * Converts an ActivityRecord to and from its 65 stored bytes and adds to its hour counters within
 * their range. Both directions use the same offsets, so they must change together: text length at
 * 0, text from 1, the two 32-bit values at 9 and 13, 24 two-byte counters from 17.
 */
#include "collect/activity_record.h"

ActivityBytes encodeActivityRecord(const ActivityRecord& record) {
  ActivityBytes out{};
  std::size_t length = record.firstDate.size() < 8 ? record.firstDate.size() : 8;
  out[0] = static_cast<std::uint8_t>(length);
  for (std::size_t i = 0; i < length; ++i) out[1 + i] = static_cast<std::uint8_t>(record.firstDate[i]);
  auto put32 = [&](std::size_t at, std::int32_t value) {
    // Unsigned, so that a negative value shifts as its plain bit pattern.
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(9, record.logDate);
  put32(13, record.logTime);
  for (std::size_t h = 0; h < 24; ++h) {
    out[17 + 2 * h] = static_cast<std::uint8_t>(record.hourMinutes[h]);
    out[18 + 2 * h] = static_cast<std::uint8_t>(record.hourMinutes[h] >> 8);
  }
  return out;
}

ActivityRecord decodeActivityRecord(const ActivityBytes& bytes) {
  ActivityRecord record;
  std::size_t length = bytes[0] < 8 ? bytes[0] : 8;
  record.firstDate.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  auto get32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Starts at the highest byte, which stands last.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + i];
    return static_cast<std::int32_t>(v);
  };
  record.logDate = get32(9);
  record.logTime = get32(13);
  for (std::size_t h = 0; h < 24; ++h) {
    record.hourMinutes[h] = static_cast<std::uint16_t>(bytes[17 + 2 * h] | (bytes[18 + 2 * h] << 8));
  }
  return record;
}

void addMinutes(std::uint16_t& counter, int minutes) {
  // Summed as int: 65530 + 10 gives 65540 and is held at 65535, where 16 bits would wrap to 4.
  int sum = counter + minutes;
  if (sum > 65535) sum = 65535;
  if (sum < 0) sum = 0;
  counter = static_cast<std::uint16_t>(sum);
}
