// What every log reader's table of cases checks: one pass over a case's
// lines gives the minutes and the resume point worked out for it, and a
// second pass over the same lines adds nothing, as the next run over an
// unchanged log must not.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/hour_table.h"
#include "collect/activity_record.h"
#include "collect/log_key.h"

struct HourAdd {
  int hour;
  int minutes;
};

inline HourTable hourTableOf(const std::vector<HourAdd>& adds) {
  HourTable table{};
  for (const HourAdd& add : adds) table[add.hour] = static_cast<std::uint16_t>(add.minutes);
  return table;
}

// `pass` reads the case's lines into the record it is handed.
inline void expectCountedOnce(ActivityRecord record, const std::function<void(ActivityRecord&)>& pass,
                              const std::vector<HourAdd>& adds, LogKey resumePoint, const char* what) {
  pass(record);
  EXPECT_EQ(record.hourMinutes, hourTableOf(adds)) << what;
  EXPECT_EQ(record.logDate, resumePoint.date) << what;
  EXPECT_EQ(record.logTime, resumePoint.time) << what;
  ActivityRecord again = record;
  pass(again);
  EXPECT_EQ(again.hourMinutes, record.hourMinutes) << what << ", read again";
  EXPECT_EQ(again.logDate, record.logDate) << what << ", read again";
  EXPECT_EQ(again.logTime, record.logTime) << what << ", read again";
}
