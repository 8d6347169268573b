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
#include "platform/clock.h"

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

// The present second: a run whose clock is in the second `now` sees the log
// as far as the mailer had written it (its first `seen` lines), and leaves
// what is dated in that second to the next run, which reads all of them at
// the end of the day. The mailer may write more lines in that second after
// the run: counted by the next run, they must not be taken for lines of a
// second counted before.
struct PresentSecondCase {
  const char* what;
  std::vector<std::string> lines;
  std::size_t seen;
  platform::Moment now;
  std::vector<HourAdd> firstAdds;  // after the run at `now`
  LogKey firstPoint;
  std::vector<HourAdd> adds;  // after the next run
  LogKey point;
};

// `pass` reads the lines into the record with the clock at the moment.
inline void expectLeftToTheNextRun(
    const ActivityRecord& before, const PresentSecondCase& c,
    const std::function<void(ActivityRecord&, const platform::Moment&, const std::vector<std::string>&)>& pass) {
  const std::vector<std::string> written(c.lines.begin(), c.lines.begin() + static_cast<long>(c.seen));
  ActivityRecord record = before;
  pass(record, c.now, written);
  EXPECT_EQ(record.hourMinutes, hourTableOf(c.firstAdds)) << c.what << ", the run in the present second";
  EXPECT_EQ(record.logDate, c.firstPoint.date) << c.what << ", the run in the present second";
  EXPECT_EQ(record.logTime, c.firstPoint.time) << c.what << ", the run in the present second";
  const platform::Moment later{c.now.date, 23, 59, 59};
  expectCountedOnce(
      record, [&](ActivityRecord& r) { pass(r, later, c.lines); }, c.adds, c.point,
      (std::string(c.what) + ", the next run").c_str());
}

// A run over the first k lines of the log `log`; then the log rotated after
// its first m lines (m at least k: the mailer wrote on before the rotation)
// into "<log>.1", or "<log>.1.gz" with `gzip`, and a new log holding the
// rest; then a run over both. For every k and m the store ends as one run
// over all the lines leaves it. `run` passes over the log into the record.
// `run` is told how many of the lines had been written when it ran (k, or
// all of them), for a clock in the second of the last of them.
inline void expectCountedOnceAcrossRotation(const ActivityRecord& before, const std::string& log,
                                            const std::vector<std::string>& lines, std::string_view lineEnd, bool gzip,
                                            const std::function<void(ActivityRecord&, std::size_t written)>& run) {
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
  run(whole, lines.size());
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    for (std::size_t m = k; m <= lines.size(); ++m) {
      std::filesystem::remove(rotated);
      put(log, text(0, k));
      ActivityRecord split = before;
      run(split, k);
      put(rotated, gzip ? gzipBytes(text(0, m)) : text(0, m));
      put(log, text(m, lines.size()));
      run(split, lines.size());
      const std::string what = "stopped after line " + std::to_string(k) + ", rotated after line " + std::to_string(m);
      EXPECT_EQ(split.hourMinutes, whole.hourMinutes) << what;
      EXPECT_EQ(split.logDate, whole.logDate) << what;
      EXPECT_EQ(split.logTime, whole.logTime) << what;
      EXPECT_EQ(split.firstDate, whole.firstDate) << what;
    }
  }
  std::filesystem::remove(rotated);
}

// The same, for a run whose clock does not depend on the lines.
inline void expectCountedOnceAcrossRotation(const ActivityRecord& before, const std::string& log,
                                            const std::vector<std::string>& lines, std::string_view lineEnd, bool gzip,
                                            const std::function<void(ActivityRecord&)>& run) {
  expectCountedOnceAcrossRotation(before, log, lines, lineEnd, gzip,
                                  [&](ActivityRecord& record, std::size_t) { run(record); });
}
