#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

TEST(InformationRequest, TheFirstQuestionAskedCounts) {
  using R = InformationRequest;
  struct Case {
    std::vector<const char*> arguments;
    R expected;
  } cases[] = {
      {{}, R::None},
      {{"--help"}, R::Help},
      {{"--version"}, R::Version},
      {{"--help", "--version"}, R::Help},
      {{"--version", "x"}, R::Version},
      {{"x", "--help"}, R::Help},
      {{"-V", "-h"}, R::Version},
      {{"--HELP"}, R::None},
      {{"-h"}, R::Help},
      {{"-V"}, R::Version},
      {{"-v"}, R::None},
      {{"/?"}, R::Help},
      {{"/h"}, R::None},
      {{"--help="}, R::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(informationRequest(c.arguments), c.expected)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
  }
}

TEST(CommandLine, EachOptionAndWhatIsIgnored) {
  struct Case {
    std::vector<const char*> arguments;
    bool check, preview, quiet, directoryGiven;
    const char* directory;
    std::vector<std::string> ignored;
  } cases[] = {
      {{}, false, false, false, false, "", {}},
      {{"-c"}, true, false, false, false, "", {}},
      {{"--check"}, true, false, false, false, "", {}},
      {{"-p"}, false, true, false, false, "", {}},
      {{"--preview"}, false, true, false, false, "", {}},
      {{"-q"}, false, false, true, false, "", {}},
      {{"--quiet"}, false, false, true, false, "", {}},
      {{"-C", "/srv/bbs"}, false, false, false, true, "/srv/bbs", {}},
      {{"-C/srv/bbs"}, false, false, false, true, "/srv/bbs", {}},
      {{"--directory", "bbs"}, false, false, false, true, "bbs", {}},
      {{"--directory=bbs"}, false, false, false, true, "bbs", {}},
      {{"-C"}, false, false, false, true, "", {}},
      {{"-q", "-C", "bbs", "-p"}, false, true, true, true, "bbs", {}},
      // The directory comes from the second -C; "-c" after -C is its value.
      {{"-C", "a", "-C", "-c"}, false, false, false, true, "-c", {}},
      {{"/srv/bbs"}, false, false, false, false, "", {"/srv/bbs"}},
      {{"-qc"}, false, false, false, false, "", {"-qc"}},
      {{"x", "-q", "--check=yes"}, false, false, true, false, "", {"x", "--check=yes"}},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(line.check, c.check) << shown;
    EXPECT_EQ(line.preview, c.preview) << shown;
    EXPECT_EQ(line.quiet, c.quiet) << shown;
    EXPECT_EQ(line.directoryGiven, c.directoryGiven) << shown;
    EXPECT_EQ(line.directory, c.directory) << shown;
    EXPECT_EQ(line.ignored, c.ignored) << shown;
    EXPECT_EQ(line.request, InformationRequest::None) << shown;
  }
}
