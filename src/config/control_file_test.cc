/*
 * Runs control file text through the parser at three depths: single lines, the splitting of raw
 * bytes into lines, and the reading of a file. The line tests are tables. Each row starts from
 * default settings, applies its lines in order, and compares the whole record and the complaints
 * with what the row wants. Values stored cut are told to a report object instead, so those tests
 * gather its text and compare that. The file tests work in a scratch directory made current,
 * because the reader is given no path.
 */
#include "config/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "platform/scratch_directory_test.h"

namespace {

using Lines = std::vector<std::string>;

// One table row. Its lines go into the same Settings one after another, so a row can show that a
// later line overrides an earlier one. `want` is a plain function pointer, so the lambdas given
// for it cannot capture anything.
struct LineCase {
  Lines lines;
  void (*want)(Settings&);  // applied to the defaults: what the lines must leave
  Lines complaints;
};

// For rows whose lines must leave the defaults, whether they were ignored, refused or set a value
// back.
void unchanged(Settings&) {}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The brackets make blanks and tabs at the end of a line visible in a failure message, and show
// where one line stops and the next begins.
std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += "[" + line + "]";
  return out;
}

// Compares the whole record, not just the field a row is about, so a line that also touches some
// other setting fails too.
void expectCase(const LineCase& c) {
  Settings got;
  Lines complaints;
  for (const std::string& line : c.lines) {
    // Complaints are kept in the order of the lines, and a line that gives none adds no entry.
    if (auto complaint = applyControlLine(got, line)) complaints.push_back(*complaint);
  }
  Settings want;
  // The wanted record is also built from the defaults, so a row names just the fields that differ
  // and goes on holding when a default changes.
  c.want(want);
  EXPECT_TRUE(got == want) << joined(c.lines);
  EXPECT_EQ(complaints, c.complaints) << joined(c.lines);
}

