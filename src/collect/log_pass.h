// The frame of one pass over a log, shared by the log readers: the log is
// opened with its retries, read line by line through a 32000-byte buffer with
// the progress counter shown for every read, and closed. The readers only
// say what a line means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_cache.h"
#include "collect/progress_line.h"
#include "collect/scan/line_filter.h"
#include "collect/scan/line_run.h"
#include "collect/start_places.h"
#include "config/settings.h"
#include "platform/dos_error.h"
#include "platform/file.h"

// How a pass over a log came out: read to its end, not there to be read,
// read until a read failed, or failed so that the run cannot go on (a log
// that did not open, a store not loaded or not saved). All but the first are
// the sysop's to hear of.
struct LogReading {
  enum class End { Whole, Missing, ReadFault, Failed };
  End end = End::Whole;
  std::string log;                                                  // as the settings name it
  platform::FileAbsence absence = platform::FileAbsence::NotFound;  // Missing: why
  // ReadFault: the read fault, on the log, to end the run with once what
  // was counted is saved; Failed: the failure that ends it at once.
  platform::Failure failure;

  // The reading, ended at once by `f`.
  LogReading& endWith(platform::Failure f) {
    end = End::Failed;
    failure = std::move(f);
    return *this;
  }
};

class LogLineHandler {
 public:
  // One line of the log, without its line end. `progress` is the counter of
  // the pass: sync it before writing anything else to the console.
  virtual void line(std::string_view text, ProgressLine& progress) = 0;
  // The lines that can change anything in the handler's present state, or
  // none when it must see every line. Lines that match none of its patterns
  // are passed over unread, and only counted.
  virtual const LineFilter* filter() const { return nullptr; }
  // A filter that lets through every line any filter `filter` gives does,
  // and what reads the lines it lets through on its own, or none: with them
  // a long log is read on helper threads, which find those lines and read
  // them while the handler takes in the lines found before. The handler's
  // taker is then offered those lines, whatever its filter, with what its
  // pre-reader read and not their text.
  virtual const LineFilter* widestFilter() const { return nullptr; }
  virtual const LinePreReader* preReader() const { return nullptr; }
  // Lines of which a run, read one by one, would change only what its last
  // line changes, or none. Such a run is passed over, counted, and only its
  // last line handed to `lastOfRun`.
  virtual const LineRun* run() const { return nullptr; }
  // The last line of such a run, for the whole run; false, with nothing
  // changed, when the run must be read line by line after all.
  [[nodiscard]] virtual bool lastOfRun(std::string_view text) {
    (void)text;
    return false;
  }
  // Whether the log's lines end at LF (a log written on Unix, where a CR
  // before the LF is dropped) instead of at CR as DOS texts do.
  virtual bool unixLines() const { return false; }
  // After the last line of a log read to its end: what can only be told
  // once no line is left (a session open since a day before the run will
  // never end). Not called when a read failed, as the lines not read may
  // hold what the handler waits for.
  virtual void endOfLog(ProgressLine& progress) { (void)progress; }
  // The places of the start lines handed over, from which a later pass
  // can start (start_places.h); none when the log is not to be cached.
  virtual StartPlaces* startPlaces() { return nullptr; }
  // The state at such a place, whose context was `context`, as bytes from
  // which a later pass over the same log, after a run that stored what this
  // one stores, goes on there exactly as a pass from the start would; none
  // when that cannot be vouched for (which keeps the log from being cached).
  [[nodiscard]] virtual std::optional<std::string> saveState(std::uint64_t context) const {
    (void)context;
    return std::nullopt;
  }
  // Takes up such a state in place of the lines before it; false, with
  // nothing changed, when it does not hold for this pass.
  [[nodiscard]] virtual bool restoreState(std::string_view bytes) {
    (void)bytes;
    return false;
  }

 protected:
  ~LogLineHandler() = default;
};

// Shows `statusText` in debug mode, opens `path` (a failure is Failed, on
// the log's short name) and hands every line to `handler`: first
// those of the part rotated out of it, when there is one (rotated_log.h),
// then its own. A read failure ends the reading like the end of the file,
// with what was counted kept, and is returned as a read fault. With a
// `cache` whose start `handler` takes up, the pass begins there instead, and
// the cache hears where the next pass can begin.
[[nodiscard]] LogReading passOverLog(std::string_view path, std::string_view statusText, Reporter& reporter,
                                     ProgressLine& progress, LogLineHandler& handler, LogCache* cache = nullptr);

// After the store is saved with `record`, from a pass over a log read to
// its end: the cache entry for the next run, from the first place of
// `handler`'s that a later pass can start from.
void saveLogCache(LogCache& cache, LogLineHandler& handler, const ActivityRecord& record);

// A whole mailer pass: BUSYHOUR.DAT loaded and the log announced, the lines
// of `logs.mail` when it exists, the "." that ends the console line, and the
// store saved, also when there was no log; then the log's cache entry. A
// store that does not load or save, or a log that does not open, ends the
// pass at once, Failed, with nothing saved after it.
[[nodiscard]] LogReading passOverMailerLog(std::string_view statusText, const Settings& settings,
                                           ActivityRecord& record, Reporter& reporter, LogLineHandler& handler);

// The reading of a log that is not there to be read (Missing, and why), or
// of one that is, before it is read (Whole).
[[nodiscard]] LogReading missingLog(std::string_view path);
