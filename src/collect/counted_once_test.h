// What every log reader's table of cases checks: one pass over a case's
// lines gives the minutes and the resume point worked out for it, and a
// second pass over the same lines adds nothing, as the next run over an
// unchanged log must not. And over files: runs with logrotate between them
// count every session once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hour_table.h"
#include "collect/activity_record.h"
#include "collect/gzip_bytes_test.h"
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

// A run over the first k lines of the log `log`; then the log rotated after
// its first m lines (m at least k: the mailer wrote on before the rotation)
// into "<log>.1", or "<log>.1.gz" with `gzip`, and a new log holding the
// rest; then a run over both. For every k and m the store ends as one run
// over all the lines leaves it. `run` passes over the log into the record.
inline void expectCountedOnceAcrossRotation(const ActivityRecord& before, const std::string& log,
                                            const std::vector<std::string>& lines, std::string_view lineEnd,
                                            bool gzip, const std::function<void(ActivityRecord&)>& run) {
  const auto text = [&](std::size_t from, std::size_t to) {
    std::string bytes;
    for (std::size_t i = from; i < to; ++i) bytes += lines[i] + std::string(lineEnd);
    return bytes;
  };
  const auto put = [](const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  };
  const std::string rotated = log + (gzip ? ".1.gz" : ".1");
  std::filesystem::remove(rotated);
  put(log, text(0, lines.size()));
  ActivityRecord whole = before;
  run(whole);
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    for (std::size_t m = k; m <= lines.size(); ++m) {
      std::filesystem::remove(rotated);
      put(log, text(0, k));
      ActivityRecord split = before;
      run(split);
      put(rotated, gzip ? gzipBytes(text(0, m)) : text(0, m));
      put(log, text(m, lines.size()));
      run(split);
      const std::string what = "stopped after line " + std::to_string(k) + ", rotated after line " + std::to_string(m);
      EXPECT_EQ(split.hourMinutes, whole.hourMinutes) << what;
      EXPECT_EQ(split.logDate, whole.logDate) << what;
      EXPECT_EQ(split.logTime, whole.logTime) << what;
      EXPECT_EQ(split.firstDate, whole.firstDate) << what;
    }
  }
  std::filesystem::remove(rotated);
}
