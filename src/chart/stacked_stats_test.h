// The statistics several chart tests draw: mail on, scale 1, mailer parts of
// 16, 4, 7, 0, 2, 1, 0, 0, 3 under totals of 16, 10, 7, 5, 3, 1, 0, 4, 6, the
// average on row 3.
#pragma once

#include "chart/usage_stats.h"

inline UsageStats stackedStats() {
  UsageStats stats;
  stats.totalPercent = {16, 10, 7, 5, 3, 1, 0, 4, 6};
  stats.mailerPercent = {16, 4, 7, 0, 2, 1, 0, 0, 3};
  stats.totalMax = 16;
  stats.mailerMax = 16;
  stats.totalAvgRow = 3;
  return stats;
}
