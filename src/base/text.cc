/*
 * Small conversions on text and numbers that keep no state and throw no errors of their own: a
 * count out of range is clamped and a malformed number reads as 0.
 */
#include "base/text.h"

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // A plain range test, unlike toupper, leaves bytes from 80 hex up alone under any locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string replicate(char ch, int count) {
  if (count < 0) return {};
  if (count > 255) count = 255;
  return std::string(static_cast<std::size_t>(count), ch);
}

namespace {
int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::int32_t readNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < field.size() && field[i] == '$') {
    hex = true;
    ++i;
  }
  if (i == field.size()) return 0;
  std::int64_t value = 0;
  for (; i < field.size(); ++i) {
    int d = digitValue(field[i], hex);
    if (d < 0) return 0;
    // "$1F" gives 1, then 1 * 16 + 15 = 31. The limit is tested after each digit, so the 64-bit
    // value cannot overflow however long the field is.
    value = value * (hex ? 16 : 10) + d;
    // A field that overflows is no number either.
    if (value > 0x7FFFFFFFLL + 1) return 0;
  }
  if (negative) value = -value;
  // 2147483648 passes the loop's limit so that -2147483648 can be read; without the minus sign it
  // is turned down here.
  if (value > 0x7FFFFFFFLL || value < -0x80000000LL) return 0;
  return static_cast<std::int32_t>(value);
}

std::int64_t roundHalfAway(double value) {
  // By hand rather than llround, which alone would have the program load
  // the maths library at every start. A double's fraction is exact.
  const double magnitude = value < 0 ? -value : value;
  auto whole = static_cast<std::int64_t>(magnitude);
  // Adding 0.5 before the cut would turn 0.49999999999999994 into 1; comparing the remainder keeps
  // it at 0.
  if (magnitude - static_cast<double>(whole) >= 0.5) ++whole;
  return value < 0 ? -whole : whole;
}

std::string rightAligned(std::int64_t value, int width) { return rightAligned(std::to_string(value), width); }

std::string rightAligned(std::string_view text, int width) {
  std::string out;
  // Compared as int, so a negative width adds no padding and the unsigned subtraction cannot wrap.
  if (static_cast<int>(text.size()) < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string_view trimTrailingBlanks(std::string_view text) {
  // The result is a view into the caller's characters and is valid only as long as they are.
  std::size_t end = text.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}
