#include "collect/log_date.h"

#include <string>

#include "shell/text.h"

int monthNumber(std::string_view text) {
  const std::string name = upperCase(text);
  if (name.empty()) return 0;
  // Only as many letters are looked at as it takes to tell the months apart,
  // so the logs' odd spellings still land somewhere.
  switch (name[0]) {
    case 'J':
      if (name.size() > 1 && name[1] == 'U') return name == "JUN" ? 6 : 7;
      return 1;
    case 'M': return name == "MAY" ? 5 : 3;
    case 'A': return name == "APR" ? 4 : 8;
    case 'F': return 2;
    case 'S': return 9;
    case 'O': return 10;
    case 'N': return 11;
    case 'D': return 12;
    default: return 0;
  }
}

DateKey dateKeyOf(std::string_view text) {
  const std::int32_t day = readNumber(piece(text, 1, 2));
  const std::int32_t month = monthNumber(piece(text, 4, 3));
  const std::int32_t year = readNumber(piece(text, 8, 2));
  return year * 10000 + month * 100 + day;
}

TimeKey timeKeyOf(std::string_view text) {
  return readNumber(piece(text, 1, 2)) * 10000 + readNumber(piece(text, 4, 2)) * 100 +
         readNumber(piece(text, 7, 2));
}

std::int16_t sessionMinutes(std::string_view start, std::string_view end) {
  const std::int32_t h1 = readNumber(piece(start, 1, 2));
  const std::int32_t t1 = h1 * 3600 + readNumber(piece(start, 4, 2)) * 60 + readNumber(piece(start, 7, 2));
  std::int32_t h2 = readNumber(piece(end, 1, 2));
  // A session runs at most into the next day; only the hours say it did.
  if (h2 < h1) h2 += 24;
  const std::int32_t d = h2 * 3600 + readNumber(piece(end, 4, 2)) * 60 + readNumber(piece(end, 7, 2)) - t1;
  // The statistics have always counted the minute a session starts in as a
  // whole one; an end before the start counts its distance without it.
  const std::int32_t minutes = d >= 0 ? d / 60 + 1 : -d / 60;
  return static_cast<std::int16_t>(minutes);
}
