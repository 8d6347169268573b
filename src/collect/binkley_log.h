// Binkley's log: mailer sessions since the last run into BUSYHOUR.DAT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/line_layout.h"
#include "collect/log_pass.h"
#include "collect/scan/line_filter.h"
#include "collect/session_count.h"
#include "collect/yearless_log.h"
#include "config/settings.h"
#include "platform/clock.h"

[[nodiscard]] LogReading readBinkleyLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                        const platform::Moment& now);

// What the lines of a Binkley log mean: a start line and an end line, each
// recognised by its marker and its text, make one session. `now` dates the
// lines, which carry no year. Each line is read on its own (`Reading`), on
// a helper thread for a long log, and then taken in.
class BinkleyLogLines final : public YearlessLogLines, public LineTaker, public LinePreReader {
 public:
  BinkleyLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  void line(std::string_view text, ProgressLine& progress) override;
  const LineFilter* filter() const override;
  const LineFilter* widestFilter() const override;
  const LinePreReader* preReader() const override { return this; }
  void preRead(std::string_view line, PreRead& out) const override;
  Taken take(std::string_view text, const Offer& where) override;

 private:
  // What a line holds for the reader, whatever its state.
  struct Reading {
    char dayMonth[7];  // as `column` cuts them from the line
    char time[kTimeLength];
    std::uint8_t dayMonthLength;
    std::uint8_t timeLength;
    bool empty;
    bool starts;
    bool ends;
    std::string_view dayMonthText() const { return {dayMonth, dayMonthLength}; }
    std::string_view timeText() const { return {time, timeLength}; }
  };
  static_assert(sizeof(Reading) <= sizeof(PreRead::bytes) && alignof(Reading) <= alignof(PreRead));
  void read(std::string_view text, Reading& out) const;
  // The line with `head` its head, `admitted` or not; `text` is read in
  // debug mode only.
  void apply(const Reading& line, bool admitted, const Head& head, std::string_view text, ProgressLine* progress);

  bool hasEndLine_ = false;
  std::string endLine_;       // debug mode: the first end line of the session
  LineFilter startsAndEnds_;  // the only lines that change anything
  bool filterComplete_ = false;
};
