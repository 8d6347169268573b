#include "collect/activity_store.h"

#include "base/reporter.h"
#include "base/text.h"
#include "collect/log_date.h"
#include "platform/exit_code.h"
#include "platform/file.h"

namespace {

std::string_view bytesOf(const ActivityBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

StoreLoad probeActivityStore(const ActivityStore& store) {
  StoreLoad load;
  load.found = platform::fileExists(store.fileName);
  // What is in its place but no file (a FIFO, a device) is refused; a
  // symbolic link to nowhere is replaced like any store, never followed.
  if (int code = platform::checkReplaceable(store.fileName)) {
    load.code = load.cause = code;
    return load;
  }
  if (!load.found) return load;
  ActivityBytes bytes{};
  int code = platform::readRecord(store.fileName, bytes.data(), bytes.size(), /*forUpdate=*/true);
  if (code == 0) {
    load.record = decodeActivityRecord(bytes);
  } else if (code == platform::exit_code::kReadPastEnd) {
    // A file cut short by an interrupted run starts the counting afresh.
    load.cutShort = true;
  } else {
    // One that cannot be opened at all is not silently replaced: the run
    // ends as DOS ended it, on closing a file that never opened.
    load.code = platform::exit_code::kFileNotOpen;
    load.cause = code;
  }
  return load;
}

platform::Failure loadActivityStore(const ActivityStore& store, ActivityRecord& record, Reporter& reporter) {
  if (platform::fileExists(store.fileName)) {
    reporter.status(store.readingStatus);
  } else {
    reporter.noticeLine(store.notFoundLine);
  }
  StoreLoad load = probeActivityStore(store);
  if (load.code) return platform::failureOn(store.fileName, load.code);
  record = load.record;
  if (!load.found) return platform::replaceFile(store.fileName, "", platform::Durability::Flushed);
  return {};
}

platform::Failure readActivityStore(const ActivityStore& store, ActivityRecord& record) {
  ActivityBytes bytes{};
  if (int code = platform::readRecord(store.fileName, bytes.data(), bytes.size(), /*forUpdate=*/true)) {
    return platform::failureOn(store.fileName, code);
  }
  record = decodeActivityRecord(bytes);
  return {};
}

platform::Failure saveActivityStore(const ActivityStore& store, const ActivityRecord& record) {
  // The new record goes to a file of its own and replaces the store in one
  // step: a run that fails or is stopped while saving leaves the old store.
  return platform::replaceFile(store.fileName, bytesOf(encodeActivityRecord(record)), platform::Durability::Flushed);
}

platform::Failure loadMailerStore(const Settings& settings, ActivityRecord& record, Reporter& reporter) {
  if (platform::Failure failure = loadActivityStore(kMailerStore, record, reporter)) return failure;
  std::string name(displayName(settings.mailSystem));
  if (platform::fileExists(settings.logs.mail)) {
    reporter.notice("Including " + name + " activity ");
  } else {
    reporter.noticeLine(name + "-Logfile not found: " + settings.logs.mail);
  }
  return {};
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

void applyFirstDate(ActivityRecord& record, std::string_view dateText, Reporter& reporter) {
  reporter.notice(" ");
  if (reporter.debug()) {
    std::string status(dateText);
    status += " == MM-DD-YY: " + std::to_string(monthNumber(piece(dateText, 4, 3))) + "-";
    status += piece(dateText, 1, 2);
    status += "-";
    status += piece(dateText, 8, 2);
    reporter.debugLine(status);
  }
  record.firstDate = firstDateOf(dateText);
}