// Keywords match in either case, values keep theirs. Field lengths show here too: AVG holds 4
// characters, so "Average" is stored as "Aver", and CALLER holds 15, so 123456789012345678 loses
// its last three digits. A header keeps the blanks it ends in, a path does not.
TEST(ApplyControlLine, KeywordsAreFoundInTheUpperLineValuesTakenAsWritten) {
  const LineCase cases[] = {
      {{"AVG Average"}, [](Settings& s) { s.avg = "Aver"; }, {}},
      {{"avg xyz"}, [](Settings& s) { s.avg = "xyz"; }, {}},
      {{"ASC-CHAR-AVG x"}, [](Settings& s) { s.avg = "x"; }, {}},
      {{"AVG one", "AVG two"}, [](Settings& s) { s.avg = "two"; }, {}},
      // No path ends in a blank or a tab: those after a path are not part of it.
      {{"TEXTPATH C:\\Qbbs\\Txt\\ \t "}, [](Settings& s) { s.textPath = "C:\\Qbbs\\Txt\\"; }, {}},
      {{"MAILLOG FD.LOG  ", "OPUS-LOGPATH O.LOG\t"},
       [](Settings& s) {
         s.logs.mail = "FD.LOG";
         s.logs.opus = "O.LOG";
       },
       {}},
      {{"HEADER Busy  "}, [](Settings& s) { s.header = "Busy  "; }, {}},
      {{"TEXTPATH    D:\\T\\"}, [](Settings& s) { s.textPath = "D:\\T\\"; }, {}},
      {{"   caller \x1b[1;31m"}, [](Settings& s) { s.colours.callerBars = "\x1b[1;31m"; }, {}},
      {{"CALLER 123456789012345678"}, [](Settings& s) { s.colours.callerBars = "123456789012345"; }, {}},
      {{"HIGH \x1b[1;32m", "HEADER Busy \x06 days"},
       [](Settings& s) {
         // Control bytes pass through untouched: ESC in a colour, and byte 6, which is
         // kDayPlaceholder, in a header.
         s.colours.highlight = "\x1b[1;32m";
         s.header = "Busy \x06 days";
       },
       {}},
      {{"NORM n", "DEFINE x = y"},
       [](Settings& s) {
         // The value is the whole rest of the line, its equals sign and inner blanks included.
         s.colours.normal = "n";
         s.define = "x = y";
       },
       {}},
      {{"IBM-DEFINE \xDB = Caller"}, [](Settings& s) { s.ibmDefine = "\xDB = Caller"; }, {}},
      {{"DEBUG on"}, [](Settings& s) { s.debug = true; }, {}},
      {{"IBM-ASCII NO", "IBM-ANSI no"},
       [](Settings& s) {
         // The word after a flag's keyword is not read, so NO switches the flag on just as YES
         // would.
         s.glyphs.ibmAscii = true;
         s.glyphs.ibmAnsi = true;
       },
       {}},
      {{"BBSSYSTEM ra"}, [](Settings& s) { s.bbsSystem = BbsSystem::RemoteAccess; }, {}},
      {{"BBSSYSTEM Opus"}, [](Settings& s) { s.bbsSystem = BbsSystem::Opus; }, {}},
      {{"BBSSYSTEM R", "BBSSYSTEM X"}, unchanged, {}},
      {{"MAILSYSTEM b", "MAILLOG c:\\Bink\\Bink.Log"},
       [](Settings& s) {
         // The kind is found from the lower case b, while the path in the next line keeps its
         // mixed case.
         s.mailSystem = MailerSystem::Binkley;
         s.logs.mail = "c:\\Bink\\Bink.Log";
       },
       {}},
      {{"MAILSYSTEM d"}, [](Settings& s) { s.mailSystem = MailerSystem::DBridge; }, {}},
      {{"MAILSYSTEM binkd  "}, [](Settings& s) { s.mailSystem = MailerSystem::Binkd; }, {}},
      {{"MAILSYSTEM BinkD"}, [](Settings& s) { s.mailSystem = MailerSystem::Binkd; }, {}},
      {{"MAILSYSTEM binkdx"}, [](Settings& s) { s.mailSystem = MailerSystem::Binkley; }, {}},
      {{"MAILSYSTEM B", "MAILSYSTEM fd"}, unchanged, {}},
      {{"MAILCHART yes", "MAILCHAR yes", "MAIL yes", "MAILER m", "MAILHEADER Mail \x06"},
       [](Settings& s) {
         // Five keywords with the same first four letters, in one row: MAILCHART must not be taken
         // for MAILCHAR, nor either of them for MAIL, and each has to reach its own field.
         s.mailChart = true;
         s.glyphs.mailChartCallerCells = true;
         s.mail = true;
         s.colours.mailerBars = "m";
         s.mailHeader = "Mail \x06";
       },
       {}},
      {{"BINK-START x", "BINK-END e"},
       [](Settings& s) {
         // Unlike the chart characters, the session marks are stored in upper case: x becomes X.
         s.logs.binkStart = 'X';
         s.logs.binkEnd = 'E';
       },
       {}},
      {{"BINK-STARTTEXT Bink Connect", "BINK-ENDTEXT bink end \x84"},
       [](Settings& s) {
         // The session texts are stored in upper case as well, but a byte above 127 such as \x84
         // stays as it is.
         s.logs.binkStartText = "BINK CONNECT";
         s.logs.binkEndText = "BINK END \x84";
       },
       {}},
      {{"OPUS-LOGPATH c:\\opus\\opus.log", "OPUS-COMMAND Type 'go'", "OPUS-WAIT wait"},
       [](Settings& s) {
         s.logs.opus = "c:\\opus\\opus.log";
         s.opusCommand = "Type 'go'";
         s.opusWait = "wait";
       },
       {}},
      {{"OPUS-STARTTEXT connect", "OPUS-ENDTEXT end", "OPUS-START s", "OPUS-END e"},
       [](Settings& s) {
         // OPUS-START is also the beginning of OPUS-STARTTEXT. With both in one row, a mark stored
         // as a text, or a text as a mark, would show.
         s.logs.opusStartText = "CONNECT";
         s.logs.opusEndText = "END";
         s.logs.opusStart = 'S';
         s.logs.opusEnd = 'E';
       },
       {}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// A line that begins with ASC-CHAR or IBM-CHAR but names no character of that set changes nothing
// and brings no complaint. CHARCALO is such a name in the ASC set, since Settings has the Ca and
// Ma characters for the IBM set alone.
TEST(ApplyControlLine, ChartCharactersTakeTheValueCharacterAsWritten) {
  const LineCase cases[] = {
      {{"ASC-CHAR.CHARMLO x"}, [](Settings& s) { s.glyphs.ascCharMLo = 'x'; }, {}},
      {{"ASC-CHAR CHARCLO x"}, unchanged, {}},
      {{"ASC-CHARNONE x"}, unchanged, {}},
      {{"ASC-CHARAVG <", "ASC-CHARMDL =", "ASC-CHARCLO o", "ASC-CHARCHI O", "ASC-CHARMHI W"},
       [](Settings& s) {
         // The o and the O differ in case alone, so a value turned to upper case would be caught
         // here.
         s.glyphs.ascCharAvg = '<';
         s.glyphs.ascCharMdl = '=';
         s.glyphs.ascCharCLo = 'o';
         s.glyphs.ascCharCHi = 'O';
         s.glyphs.ascCharMHi = 'W';
       },
       {}},
      {{"ASC-CHARCALO x"}, unchanged, {}},
      {{"IBM-CHARCALO \xB0", "IBM-CHARCAHI \xB1", "IBM-CHARMALO \xB2", "IBM-CHARMAHI \xDB"},
       [](Settings& s) {
         s.glyphs.ibmCharCaLo = '\xB0';
         s.glyphs.ibmCharCaHi = '\xB1';
         s.glyphs.ibmCharMaLo = '\xB2';
         s.glyphs.ibmCharMaHi = '\xDB';
       },
       {}},
      {{"ibm-charclo a", "IBM-CHARCHI b", "IBM-CHARMLO c", "IBM-CHARMHI d", "IBM-CHARAVG e", "IBM-CHARMDL f"},
       [](Settings& s) {
         // Six different letters, so that a value landing in a neighbour's field cannot go
         // unnoticed.
         s.glyphs.ibmCharCLo = 'a';
         s.glyphs.ibmCharCHi = 'b';
         s.glyphs.ibmCharMLo = 'c';
         s.glyphs.ibmCharMHi = 'd';
         s.glyphs.ibmCharAvg = 'e';
         s.glyphs.ibmCharMdl = 'f';
       },
       {}},
      // No value character: the setting keeps what it had.
      {{"ASC-CHARCLO ", "IBM-CHARAVG   ", "BINK-START ", "OPUS-END ", "BBSSYSTEM ", "MAILSYSTEM  "}, unchanged, {}},
      // A value of blanks only is no value either.
      {{"AVG   "}, [](Settings& s) { s.avg = ""; }, {}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// A line without a blank has no value and is searched for a flag word at any place in it: XDEBUG
// sets debug, and even NOMAIL sets mail. The order of the search matters: "debugmail" holds two
// flag words and sets debug alone. A tab does not separate a keyword from its value, so the
// TEXTPATH line counts as one unknown word.
TEST(ApplyControlLine, FlagLinesAreLookedAtWhole) {
  const LineCase cases[] = {
      {{"MAILSYSTEM"}, [](Settings& s) { s.mail = true; }, {}},
      {{"XDEBUG"}, [](Settings& s) { s.debug = true; }, {}},
      {{"debugmail"}, [](Settings& s) { s.debug = true; }, {}},
      {{"MyIBM-ASCII"}, [](Settings& s) { s.glyphs.ibmAscii = true; }, {}},
      {{"IBM-ANSI"}, [](Settings& s) { s.glyphs.ibmAnsi = true; }, {}},
      {{"mailchart"}, [](Settings& s) { s.mailChart = true; }, {}},
      {{"MAILCHAR"}, [](Settings& s) { s.glyphs.mailChartCallerCells = true; }, {}},
      {{"NOMAIL"}, [](Settings& s) { s.mail = true; }, {}},
      {{"TEXTPATH\tC:\\TXT\\"}, unchanged, {"CTL, unknown command: TEXTPATH\tC:\\TXT\\"}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// A comment sign counts in the first column alone; after blanks the line is unknown. Complaints
// show the line without its leading blanks, but a leading tab stays. The 255 character limit
// includes those blanks: 251 of them and "AVG " fill it, so the x is lost and avg becomes empty,
// while 250 leave room for the five characters "WHAT ".
TEST(ApplyControlLine, CommentsEmptyLinesAndUnknownLines) {
  const LineCase cases[] = {
      {{"", "; AVG x", "%AVG x"}, unchanged, {}},
      {{"  ; note"}, unchanged, {"CTL, unknown command: ; note"}},
      {{"   "}, unchanged, {"CTL, unknown command: "}},
      {{"XDEBUG ON"}, unchanged, {"CTL, unknown command: XDEBUG ON"}},
      {{"\tAVG x"}, unchanged, {"CTL, unknown command: \tAVG x"}},
      {{"ZAVG x", "Caller", "binkley x", "BINK-FOO x"},
       unchanged,
       {"CTL, unknown command: ZAVG x", "CTL, unknown command: Caller", "CTL, unknown command: binkley x",
        "CTL, unknown command: BINK-FOO x"}},
      {{"MX x", "MAILBOX x", "OPUSLOG x", "OPUS-FOO x"},
       unchanged,
       {"CTL, unknown command: MX x", "CTL, unknown command: MAILBOX x", "CTL, unknown command: OPUSLOG x",
        "CTL, unknown command: OPUS-FOO x"}},
      {{"  Hello there", "AVG 1"}, [](Settings& s) { s.avg = "1"; }, {"CTL, unknown command: Hello there"}},
      // Only 255 characters of a line count: here the value falls beyond them.
      {{blanks(251) + "AVG x"}, [](Settings& s) { s.avg = ""; }, {}},
      {{blanks(250) + "WHAT IS THIS"}, unchanged, {"CTL, unknown command: WHAT "}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// The blanks and tabs after a path go before its length is measured, so 79 characters and three
// blanks still fit a field of 79. Blanks inside a path stay, as in "My Txt\".
TEST(ApplyControlLine, PathsEndBeforeTheBlanksAndTabsAfterThem) {
  // Exactly field::kTextPath characters. The row's lambda builds the same text again because it
  // cannot capture this one.
  const std::string long79(79, 'p');
  const LineCase cases[] = {
      {{"TEXTPATH C:\\Qbbs\\Txt\\  "}, [](Settings& s) { s.textPath = "C:\\Qbbs\\Txt\\"; }, {}},
      {{"TEXTPATH TXT/ "}, [](Settings& s) { s.textPath = "TXT/"; }, {}},
      {{"TEXTPATH TXT/\t \t"}, [](Settings& s) { s.textPath = "TXT/"; }, {}},
      {{"TEXTPATH My Txt\\ "}, [](Settings& s) { s.textPath = "My Txt\\"; }, {}},
      {{"MAILLOG c:\\fd\\fd.log \t "}, [](Settings& s) { s.logs.mail = "c:\\fd\\fd.log"; }, {}},
      {{"OPUS-LOGPATH opus.log  "}, [](Settings& s) { s.logs.opus = "opus.log"; }, {}},
      {{"DRIVE C: /srv/c\t"}, [](Settings& s) { s.drives[2] = "/srv/c"; }, {}},
      // A path that fills its field before the blanks is whole.
      {{"TEXTPATH " + long79 + "   "}, [](Settings& s) { s.textPath = std::string(79, 'p'); }, {}},
      // Other texts keep their blanks.
      {{"AVG A  "}, [](Settings& s) { s.avg = "A  "; }, {}},
      {{"OPUS-WAIT Wait \t"}, [](Settings& s) { s.opusWait = "Wait \t"; }, {}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// Letters map to an index from A = 0, so C is 2 and E is 4. The colon may be missing, and a later
// line for the same letter wins. A refused line is shown whole, with the blanks it ends in.
TEST(ApplyControlLine, DriveLinesMapALetterInEitherCase) {
  const LineCase cases[] = {
      {{"DRIVE C: /srv/dosemu/drive_c"}, [](Settings& s) { s.drives[2] = "/srv/dosemu/drive_c"; }, {}},
      {{"drive d:   dosd  "}, [](Settings& s) { s.drives[3] = "dosd"; }, {}},
      {{"DRIVE D: dosd\t"}, [](Settings& s) { s.drives[3] = "dosd"; }, {}},
      {{"DRIVE e /mnt/e"}, [](Settings& s) { s.drives[4] = "/mnt/e"; }, {}},
      {{"DRIVE C: one", "DRIVE c: two"}, [](Settings& s) { s.drives[2] = "two"; }, {}},
      {{"DRIVE C: D:\\BBS"}, [](Settings& s) { s.drives[2] = "D:\\BBS"; }, {}},
      // No letter, or no directory: nothing is mapped, and the line is shown.
      {{"DRIVE 1: /x"}, unchanged, {"CTL, unknown command: DRIVE 1: /x"}},
      {{"DRIVE C:"}, unchanged, {"CTL, unknown command: DRIVE C:"}},
      {{"DRIVE C:   "}, unchanged, {"CTL, unknown command: DRIVE C:   "}},
      {{"DRIVE"}, unchanged, {"CTL, unknown command: DRIVE"}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// A later line holding blanks alone clears the path, which Settings takes as no web pages at all.
TEST(ApplyControlLine, HtmlPathEndsAtItsLastCharacterThatIsNeitherBlankNorTab) {
  const LineCase cases[] = {
      {{"HTMLPATH /var/www/bbs/"}, [](Settings& s) { s.htmlPath = "/var/www/bbs/"; }, {}},
      {{"htmlpath   WWW \t \t"}, [](Settings& s) { s.htmlPath = "WWW"; }, {}},
      {{"HTMLPATH C:\\My Web\\ "}, [](Settings& s) { s.htmlPath = "C:\\My Web\\"; }, {}},
      {{"HTMLPATH WWW", "HTMLPATH    "}, [](Settings& s) { s.htmlPath = ""; }, {}},
      // Cut to 79 characters, as TEXTPATH is.
      {{"HTMLPATH " + std::string(80, 'w')}, [](Settings& s) { s.htmlPath = std::string(79, 'w'); }, {}},
      {{"HTMLPATH\tWWW"}, unchanged, {"CTL, unknown command: HTMLPATH\tWWW"}},
  };
  for (const LineCase& c : cases) expectCase(c);
}

// CR LF, LF and a CR by itself each end one line, so two LF in a row leave an empty line between
// them. A line end at the very end starts no further line. Ctrl-Z ends the text wherever it
// stands, even within a line. An overlong line is cut to 255 characters, here A and 254 x, and the
// next line still starts after its line end.
TEST(SplitControlLines, DosAndUnixLineEndsAndCtrlZ) {
  const struct {
    // Some literals are broken in two after \x1a because a hex escape takes in all the hex digits
    // that follow it, and the letters A and C are such digits.
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"A\r\nB\nC", {"A", "B", "C"}},
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"A\rB\n\nC", {"A", "B", "", "C"}},
      {"A\r\nB\x1a"
       "C\r\nD\r\n",
       {"A", "B"}},
      {"\x1a"
       "A\r\n",
       {}},
      {"A\tB \xDB\r\n", {"A\tB \xDB"}},
      // Only the characters a line can use are kept, however long it is.
      {"A" + std::string(300, 'x') + "\r\nB", {"A" + std::string(254, 'x'), "B"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitControlLines(c.bytes), c.lines) << c.bytes;
}

// Every report of a reading, one a line, as a check would list them.
class StringReport final : public ControlFileReport {
 public:
  // Complaints and cuts go into the same text, so a test also sees in which order they came.
  void unknownCommand(std::string_view complaint) override { text += std::string(complaint) + "\n"; }
  void valueCut(const ValueCut& cut) override {
    // Gives the length of the value and the length kept: "Average" in a field of 4 reads "AVG
    // 7>4".
    text += cut.what + " " + std::to_string(cut.value.size()) + ">" + std::to_string(cut.field) + "\n";
  }
  // Grows over the life of the object; a test that wants a fresh start makes a new report.
  std::string text;
};

// The limits are tested from both sides: 80 characters in a field of 79 are told, 79 are not, and
// "Avg " with its blank just fills the 4 of AVG. The setting is named in upper case however the
// line wrote it. For DRIVE the slash counts too, which makes 129 characters against 128.
TEST(ApplyControlLine, EveryValueStoredCutIsTold) {
  const struct {
    std::string line;
    std::string report;
  } cases[] = {
      {"TEXTPATH " + std::string(80, 'T'), "TEXTPATH 80>79\n"},
      {"TEXTPATH " + std::string(79, 'T') + "   ", ""},
      {"MAILLOG " + std::string(97, 'M'), "MAILLOG 97>96\n"},
      {"OPUS-LOGPATH " + std::string(80, 'O'), "OPUS-LOGPATH 80>79\n"},
      {"AVG Average", "AVG 7>4\n"},
      {"AVG Avg ", ""},
      {"caller 123456789012345678", "CALLER 18>15\n"},
      {"BINK-STARTTEXT " + std::string(51, 'b'), "BINK-STARTTEXT 51>50\n"},
      {"DRIVE c: /" + std::string(128, 'd'), "DRIVE C: 129>128\n"},
      {"HEADER " + std::string(79, 'h'), ""},
  };
  for (const auto& c : cases) {
    Settings settings;
    StringReport report;
    // A cut is no complaint: the line was understood, so the return value stays empty and the
    // report alone learns of it.
    EXPECT_EQ(applyControlLine(settings, c.line, &report), std::nullopt) << c.line;
    EXPECT_EQ(report.text, c.report) << c.line;
  }
}

// Makes the scratch directory current for the length of a test, since readControlLines looks for
// BUSYHOUR.CTL there.
class ReadControlLines : public platform::ScratchDirectoryTest {
 protected:
  // The base class goes first because dir_ is its member and is used right after.
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  // The reverse order: the process leaves dir_ before the base class tears down, as some systems
  // refuse to remove a current directory.
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ScratchDirectoryTest::TearDown();
  }
  // The current directory belongs to the whole process, so it has to be put back for the tests
  // that follow.
  std::filesystem::path previous_;
};

TEST_F(ReadControlLines, TheFileIsOptionalAndItsComplaintsAreReported) {
  Settings settings;
  // A value left from before: a reading starts by setting everything back to the defaults, even
  // when there is no file.
  settings.avg = "old";
  StringReport report;
  ControlFileRead read = readControlLines(settings, report);
  EXPECT_EQ(read.code, 0);
  EXPECT_TRUE(settings == Settings{});

  // One good flag, one misspelt keyword and one value too long. The reading goes on after the
  // unknown line and still returns 0, and the two reports come in file order.
  write("BUSYHOUR.CTL", "MAIL\r\nTEXTPAHT TXT\r\nAVG Average\r\n");
  read = readControlLines(settings, report);
  EXPECT_EQ(read.code, 0);
  EXPECT_TRUE(settings.mail);
  EXPECT_EQ(report.text, "CTL, unknown command: TEXTPAHT TXT\nAVG 7>4\n");
}

TEST_F(ReadControlLines, AFileThatIsNoFileCannotBeOpened) {
  std::filesystem::create_directory(dir_ / "BUSYHOUR.CTL");
  Settings settings;
  StringReport report;
  // A directory is no file: nothing to read, and nothing read.
  EXPECT_EQ(readControlLines(settings, report).code, 0);
}

#ifndef _WIN32
// A control file of 128 MB, one endless line of NULs (a sparse file): read a
// block at a time, it takes no more memory than a small one.
TEST_F(ReadControlLines, ALargeFileIsReadInBoundedMemory) {
  write("BUSYHOUR.CTL", "");
  // Growing the empty file fills it with zero bytes: 128 << 20 is 134217728 of them, with no line
  // end among them.
  std::filesystem::resize_file(dir_ / "BUSYHOUR.CTL", std::uintmax_t{128} << 20);
  // ru_maxrss is the highest memory use of the process so far and does not fall again, so the
  // difference of two samples is what the reading added to that peak.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  Settings settings;
  StringReport report;
  EXPECT_EQ(readControlLines(settings, report).code, 0);
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // Linux counts ru_maxrss in KB, so the limit is 32 MB, a quarter of the file: holding the whole
  // file in memory would exceed it.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "KB more at the peak";
  // The NULs are neither blanks nor a line end, so they form one unknown line, of which 255
  // characters are kept.
  EXPECT_EQ(report.text, "CTL, unknown command: " + std::string(255, '\0') + "\n");
}
#endif

}  // namespace
