/*
 * Takes the text path and the name of the BBS from the first record of its configuration file, and
 * ends directory names with a separator. readBbsConfig picks the layout by the kind of BBS,
 * loadBbsConfig reads the record and decodeBbsConfig cuts the two fields out of it.
 */
#include "config/bbs_config.h"

#include <vector>

#include "base/reporter.h"
#include "base/text.h"
#include "platform/directory.h"
#include "platform/drive_map.h"
#include "platform/file.h"

namespace {

std::string lengthPrefixed(const std::uint8_t* field, std::size_t maxLength) {
  // The first byte is the length; one of 200 in a field of 66 gives 66 characters.
  std::size_t length = field[0] < maxLength ? field[0] : maxLength;
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

}  // namespace

const BbsConfigLayout& bbsConfigLayout(BbsSystem system) { return bbsKind(system).config; }

BbsConfigFields decodeBbsConfig(const BbsConfigLayout& layout, const std::uint8_t* record) {
  return {lengthPrefixed(record + layout.textPathOffset, field::kOutputDir),
          lengthPrefixed(record + layout.systemNameOffset, field::kSystemName)};
}

void endDirectory(std::string& directory) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == '/') return;
  // "C:" alone is the drive's current directory, which a separator would change.
  if (directory.size() == 2 && platform::driveLetterOf(directory) != 0) return;
  // C:/BBS gets a slash; C:\BBS, a mixed path or one without separators gets a backslash.
  bool slashes = directory.find('/') != std::string::npos && directory.find('\\') == std::string::npos;
  directory += slashes ? '/' : '\\';
}

void endTextDirectory(std::string& directory) {
  if (!directory.empty() && platform::directoryExists(directory)) endDirectory(directory);
}

int loadBbsConfig(const BbsConfigLayout& layout, BbsConfigFields& fields) {
  std::vector<std::uint8_t> record(layout.recordSize);
  if (int code = platform::readRecord(layout.fileName, record.data(), record.size())) return code;
  fields = decodeBbsConfig(layout, record.data());
  return 0;
}

platform::Failure readBbsConfig(const Settings& settings, Reporter& reporter, std::optional<BbsConfigFields>& config) {
  // Emptied first, as a missing file is no failure: the caller tells it by the empty config.
  config.reset();
  const BbsConfigLayout& layout = bbsConfigLayout(settings.bbsSystem);
  if (!platform::fileExists(layout.fileName)) return {};
  reporter.status(layout.status);
  BbsConfigFields fields;
  if (int code = loadBbsConfig(layout, fields)) return platform::failureOn(layout.fileName, code);
  // A name of 21 characters gets 29 blanks; the cut to field::kSystemName keeps the count from
  // going negative.
  reporter.noticeLine(replicate(' ', (80 - static_cast<int>(fields.systemName.size())) / 2) + fields.systemName);
  reporter.noticeLine();
  config = fields;
  return {};
}
