#include "collect/mailer_store.h"

#include <string>

#include "base/status.h"
#include "base/text.h"
#include "collect/log_date.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

constexpr std::string_view kStoreName = "BUSYHOUR.DAT";

}  // namespace

void loadMailerStore(const Settings& settings, ActivityRecord& record, platform::Console& console) {
  record = ActivityRecord{};
  if (platform::fileExists(kStoreName)) {
    showStatus(console, settings.debug, "Reading internal data.");
    ActivityBytes bytes{};
    // The store is opened for update, as it is about to be replaced: one that
    // cannot be is refused here, before the log is read. A store that is
    // merely short starts the statistics afresh.
    int code = platform::readRecord(kStoreName, bytes.data(), bytes.size(), /*forUpdate=*/true);
    if (code == 0) {
      record = decodeActivityRecord(bytes);
    } else if (code != exit_code::kReadPastEnd) {
      platform::halt(exit_code::kFileNotOpen);
    }
  } else {
    console.writeLine("BUSYHOUR - Datafile not found, creating new one.");
    if (int code = platform::createEmpty(kStoreName)) platform::halt(code);
  }

  std::string name(displayName(settings.mailSystem));
  if (platform::fileExists(settings.mailLog)) {
    console.write("Including " + name + " activity ");
  } else {
    console.writeLine(name + "-Logfile not found: " + settings.mailLog);
  }
}

void saveMailerStore(const ActivityRecord& record) {
  // The new record goes to a file of its own and replaces the store in one
  // step: a run that fails or is stopped while saving leaves the old store.
  ActivityBytes bytes = encodeActivityRecord(record);
  platform::OutputFile file;
  if (int code = file.create(kStoreName)) platform::halt(code);
  if (int code = file.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()})) platform::halt(code);
  if (int code = file.commit()) platform::halt(code);
}

std::string firstDateOf(std::string_view dateText) {
  int month = monthNumber(piece(dateText, 4, 3));
  std::string date = month < 10 ? "0" : "";
  date += std::to_string(month) + "-";
  date += piece(dateText, 1, 2);
  date += "-";
  date += piece(dateText, 8, 2);
  return date.substr(0, 8);
}

void applyFirstDate(ActivityRecord& record, std::string_view dateText, const Settings& settings,
                    platform::Console& console) {
  console.write(" ");
  if (settings.debug) {
    std::string status(dateText);
    status += " == MM-DD-YY: " + std::to_string(monthNumber(piece(dateText, 4, 3))) + "-";
    status += piece(dateText, 1, 2);
    status += "-";
    status += piece(dateText, 8, 2);
    showStatus(console, settings.debug, status);
  }
  record.firstDate = firstDateOf(dateText);
}
