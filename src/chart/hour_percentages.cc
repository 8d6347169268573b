/*
 * Computes the figures of the usage charts from tables of 24 hourly 16-bit values. Table sums and
 * percentages are worked out in wider types and clamped before the narrowing cast, so a large
 * value stops at its limit instead of wrapping round. The functions share no state and can be
 * called in any order.
 */
#include "chart/hour_percentages.h"

#include <algorithm>
#include <cstdlib>

#include "base/text.h"

HourTable hourPercentages(const HourTable& minutes, std::int32_t available) {
  // The factor first, then the product, so that halves round as they did.
  double factor = 100.0 / available;
  HourTable percent{};
  for (std::size_t h = 0; h < percent.size(); ++h) {
    std::int64_t value = std::llabs(roundHalfAway(minutes[h] * factor));
    percent[h] = static_cast<std::uint16_t>(std::min<std::int64_t>(value, 65535));
  }
  return percent;
}

HourTable addedHours(const HourTable& total, const HourTable& part) {
  HourTable sum{};
  for (std::size_t h = 0; h < sum.size(); ++h) {
    sum[h] = static_cast<std::uint16_t>(std::min(total[h] + part[h], 65535));
  }
  return sum;
}

std::int16_t hourMaximum(const HourTable& values) {
  int maximum = -1;
  for (std::uint16_t v : values) maximum = std::max<int>(maximum, v);
  return static_cast<std::int16_t>(std::min(maximum, 32767));
}

double hourMean(const HourTable& values) {
  long sum = 0;
  for (std::uint16_t v : values) sum += v;
  return static_cast<double>(sum) / 24;
}

int averageRow(std::int64_t average, int maximum) {
  for (int r = 1; r <= 16; ++r) {
    if (static_cast<double>(average) < r * static_cast<double>(maximum) / 16) return r;
  }
  return 0;
}

std::string oneDecimal(double value, int width) {
  std::int64_t tenths = roundHalfAway(value * 10);
  std::int64_t magnitude = std::llabs(tenths);
  // The sign is written apart from the digits: -5 tenths has the whole part 0, which alone would
  // lose the minus of "-0.5".
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
  return rightAligned(text, width);
}
