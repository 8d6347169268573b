/*
 * Pins the debug settings report as exact text. Each case of a table changes a default Settings
 * object, sends it through a real ConsoleReporter and Console into a string sink, and compares the
 * whole transcript with one assembled from shared blocks for the parts the case leaves alone. A
 * second test compares a run outside debug mode with a console that was only finished.
 */
#include "diag/config_report.h"

#include <gtest/gtest.h>

#include <string>

#include "base/console_reporter.h"
#include "platform/string_sink.h"

namespace {

// The transcript rendering holds back rows that may still change, so finish() must run before the
// text is read. It also cuts trailing blanks, which is why an empty log file name is expected as a
// bare "Logfile:".
std::string transcriptOf(const Settings& settings) {
  platform::StringSink sink;
  {
    platform::Console console(sink, platform::Console::Rendering::Transcript);
    ConsoleReporter reporter(console, settings.debug);
    showConfigReport(settings, reporter);
    console.finish();
  }
  return sink.text;
}

// `n` must not be negative: the cast would turn it into a huge count and the string constructor
// would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// An escape byte is expected as a caret, and a colour sequence is padded to 18 columns: "^[1;33m"
// takes 7, so 11 blanks follow.
const std::string kDefaultColours =
    "Characters & Colors:\n"
    " IBM-ASCII = NO      HIGH ^[1;33m" +
    blanks(11) +
    "CALLER ^[1;37m\n"
    " IBM-ANSI  = NO      NORM ^[0;36m" +
    blanks(11) + "MAILER ^[0;37m\n";

const std::string kDefaultMessages =
    "Messages:\n"
    " DEFINE    M,m = Mailer       C,c = Human Caller\n"
    " IBMDEFINE ║,╥ = Mailer       █,▄ = Human Caller\n"
    " AVG Avg\n"
    " HEADER   Average Percentage of System Usage by Hour for the Last ♠ Days\n";

// Ends with the report's closing blank line, so a case that expects drive lines after the
// character sets has to spell these out instead.
const std::string kDefaultCharsets =
    " IBM-CHARSET  Caller: »─▄█▄█   Mailer: »─╥║╥╫\n"
    " NORM-CHARSET Caller: >-cC   Mailer: >-mM\n"
    "\n";

struct ReportCase {
  const char* name;
  void (*set)(Settings&);
  std::string transcript;
};

TEST(ShowConfigReport, ShowsTheSettingsAsUnderstood) {
  const ReportCase cases[] = {
      {"defaults", [](Settings&) {},
       "\n BBS-SYSTEM: QuickBBS\n" + kDefaultColours + kDefaultMessages + kDefaultCharsets},
      {"OPUS with a long command",
       [](Settings& s) {
         s.bbsSystem = BbsSystem::Opus;
         s.logs.opus = "C:\\OPUS\\OPUS.LOG";
         // Of these 40 characters the report shows the first 15, up to the O.
         s.opusCommand = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
       },
       "\n"
       " BBS-SYSTEM: OPUS,  Logfile: C:\\OPUS\\OPUS.LOG\n"
       " OPUS-Start: # dd mmm hh:mm:ss BINK CONNECT\n"
       " OPUS-End  :   dd mmm hh:mm:ss OPUS\n"
       " COMMAND: ABCDEFGHIJKLMNO\n" +
           kDefaultColours + kDefaultMessages + kDefaultCharsets},
      {"OPUS without a command",
       [](Settings& s) {
         s.bbsSystem = BbsSystem::Opus;
         s.logs.opusStart = 'S';
         s.logs.opusEnd = 'E';
         s.logs.opusEndText = "OPUS OFF";
       },
       "\n"
       " BBS-SYSTEM: OPUS,  Logfile:\n"
       " OPUS-Start: S dd mmm hh:mm:ss BINK CONNECT\n"
       " OPUS-End  : E dd mmm hh:mm:ss OPUS OFF\n" +
           kDefaultColours + kDefaultMessages + kDefaultCharsets},
      {"Binkley with mail off", [](Settings& s) { s.mailSystem = MailerSystem::Binkley; },
       "\n"
       " BBS-SYSTEM: QuickBBS\n"
       " BINKLEY-Start: # dd mmm hh:mm:ss BINK CONNECT\n"
       " BINKLEY-End  : * dd mmm hh:mm:ss BINK END\n" +
           kDefaultColours + kDefaultMessages + kDefaultCharsets},
      {"mail on, widest and empty colours, IBM characters",
       [](Settings& s) {
         s.bbsSystem = BbsSystem::RemoteAccess;
         s.mail = true;
         s.logs.mail = "C:\\FD\\FD.LOG";
         s.glyphs.ibmAscii = true;
         s.glyphs.ibmAnsi = true;
         // With carets for the escapes this takes 15 columns, so 3 blanks complete the 18. The
         // empty normal colour leaves all 18 blank, and with the separating blank that makes the
         // 19 expected after NORM.
         s.colours.highlight = "\x1b[1;33;44m\x1b[05m";
         s.colours.callerBars = "";
         s.colours.normal = "";
         s.avg = "Mean";
         s.glyphs.ibmCharAvg = '\x10';
         s.glyphs.ascCharMHi = '#';
       },
       "\n"
       " BBS-SYSTEM: Remote Access\n"
       " MAILER-SYSTEM: FrontDoor,  Logfile: C:\\FD\\FD.LOG\n"
       "Characters & Colors:\n"
       " IBM-ASCII = YES     HIGH ^[1;33;44m^[05m   CALLER\n"
       " IBM-ANSI  = YES     NORM" +
           blanks(19) +
           "MAILER ^[0;37m\n"
           "Messages:\n"
           " DEFINE    M,m = Mailer       C,c = Human Caller\n"
           " IBMDEFINE ║,╥ = Mailer       █,▄ = Human Caller\n"
           " AVG Mean\n"
           " HEADER   Average Percentage of System Usage by Hour for the Last ♠ Days\n"
           " MAILHEADER Average Percentage of Mailer Usage by Hour for the Last ♠ Days\n"
           " IBM-CHARSET  Caller: ►─▄█▄█   Mailer: ►─╥║╥╫\n"
           " NORM-CHARSET Caller: >-cC   Mailer: >-m#\n"
           "\n"},
      {"D'Bridge",
       [](Settings& s) {
         s.mail = true;
         s.mailSystem = MailerSystem::DBridge;
       },
       "\n"
       " BBS-SYSTEM: QuickBBS\n"
       " MAILER-SYSTEM: D'Bridge,  Logfile:\n" +
           kDefaultColours + kDefaultMessages +
           " MAILHEADER Average Percentage of Mailer Usage by Hour for the Last ♠ Days\n" + kDefaultCharsets},
      {"drive mappings, in the order of the letters",
       [](Settings& s) {
         // D is set before C, yet C is expected first: the entries are indexed by letter, 2 for C
         // and 3 for D.
         s.drives['D' - 'A'] = "/srv/dosemu/drive_d";
         s.drives['C' - 'A'] = "dosc";
       },
       "\n BBS-SYSTEM: QuickBBS\n" + kDefaultColours + kDefaultMessages +
           " IBM-CHARSET  Caller: »─▄█▄█   Mailer: »─╥║╥╫\n"
           " NORM-CHARSET Caller: >-cC   Mailer: >-mM\n"
           " DRIVE C: dosc\n"
           " DRIVE D: /srv/dosemu/drive_d\n"
           "\n"},
  };
  for (const ReportCase& c : cases) {
    // A fresh object for each case, so that none inherits the changes of the one before.
    Settings settings;
    settings.debug = true;
    c.set(settings);
    EXPECT_EQ(transcriptOf(settings), c.transcript) << c.name;
  }
}

// On a terminal finish() sends a colour reset even when nothing was written, so the expected
// output is not empty and is taken from a console that does nothing else. The transcript rendering
// would not do here, as it drops colours.
TEST(ShowConfigReport, OutsideDebugModeNothingAtAllIsWritten) {
  Settings settings;
  settings.mail = true;
  platform::StringSink untouched, reported;
  {
    platform::Console console(untouched, platform::Console::Rendering::Terminal);
    console.finish();
  }
  {
    platform::Console console(reported, platform::Console::Rendering::Terminal);
    ConsoleReporter reporter(console, settings.debug);
    showConfigReport(settings, reporter);
    console.finish();
  }
  EXPECT_EQ(reported.text, untouched.text);
}

}  // namespace
