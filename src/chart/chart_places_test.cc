/*
 * Checks the paths and order of the chart files, the chart a file name belongs to, and the choice
 * between TEXTPATH and the BBS configuration. The path tests fill in ChartOutput by hand, while
 * the directory test goes through chartOutputOf. Settings are changed step by step within a test,
 * so an expectation depends on the assignments before it.
 */
#include "chart/chart_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> pathsOf(const std::vector<ChartPlace>& places) {
  std::vector<std::string> paths;
  for (const ChartPlace& p : places) paths.push_back(p.path);
  return paths;
}

TEST(ChartPlaces, EveryFileARunWritesInItsOrder) {
  Settings settings;
  EXPECT_EQ(pathsOf(chartPlaces(settings, {"TXT\\", {"ASC", "ANS"}, "", ""})),
            (std::vector<std::string>{"TXT\\HBAR.ASC", "TXT\\HBAR.ANS"}));
  settings.mailChart = true;
  // chartPlaces adds no separator, so "screns" becomes the beginning of the file names.
  std::vector<ChartPlace> places = chartPlaces(settings, {"screns", {"BBS", "GBS"}, "", ""});
  EXPECT_EQ(pathsOf(places),
            (std::vector<std::string>{"scrensHBAR.BBS", "scrensHBAR.GBS", "scrensHBARMAIL.BBS", "scrensHBARMAIL.GBS"}));
  EXPECT_EQ(places[3].name, "HBARMAIL.GBS");
  EXPECT_EQ(places[3].kind, ChartKind::Mailer);
  EXPECT_EQ(places[3].variant, ChartVariant::Ansi);
  // The web pages after the screens, in a directory of their own.
  places = chartPlaces(settings, {"TXT/", {"ASC", "ANS"}, "WEB/", ""});
  EXPECT_EQ(pathsOf(places), (std::vector<std::string>{"TXT/HBAR.ASC", "TXT/HBAR.ANS", "TXT/HBARMAIL.ASC",
                                                       "TXT/HBARMAIL.ANS", "WEB/HBAR.HTM", "WEB/HBARMAIL.HTM"}));
  // The four screens take places 0 to 3 and the system page 4, which leaves 5 for the mailer page.
  EXPECT_EQ(places[5].variant, ChartVariant::WebPage);
  EXPECT_EQ(places[5].kind, ChartKind::Mailer);
}

TEST(ChartPlaces, NamesAreKnownInAnyCase) {
  EXPECT_EQ(chartKindOfName("hbar.asc"), ChartKind::System);
  EXPECT_EQ(chartKindOfName("HBARMAIL.GBS"), ChartKind::Mailer);
  // The X stands where the base has its dot, so neither base matches.
  EXPECT_EQ(chartKindOfName("HBARX.ASC"), std::nullopt);
  EXPECT_EQ(chartKindOfName("BUSYHOUR.DAT"), std::nullopt);
}

// Keeps each cut as its description and field size, so one comparison checks how many were told
// and what they said.
struct Cuts final : CutReport {
  void valueCut(const ValueCut& cut) override { told.push_back(cut.what + " " + std::to_string(cut.field)); }
  std::vector<std::string> told;
};

TEST(ChartOutputOf, TextPathWinsCutToTheDirectoryField) {
  Settings settings;
  Cuts cuts;
  EXPECT_EQ(chartOutputOf(settings, std::nullopt, &cuts), std::nullopt);
  BbsConfigFields config{"C:\\QBBS\\TXT\\", "Board"};
  EXPECT_EQ(chartOutputOf(settings, config, &cuts), (ChartOutput{"C:\\QBBS\\TXT\\", {"ASC", "ANS"}, "", "Board"}));
  // 71 characters, of which the field keeps 66. The system name still comes from the configuration
  // although its directory is overruled.
  settings.textPath = std::string(70, 'T') + "\\";
  EXPECT_EQ(chartOutputOf(settings, config, &cuts), (ChartOutput{std::string(66, 'T'), {"ASC", "ANS"}, "", "Board"}));
  EXPECT_EQ(cuts.told, (std::vector<std::string>{"TEXTPATH as the charts' directory 66"}));
  settings.htmlPath = "WEB";
  // TEXTPATH is still too long here, but without a CutReport the cut is made and told to nobody.
  EXPECT_EQ(chartOutputOf(settings, config)->htmlDir, "WEB\\");
  settings.htmlPath = "";
  settings.bbsSystem = BbsSystem::Opus;
  settings.textPath = "";
  EXPECT_EQ(chartOutputOf(settings, std::nullopt), (ChartOutput{"", {"BBS", "GBS"}, "", ""}));
}

}  // namespace
