#include "diag/config_report.h"

#include <string>
#include <string_view>

#include "base/text.h"
#include "config/system_kinds.h"

namespace {

constexpr std::size_t kShownLength = 15;
constexpr int kLabelField = 25;

// A colour sequence or command as the report shows it: its first 15
// characters, ESC written as "^" so that the console does not act on it.
std::string shownForm(std::string_view text) {
  std::string shown(text.substr(0, kShownLength));
  for (char& c : shown) {
    if (c == Settings::kEsc) c = '^';
  }
  return shown;
}

std::string_view yesNo(bool flag) { return flag ? "YES" : "NO "; }

// A colour and its neighbour's label: the label is right-aligned so that the
// second colour starts in the same column whatever the first one's length.
std::string colourPair(std::string_view first, std::string_view label, std::string_view second) {
  std::string shown = shownForm(first);
  return shown + rightAligned(label, kLabelField - static_cast<int>(shown.size())) + shownForm(second);
}

}  // namespace

void showConfigReport(const Settings& s, platform::Console& console) {
  if (!s.debug) return;
  console.setColor(3);
  console.writeLine();
  if (bbsKind(s.bbsSystem).ownActivityLog) {
    console.writeLine(" BBS-SYSTEM: OPUS,  Logfile: " + s.logs.opus);
  } else {
    console.writeLine(" BBS-SYSTEM: " + std::string(displayName(s.bbsSystem)));
  }
  if (s.mail) {
    console.writeLine(" MAILER-SYSTEM: " + std::string(displayName(s.mailSystem)) + ",  Logfile: " + s.logs.mail);
  }
  if (mailerKind(s.mailSystem).binkTexts) {
    console.writeLine(" BINKLEY-Start: " + std::string(1, s.logs.binkStart) + " dd mmm hh:mm:ss " +
                      s.logs.binkStartText);
    console.writeLine(" BINKLEY-End  : " + std::string(1, s.logs.binkEnd) + " dd mmm hh:mm:ss " + s.logs.binkEndText);
  }
  if (bbsKind(s.bbsSystem).ownActivityLog) {
    console.writeLine(" OPUS-Start: " + std::string(1, s.logs.opusStart) + " dd mmm hh:mm:ss " + s.logs.opusStartText);
    console.writeLine(" OPUS-End  : " + std::string(1, s.logs.opusEnd) + " dd mmm hh:mm:ss " + s.logs.opusEndText);
    if (!s.opusCommand.empty()) console.writeLine(" COMMAND: " + shownForm(s.opusCommand));
  }
  console.writeLine("Characters & Colors:");
  console.writeLine(" IBM-ASCII = " + std::string(yesNo(s.glyphs.ibmAscii)) + "     HIGH " +
                    colourPair(s.colours.highlight, " CALLER ", s.colours.callerBars));
  console.writeLine(" IBM-ANSI  = " + std::string(yesNo(s.glyphs.ibmAnsi)) + "     NORM " +
                    colourPair(s.colours.normal, " MAILER ", s.colours.mailerBars));
  console.writeLine("Messages:");
  console.writeLine(" DEFINE    " + s.define);
  console.writeLine(" IBMDEFINE " + s.ibmDefine);
  console.writeLine(" AVG " + s.avg);
  console.writeLine(" HEADER   " + s.header);
  if (s.mail) console.writeLine(" MAILHEADER " + s.mailHeader);
  const std::string ibmCaller = {s.glyphs.ibmCharAvg, s.glyphs.ibmCharMdl,  s.glyphs.ibmCharCLo,
                                 s.glyphs.ibmCharCHi, s.glyphs.ibmCharCaLo, s.glyphs.ibmCharCaHi};
  const std::string ibmMailer = {s.glyphs.ibmCharAvg, s.glyphs.ibmCharMdl,  s.glyphs.ibmCharMLo,
                                 s.glyphs.ibmCharMHi, s.glyphs.ibmCharMaLo, s.glyphs.ibmCharMaHi};
  console.writeLine(" IBM-CHARSET  Caller: " + ibmCaller + "   Mailer: " + ibmMailer);
  const std::string ascCaller = {s.glyphs.ascCharAvg, s.glyphs.ascCharMdl, s.glyphs.ascCharCLo, s.glyphs.ascCharCHi};
  const std::string ascMailer = {s.glyphs.ascCharAvg, s.glyphs.ascCharMdl, s.glyphs.ascCharMLo, s.glyphs.ascCharMHi};
  console.writeLine(" NORM-CHARSET Caller: " + ascCaller + "   Mailer: " + ascMailer);
  for (std::size_t i = 0; i < s.drives.size(); ++i) {
    if (!s.drives[i].empty())
      console.writeLine(" DRIVE " + std::string(1, static_cast<char>('A' + i)) + ": " + s.drives[i]);
  }
  console.writeLine();
  console.setColor(14);
}
