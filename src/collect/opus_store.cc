#include "collect/opus_store.h"

#include "base/status.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

constexpr char kStoreName[] = "TIMELOG.OPS";

std::string_view bytesOf(const ActivityBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ActivityRecord loadOpusStore(const Settings& settings, platform::Console& console) {
  if (!platform::fileExists(kStoreName)) {
    console.writeLine("BUSYHOUR - OPUS-Datafile not found, creating new one.");
    if (int code = platform::createEmpty(kStoreName)) platform::halt(code);
    return {};
  }
  showStatus(console, settings.debug, "Reading internal OPUS data.");
  ActivityBytes bytes{};
  int code = platform::readRecord(kStoreName, bytes.data(), bytes.size(), /*forUpdate=*/true);
  if (code == 0) return decodeActivityRecord(bytes);
  // A file cut short by an interrupted run starts the counting afresh; one
  // that cannot be opened at all is not silently replaced: the run ends as
  // DOS ended it, on closing a file that never opened.
  if (code == exit_code::kReadPastEnd) return {};
  platform::halt(exit_code::kFileNotOpen);
}

void saveOpusStore(const ActivityRecord& record) {
  platform::OutputFile out;
  if (int code = out.create(kStoreName)) platform::halt(code);
  if (int code = out.write(bytesOf(encodeActivityRecord(record)))) platform::halt(code);
  if (int code = out.commit()) platform::halt(code);
}

ActivityRecord readOpusStore() {
  ActivityBytes bytes{};
  if (int code = platform::readRecord(kStoreName, bytes.data(), bytes.size(), /*forUpdate=*/true)) {
    platform::halt(code);
  }
  return decodeActivityRecord(bytes);
}
