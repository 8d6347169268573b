// Where the chart screens go and what they are called: the one answer that
// the run's chart writer, its redirect line and `--check` all ask.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_texts.h"
#include "chart/chart_variant.h"
#include "config/bbs_config.h"
#include "config/settings.h"
#include "config/value_cut.h"

enum class ChartKind { System, Mailer };

// The name of a chart screen before its extension.
[[nodiscard]] std::string_view chartBaseName(ChartKind kind);

// Which chart a file name without its directory is, in any letter case.
[[nodiscard]] std::optional<ChartKind> chartKindOfName(std::string_view name);

// Where the charts go: the text directory of the BBS's configuration
// (`config`, when one was read) unless TEXTPATH names another, cut to its
// field (the cut told to `cuts`); OPUS has none of its own. A directory that
// exists gets the separator it lacks. Nothing while no place is known.
[[nodiscard]] std::optional<ChartOutput> chartOutputOf(const Settings& settings,
                                                       const std::optional<BbsConfigFields>& config,
                                                       CutReport* cuts = nullptr);

struct ChartPlace {
  ChartKind kind;
  ChartVariant variant;
  std::string dir;   // the directory, put before the name as it stands
  std::string name;  // "HBAR.ASC"
  std::string path;  // the two together
};

// Every chart file a run writes, in the order it writes them: the screens,
// then the web pages, so that a web directory that fails leaves the BBS's
// own screens brought up to date.
[[nodiscard]] std::vector<ChartPlace> chartPlaces(const Settings& settings, const ChartOutput& output);
