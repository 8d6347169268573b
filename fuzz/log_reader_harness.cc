/*
 * Runs one log-reading pass on files made from the fuzz input and checks the store it leaves. The
 * first byte holds flags for the store's starting state, the debug setting and empty start texts;
 * the store's bytes follow, and the rest is the log, written under both log names. The record
 * decoded before the pass is the measure for the one decoded after it.
 */
#include "log_reader_harness.h"

#include <algorithm>
#include <vector>

#include "base/console_reporter.h"
#include "collect/activity_record.h"
#include "collect/log_key.h"
#include "scratch_dir.h"

namespace fuzz {

void runLogReader(const std::uint8_t* data, std::size_t size, const std::string& storeName,
                  const std::function<void(Settings&, Reporter&)>& pass) {
  Input input(data, size);
  const std::uint8_t flags = input.byte();
  std::string store;
  if (flags & 2) {
    store.assign(input.bytes(kActivityRecordSize));
  } else if (flags & 4) {
    // The remainder keeps this store shorter than a record, down to empty.
    store.assign(input.bytes(input.byte() % kActivityRecordSize));
  }
  const std::string_view log = input.rest();

  enterScratchDir();
  clearScratchDir();
  if (flags & 6) writeFile(storeName, store);
  writeFile("MAILER.LOG", log);
  writeFile("OPUS.LOG", log);

  ActivityBytes before{};
  // A store of any other length counts as a record of zero bytes, just like no store at all.
  if (store.size() == before.size()) std::copy(store.begin(), store.end(), before.begin());
  const ActivityRecord old = decodeActivityRecord(before);

  Settings settings;
  settings.debug = (flags & 1) != 0;
  settings.mail = true;
  settings.logs.mail = "MAILER.LOG";
  settings.logs.opus = "OPUS.LOG";
  if (flags & 8) {
    settings.logs.binkStartText.clear();
    settings.logs.opusStartText.clear();
  }
  StringReporter reporter(settings.debug);
  pass(settings, reporter);
  (void)reporter.text();

  const std::string saved = readFile(storeName);
  // Whatever the store held before, missing or cut short, the pass must leave one whole record.
  FUZZ_CHECK(saved.size() == kActivityRecordSize);
  std::vector<std::string> expected = {"MAILER.LOG", "OPUS.LOG", storeName};
  std::sort(expected.begin(), expected.end());
  // Sorted names, so a leftover work file fails here.
  FUZZ_CHECK(scratchEntries() == expected);
  ActivityBytes after{};
  std::copy(saved.begin(), saved.end(), after.begin());
  const ActivityRecord now = decodeActivityRecord(after);
  // The resume point moves only forward, in the order of the century window.
  FUZZ_CHECK(!isEarlier(resumePointOf(now), resumePointOf(old)));
  // and never to an odd date.
  FUZZ_CHECK(resumePointOf(now) == resumePointOf(old) || now.logDate == 0 || isRealDate(now.logDate));
  if (log.empty()) FUZZ_CHECK(now.hourMinutes == old.hourMinutes);
}

}  // namespace fuzz
