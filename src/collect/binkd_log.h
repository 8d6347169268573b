// binkd's log: the mailer's busy periods since the last run into BUSYHOUR.DAT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/binkd_line.h"
#include "collect/busy_periods.h"
#include "collect/log_key.h"
#include "collect/log_pass.h"
#include "collect/start_places.h"
#include "collect/yearless_date.h"
#include "config/settings.h"
#include "platform/clock.h"

[[nodiscard]] LogReading readBinkdLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                      const platform::Moment& now);

// What the lines of a binkd log mean: sessions paired by their process
// number, counted as the clock minutes in which at least one was open.
// `now` is the moment of the run: it dates the lines, which carry no year,
// no line of its second or after it counts, and a session open 24 hours by
// then is given up.
//
// The resume point is the end of the last period counted. A later run
// passes over the lines before it and ignores the ends whose start it did
// not see; a period that a session still open may join is left to the run
// that sees that session end or given up, so each period is counted once,
// wherever a run stopped. The minute of the resume point was counted with
// the period that ended in it: a period beginning in it leaves it out.
class BinkdLogLines final : public LogLineHandler, public LineTaker, public LinePreReader {
 public:
  BinkdLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  void line(std::string_view text, ProgressLine& progress) override;
  const LineFilter* filter() const override;
  const LineFilter* widestFilter() const override;
  const LinePreReader* preReader() const override { return this; }
  // What a line says on its own, read on a helper thread.
  void preRead(std::string_view line, PreRead& out) const override;
  // A line the filter let through, taken in during the scan: the same step
  // as `line`, which never needs the progress line while the filter is in
  // use.
  Taken take(std::string_view text, const Offer& where) override;
  bool unixLines() const override { return true; }
  // After the last line: the sessions open 24 hours at the present moment
  // are given up, and the periods they held back are counted.
  void endOfLog(ProgressLine& progress) override;
  // Only the dates given are carried to a later run, as a later pass
  // starts with no session open (start_places.h).
  StartPlaces* startPlaces() override { return &places_; }
  [[nodiscard]] std::optional<std::string> saveState(std::uint64_t context) const override;
  [[nodiscard]] bool restoreState(std::string_view bytes) override;

 private:
  // What the reader takes from a line but its state.
  struct Reading {
    bool binkd = false;  // the head has binkd's shape (readBinkdLine)
    BinkdEvent event = BinkdEvent::Other;
    std::uint64_t session = 0;
    std::uint64_t dayMonth = 0;  // the eight bytes from the day on, as they stand
    TimeKey time = 0;
    std::int32_t inDay = -1;  // the time's seconds in its day; -1: no time
  };
  static_assert(sizeof(Reading) <= sizeof(PreRead::bytes) && alignof(Reading) <= alignof(PreRead));
  static void read(std::string_view text, Reading& out);
  // `progress` is none for a line taken in the scan.
  void step(std::string_view text, ProgressLine* progress);
  // `text` is read only in debug mode, where no line is read on a helper.
  void apply(const Reading& line, std::string_view text, ProgressLine* progress);
  void countFinal(ProgressLine* progress);
  void count(const BusyPeriod& period, ProgressLine* progress);
  void makeFilter();

  const Settings& settings_;
  ActivityRecord& record_;
  Reporter& reporter_;
  const bool debug_;  // the reporter's, asked once: the filters ask it for every line
  YearlessLineDate lineDate_;
  PresentMoment present_;
  std::int64_t presentSeconds_;
  BusyPeriods periods_;
  // The eight bytes from the day on of the last line dated, its day, and
  // that day's midnight in log seconds.
  bool dated_ = false;
  std::uint64_t dayMonth_ = 0;
  LogDay day_;
  std::int64_t dayStart_ = -1;
  LogKey resumedAt_{-1, -1};  // a resume point, and its log seconds
  std::int64_t resumedSeconds_ = -1;
  // With no session open only a start can change anything; with one open,
  // its ends too.
  LineFilter idle_;
  LineFilter busy_;
  bool filterComplete_ = false;
  StartPlaces places_;
};
