/*
 * Decides the directory, name and extension of each chart file. chartOutputOf settles the
 * directories and extensions from the settings and the BBS configuration, and chartPlaces joins
 * them with the base names into full paths by plain concatenation. A directory must therefore
 * already end in its separator when it gets there.
 */
#include "chart/chart_places.h"

#include "base/text.h"
#include "config/system_kinds.h"

namespace {

// The dot is part of the base, so "HBARMAIL.GBS" does not start with "HBAR." and the order of the
// tests in chartKindOfName does not matter.
constexpr std::string_view kSystemBase = "HBAR.";
constexpr std::string_view kMailerBase = "HBARMAIL.";

}  // namespace

std::string_view chartBaseName(ChartKind kind) { return kind == ChartKind::Mailer ? kMailerBase : kSystemBase; }

std::optional<ChartKind> chartKindOfName(std::string_view name) {
  const std::string upper = upperCase(name);
  if (upper.starts_with(kMailerBase)) return ChartKind::Mailer;
  if (upper.starts_with(kSystemBase)) return ChartKind::System;
  return std::nullopt;
}

std::optional<ChartOutput> chartOutputOf(const Settings& settings, const std::optional<BbsConfigFields>& config,
                                         CutReport* cuts) {
  const BbsKind& kind = bbsKind(settings.bbsSystem);
  std::optional<ChartOutput> output;
  // A kind without a configuration file has a known place from the start: an empty directory,
  // which leaves the bare file names.
  if (!kind.config.fileName) {
    output = ChartOutput{};
  } else if (config) {
    output = ChartOutput{};
    setText(output->dir, config->textPath, field::kOutputDir);
    output->systemName = config->systemName;
  }
  if (!settings.textPath.empty()) {
    // TEXTPATH is enough to make a place known without a configuration; the system name then stays
    // empty.
    if (!output) output = ChartOutput{};
    // Measured before setText cuts the value. The cut is made with or without `cuts`; only telling
    // it needs the pointer.
    if (settings.textPath.size() > field::kOutputDir && cuts) {
      cuts->valueCut({"TEXTPATH as the charts' directory", settings.textPath, field::kOutputDir});
    }
    setText(output->dir, settings.textPath, field::kOutputDir);
  }
  if (!output) return output;
  output->ext = {std::string(kind.chartExtensions[0]), std::string(kind.chartExtensions[1])};
  endTextDirectory(output->dir);
  // HTMLPATH is new: it always names a directory, never a prefix of names.
  output->htmlDir = settings.htmlPath;
  endDirectory(output->htmlDir);
  return output;
}

std::vector<ChartPlace> chartPlaces(const Settings& settings, const ChartOutput& output) {
  std::vector<ChartPlace> places;
  for (ChartKind kind : {ChartKind::System, ChartKind::Mailer}) {
    if (kind == ChartKind::Mailer && !settings.mailChart) continue;
    for (ChartVariant variant : {ChartVariant::Plain, ChartVariant::Ansi}) {
      // The variant's number is the index into the two extensions, 0 for Plain and 1 for Ansi.
      // WebPage is 2 and would run past the end, so its extension is added apart below.
      std::string name = std::string(chartBaseName(kind)) + output.ext[static_cast<std::size_t>(variant)];
      places.push_back({kind, variant, output.dir, name, output.dir + name});
    }
  }
  if (output.htmlDir.empty()) return places;
  for (ChartKind kind : {ChartKind::System, ChartKind::Mailer}) {
    if (kind == ChartKind::Mailer && !settings.mailChart) continue;
    std::string name = std::string(chartBaseName(kind)) + "HTM";
    places.push_back({kind, ChartVariant::WebPage, output.htmlDir, name, output.htmlDir + name});
  }
  return places;
}
