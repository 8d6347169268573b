/*
 * Writes the settings of a run as debug lines, and nothing at all when the reporter is not in
 * debug mode. The kind tables decide which parts appear: the rows of the chosen BBS and mailer say
 * whether the OPUS and BINKLEY lines are shown. The helpers above the report keep its columns in
 * line and its control sequences harmless to the console.
 */
#include "diag/config_report.h"

#include <string>
#include <string_view>

#include "base/text.h"
#include "config/system_kinds.h"

namespace {

constexpr std::size_t kShownLength = 15;
// The width of the first colour and the label together. ESC[1;33m is shown in 7 characters, which
// leaves 18 for the label; with the longest form of 15 there are still 10, enough for the 8 of "
// CALLER ".
constexpr int kLabelField = 25;

// A colour sequence or command as the report shows it: its first 15
// characters, ESC written as "^" so that the console does not act on it.
std::string shownForm(std::string_view text) {
  // A copy, so the setting itself keeps its ESC. One character replaces one, and the length stays
  // the same.
  std::string shown(text.substr(0, kShownLength));
  for (char& c : shown) {
    if (c == Settings::kEsc) c = '^';
  }
  return shown;
}

// NO carries a blank to be as long as YES, so the HIGH and NORM columns stay under each other.
std::string_view yesNo(bool flag) { return flag ? "YES" : "NO "; }

// A colour and its neighbour's label: the label is right-aligned so that the
// second colour starts in the same column whatever the first one's length.
std::string colourPair(std::string_view first, std::string_view label, std::string_view second) {
  std::string shown = shownForm(first);
  return shown + rightAligned(label, kLabelField - static_cast<int>(shown.size())) + shownForm(second);
}

}  // namespace

void showConfigReport(const Settings& s, Reporter& reporter) {
  if (!reporter.debug()) return;
  reporter.debugLine();
  if (bbsKind(s.bbsSystem).ownActivityLog) {
    reporter.debugLine(" BBS-SYSTEM: OPUS,  Logfile: " + s.logs.opus);
  } else {
    reporter.debugLine(" BBS-SYSTEM: " + std::string(displayName(s.bbsSystem)));
  }
  if (s.mail) {
    reporter.debugLine(" MAILER-SYSTEM: " + std::string(displayName(s.mailSystem)) + ",  Logfile: " + s.logs.mail);
  }
  // Depends on the mailer kind alone, so these two lines appear even when s.mail is off and the
  // mailer line above is missing.
  if (mailerKind(s.mailSystem).binkTexts) {
    reporter.debugLine(" BINKLEY-Start: " + std::string(1, s.logs.binkStart) + " dd mmm hh:mm:ss " +
                       s.logs.binkStartText);
    reporter.debugLine(" BINKLEY-End  : " + std::string(1, s.logs.binkEnd) + " dd mmm hh:mm:ss " + s.logs.binkEndText);
  }
  if (bbsKind(s.bbsSystem).ownActivityLog) {
    reporter.debugLine(" OPUS-Start: " + std::string(1, s.logs.opusStart) + " dd mmm hh:mm:ss " + s.logs.opusStartText);
    reporter.debugLine(" OPUS-End  : " + std::string(1, s.logs.opusEnd) + " dd mmm hh:mm:ss " + s.logs.opusEndText);
    if (!s.opusCommand.empty()) reporter.debugLine(" COMMAND: " + shownForm(s.opusCommand));
  }
  reporter.debugLine("Characters & Colors:");
  reporter.debugLine(" IBM-ASCII = " + std::string(yesNo(s.glyphs.ibmAscii)) + "     HIGH " +
                     colourPair(s.colours.highlight, " CALLER ", s.colours.callerBars));
  reporter.debugLine(" IBM-ANSI  = " + std::string(yesNo(s.glyphs.ibmAnsi)) + "     NORM " +
                     colourPair(s.colours.normal, " MAILER ", s.colours.mailerBars));
  reporter.debugLine("Messages:");
  reporter.debugLine(" DEFINE    " + s.define);
  reporter.debugLine(" IBMDEFINE " + s.ibmDefine);
  reporter.debugLine(" AVG " + s.avg);
  reporter.debugLine(" HEADER   " + s.header);
  if (s.mail) reporter.debugLine(" MAILHEADER " + s.mailHeader);
  // A braced list of characters, joined in the order average, middle, low, high, and then the low
  // and high of the Ca or Ma pair.
  const std::string ibmCaller = {s.glyphs.ibmCharAvg, s.glyphs.ibmCharMdl,  s.glyphs.ibmCharCLo,
                                 s.glyphs.ibmCharCHi, s.glyphs.ibmCharCaLo, s.glyphs.ibmCharCaHi};
  const std::string ibmMailer = {s.glyphs.ibmCharAvg, s.glyphs.ibmCharMdl,  s.glyphs.ibmCharMLo,
                                 s.glyphs.ibmCharMHi, s.glyphs.ibmCharMaLo, s.glyphs.ibmCharMaHi};
  reporter.debugLine(" IBM-CHARSET  Caller: " + ibmCaller + "   Mailer: " + ibmMailer);
  // Four characters, since the plain set has no Ca or Ma pair. With the defaults the caller's read
  // ">-cC" and the mailer's ">-mM".
  const std::string ascCaller = {s.glyphs.ascCharAvg, s.glyphs.ascCharMdl, s.glyphs.ascCharCLo, s.glyphs.ascCharCHi};
  const std::string ascMailer = {s.glyphs.ascCharAvg, s.glyphs.ascCharMdl, s.glyphs.ascCharMLo, s.glyphs.ascCharMHi};
  reporter.debugLine(" NORM-CHARSET Caller: " + ascCaller + "   Mailer: " + ascMailer);
  // The index gives the letter, so 2 is shown as C; letters without a directory are left out.
  for (std::size_t i = 0; i < s.drives.size(); ++i) {
    if (!s.drives[i].empty())
      reporter.debugLine(" DRIVE " + std::string(1, static_cast<char>('A' + i)) + ": " + s.drives[i]);
  }
  reporter.debugLine();
}
