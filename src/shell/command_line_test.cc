/*
 * Checks how argument lists are turned into a CommandLine, by tables that pair each list with the
 * result expected. The tests call informationRequest and parseCommandLine and compare what comes
 * back, so no run is started. Plain options, usage errors and --show have separate tables, because
 * the plain one also demands that no question, error or --show turns up. A failing row is named by
 * its first argument.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

// A question counts wherever it stands among the options, even behind an unknown one, but not as a
// value or a bare word: in "-C -h" the "-h" is the directory, and after "--" the "--help" is a
// bare word. Spelling and case must match, so "--HELP", "-v" and "--help=" ask nothing.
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
      {{"-qh"}, R::Help},
      {{"-cV", "-h"}, R::Version},
      {{"--bogus", "--help"}, R::Help},
      {{"--", "--help"}, R::None},
      {{"-C", "-h"}, R::None},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, so the row without arguments gets a name of its
    // own.
    EXPECT_EQ(informationRequest(c.arguments), c.expected) << (c.arguments.empty() ? "(none)" : c.arguments.front());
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
      {{"x", "-q", "/x"}, false, false, true, false, "", {"x", "/x"}},
      // Short options combine as getopt has them; the rest of a cluster
      // after C is the directory, else the next argument is.
      {{"-qc"}, true, false, true, false, "", {}},
      {{"-cq"}, true, false, true, false, "", {}},
      {{"-qp"}, false, true, true, false, "", {}},
      {{"-qC", "bbs"}, false, false, true, true, "bbs", {}},
      {{"-qCbbs"}, false, false, true, true, "bbs", {}},
      {{"-qcCbbs"}, true, false, true, true, "bbs", {}},
      {{"-CqC"}, false, false, false, true, "qC", {}},
      {{"-qC"}, false, false, true, true, "", {}},
      {{"-qC", "-c"}, false, false, true, true, "-c", {}},
      {{"--directory=-q"}, false, false, false, true, "-q", {}},
      // After "--" every argument is a bare word.
      {{"-q", "--", "-c", "/?"}, false, false, true, false, "", {"-c", "/?"}},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(line.check, c.check) << shown;
    EXPECT_EQ(line.preview, c.preview) << shown;
    EXPECT_EQ(line.quiet, c.quiet) << shown;
    // Kept apart from the directory's text because a "-C" that ends the line gives an empty name:
    // directoryGiven is true while directory is "", which is not the same as no -C at all.
    EXPECT_EQ(line.directoryGiven, c.directoryGiven) << shown;
    EXPECT_EQ(line.directory, c.directory) << shown;
    EXPECT_EQ(line.ignored, c.ignored) << shown;
    EXPECT_EQ(line.request, InformationRequest::None) << shown;
    EXPECT_EQ(line.usageError, "") << shown;
    EXPECT_FALSE(line.show) << shown;
  }
}

// The first unknown option is the one reported, and it goes before a bad combination: "-c -p -z"
// complains of '-z', not of the pair. A letter from a cluster is shown with its cluster, as for
// "-qx". The rows with an empty error mark the borders: "--directory" without a value passes here,
// and "-C" takes "--bogus" as its value.
TEST(CommandLine, WhatIsNoOptionOrCannotBeCombinedIsAUsageError) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {
      {{"--preveiw"}, "unknown option '--preveiw'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-qx", "-y"}, "unknown option '-x' in '-qx'"},
      {{"-v"}, "unknown option '-v'"},
      {{"-"}, "unknown option '-'"},
      {{"---"}, "unknown option '---'"},
      {{"--HELP"}, "unknown option '--HELP'"},
      {{"--help="}, "unknown option '--help='"},
      {{"--check=yes"}, "unknown option '--check=yes'"},
      {{"--prev"}, "unknown option '--prev'"},
      {{"--directory"}, ""},
      {{"-C", "--bogus"}, ""},
      {{"x", "--bogus", "-p", "-c"}, "unknown option '--bogus'"},
      {{"-c", "-p"}, "--check and --preview cannot be given together"},
      {{"-pc"}, "--check and --preview cannot be given together"},
      {{"--preview", "-q", "--check"}, "--check and --preview cannot be given together"},
      {{"-c", "-p", "-z"}, "unknown option '-z'"},
      {{"--show", "-c", "HBAR.ASC"}, "--show and --check cannot be given together"},
      {{"-p", "--show", "HBAR.ASC"}, "--show and --preview cannot be given together"},
      {{"--show"}, "--show needs the name of a chart file"},
      {{"--show", "-q"}, "--show needs the name of a chart file"},
      {{"--show", "--", "-q"}, ""},
  };
  for (const Case& c : cases) {
    // No row of this table is empty, so front() needs no guard; a row without arguments would need
    // the one used above.
    EXPECT_EQ(parseCommandLine(c.arguments).usageError, c.error) << c.arguments.front();
  }
}

// The place of --show does not matter: a bare word before it is a file too, so "HBAR.ASC --show
// TXT/HBAR.ANS" gives both, in order. Options may stand between the names, and the value of -C is
// not taken for a file.
TEST(CommandLine, ShowTakesEveryBareWordAsAFile) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<std::string> files;
    bool quiet;
    const char* directory;
  } cases[] = {
      {{"--show", "HBAR.ASC"}, {"HBAR.ASC"}, false, ""},
      {{"HBAR.ASC", "--show", "TXT/HBAR.ANS"}, {"HBAR.ASC", "TXT/HBAR.ANS"}, false, ""},
      {{"--show", "-q", "A", "-C", "bbs", "B"}, {"A", "B"}, true, "bbs"},
      {{"--show", "--", "-A", "--show"}, {"-A", "--show"}, false, ""},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.arguments);
    EXPECT_TRUE(line.show) << c.arguments.front();
    EXPECT_EQ(line.files, c.files) << c.arguments.front();
    // With --show a bare word belongs in files alone, not in both lists.
    EXPECT_TRUE(line.ignored.empty()) << c.arguments.front();
    EXPECT_EQ(line.quiet, c.quiet) << c.arguments.front();
    EXPECT_EQ(line.directory, c.directory) << c.arguments.front();
    EXPECT_EQ(line.usageError, "") << c.arguments.front();
  }
}
