// The program's two stores, BUSYHOUR.DAT (the mailer's minutes per hour and
// where its log was left) and TIMELOG.OPS (the OPUS system's), one
// ActivityRecord each, loaded, saved and begun the same way.
#pragma once

#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/dos_error.h"

struct ActivityStore {
  std::string_view fileName;
  std::string_view readingStatus;  // the debug status line of a load
  std::string_view notFoundLine;   // the console line of a store made afresh
};

inline constexpr ActivityStore kMailerStore{"BUSYHOUR.DAT", "Reading internal data.",
                                            "BUSYHOUR - Datafile not found, creating new one."};
inline constexpr ActivityStore kOpusStore{"TIMELOG.OPS", "Reading internal OPUS data.",
                                          "BUSYHOUR - OPUS-Datafile not found, creating new one."};

// What loading a store for update finds, with nothing written. `code` is 0,
// or the exit code of a run that cannot go on: 5 (or the like) for a store
// that may not be replaced, 103 (file not open) for one that does not open
// for update, `cause` then being the DOS code of that open.
struct StoreLoad {
  int code = 0;
  int cause = 0;
  bool found = false;     // false: a run makes it afresh, empty
  bool cutShort = false;  // shorter than a record: loaded as an empty one
  ActivityRecord record;
};
[[nodiscard]] StoreLoad probeActivityStore(const ActivityStore& store);

// The record of the store into `record`, or an empty one: for a store that
// is not there (then made, empty, at once) or one cut short by an
// interrupted run. A store that cannot be replaced is refused here, before
// any log is read: one that is read-only with 5, one that does not open for
// update with 103.
[[nodiscard]] platform::Failure loadActivityStore(const ActivityStore& store, ActivityRecord& record,
                                                  Reporter& reporter);
// The store read where it must be there, into `record`. No run reads a store
// back (it holds the record it saved): for the tests, which look at what a
// run left.
[[nodiscard]] platform::Failure readActivityStore(const ActivityStore& store, ActivityRecord& record);
// Replaces the store with `record`.
[[nodiscard]] platform::Failure saveActivityStore(const ActivityStore& store, const ActivityRecord& record);

// The mailer's store loaded into `record`, and the mailer log announced.
[[nodiscard]] platform::Failure loadMailerStore(const Settings& settings, ActivityRecord& record, Reporter& reporter);

// The first date of a record, "MM-DD-YY", from a 'dd mmm yy' date text.
std::string firstDateOf(std::string_view dateText);
// The first-date rule: `firstDate` from a 'dd mmm yy' date text, with the
// blank and the debug status line it writes.
void applyFirstDate(ActivityRecord& record, std::string_view dateText, Reporter& reporter);
