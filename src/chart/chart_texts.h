// The texts of the chart screens that the settings do not hold as they
// stand: where the screens go, the titles with their day counts and the
// average label. Made once the figures are known; the settings stay as read.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "chart/usage_stats.h"
#include "config/settings.h"

// The directory, put before the file names as it stands, and the extensions
// of the plain and the ANSI variant; with HTMLPATH, the directory of the web
// pages too, which name the BBS.
struct ChartOutput {
  std::string dir;                 // at most field::kOutputDir characters
  std::array<std::string, 2> ext;  // of the BBS kind (`system_kinds.h`)
  std::string htmlDir;             // ends in a separator; no web pages when empty
  std::string systemName;          // from the BBS's configuration; empty without one

  bool operator==(const ChartOutput&) const = default;
};

struct ChartTexts {
  ChartOutput output;
  std::string avg;         // exactly 4 characters
  std::string header;      // the system chart's title
  std::string mailHeader;  // the mailer chart's title

  bool operator==(const ChartTexts&) const = default;
};

// The texts for `stats`. With mail off, a mailer header that asks for the
// day count says that there is none.
[[nodiscard]] ChartTexts chartTexts(const Settings& settings, const ChartOutput& output, const UsageStats& stats);

// `header` with its first day-count placeholder (character 6) replaced by
// `days`, cut to 79 characters; a header without one is left alone.
[[nodiscard]] std::string withDayCount(std::string_view header, int days);

// The average label, exactly 4 characters: cut, or padded with blanks.
[[nodiscard]] std::string averageLabel(std::string_view avg);
