#include "collect/log_date.h"

#include <string>

#include "base/text.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The whole text, length included, equals `name` once upper-cased.
bool isName(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (upper(text[i]) != name[i]) return false;
  }
  return true;
}

// Every line of a log has its two-digit fields read: two digits, the usual
// case, need none of the rules for blanks and signs.
std::int32_t twoDigitNumber(std::string_view text, int first) {
  std::string_view field = piece(text, first, 2);
  if (field.size() == 2 && field[0] >= '0' && field[0] <= '9' && field[1] >= '0' && field[1] <= '9') {
    return (field[0] - '0') * 10 + (field[1] - '0');
  }
  return readNumber(field);
}

}  // namespace

int monthNumber(std::string_view text) {
  if (text.empty()) return 0;
  // Only as many letters are looked at as it takes to tell the months apart,
  // so the logs' odd spellings still land somewhere.
  switch (upper(text[0])) {
    case 'J':
      if (text.size() > 1 && upper(text[1]) == 'U') return isName(text, "JUN") ? 6 : 7;
      return 1;
    case 'M':
      return isName(text, "MAY") ? 5 : 3;
    case 'A':
      return isName(text, "APR") ? 4 : 8;
    case 'F':
      return 2;
    case 'S':
      return 9;
    case 'O':
      return 10;
    case 'N':
      return 11;
    case 'D':
      return 12;
    default:
      return 0;
  }
}

DateKey dateKeyOf(std::string_view text) {
  const std::int32_t day = twoDigitNumber(text, 1);
  const std::int32_t month = monthNumber(piece(text, 4, 3));
  const std::int32_t year = twoDigitNumber(text, 8);
  return year * 10000 + month * 100 + day;
}

TimeKey timeKeyOfFields(std::string_view text) {
  return twoDigitNumber(text, 1) * 10000 + twoDigitNumber(text, 4) * 100 + twoDigitNumber(text, 7);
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
