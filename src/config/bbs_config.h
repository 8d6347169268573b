// CONFIG.BBS (QuickBBS) and CONFIG.RA (Remote Access): the BBS's text
// directory and its name, from the first record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/reporter.h"
#include "config/settings.h"
#include "config/system_kinds.h"
#include "platform/dos_error.h"

// The layout of the configuration file of a kind that has one (its row in
// `system_kinds.h`).
[[nodiscard]] const BbsConfigLayout& bbsConfigLayout(BbsSystem system);

struct BbsConfigFields {
  std::string textPath;    // at most field::kOutputDir characters
  std::string systemName;  // at most field::kSystemName characters
};

// The two fields of a first record of `layout.recordSize` bytes.
[[nodiscard]] BbsConfigFields decodeBbsConfig(const BbsConfigLayout& layout, const std::uint8_t* record);

// A directory that files are to go into, given a separator when it has none
// ("/" when it is written with "/", else "\\"); a drive letter alone ("C:",
// the drive's current directory) is left as it is.
void endDirectory(std::string& directory);

// A text directory that names an existing directory but does not end in a
// separator gets one ("/" when it is written with "/", else "\"), so that the
// charts land inside it rather than beside it under longer names.
void endTextDirectory(std::string& directory);

// The fields of the first record of the configuration file of `layout`:
// 0, or the DOS code of the failed read (100 for a file shorter than a
// record), with which a run ends.
[[nodiscard]] int loadBbsConfig(const BbsConfigLayout& layout, BbsConfigFields& fields);

// Reads the configuration file of `settings.bbsSystem` into `config` and
// shows the BBS's name centred. Nothing when the file does not exist; the
// failure on it when it exists but cannot be read whole.
[[nodiscard]] platform::Failure readBbsConfig(const Settings& settings, Reporter& reporter,
                                              std::optional<BbsConfigFields>& config);
