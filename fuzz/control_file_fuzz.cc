// BUSYHOUR.CTL as the sysop may have left it: any bytes at all. The whole
// file is read the way a run reads it, a block at a time, and must give the
// settings and complaints that its lines give when applied one by one; every
// text setting must stay within its field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/console_reporter.h"
#include "config/control_file.h"
#include "config/settings.h"
#include "platform/console.h"
#include "platform/string_sink.h"
#include "scratch_dir.h"

namespace {

// Both halves of the complaint check rest on this text: it must open every complaint, and its
// length plus 255 is the longest a complaint may be.
constexpr std::string_view kComplaint = "CTL, unknown command: ";

// Runs on the settings of the whole file and again after each single line, so a value too long is
// caught even when a later line would replace it.
void checkFields(const Settings& s) {
  FUZZ_CHECK(s.logs.mail.size() <= field::kMailLog);
  FUZZ_CHECK(s.logs.opus.size() <= field::kOpusLogPath);
  FUZZ_CHECK(s.textPath.size() <= field::kTextPath);
  FUZZ_CHECK(s.header.size() <= field::kHeader);
  FUZZ_CHECK(s.mailHeader.size() <= field::kHeader);
  FUZZ_CHECK(s.define.size() <= field::kDefine);
  FUZZ_CHECK(s.ibmDefine.size() <= field::kDefine);
  FUZZ_CHECK(s.avg.size() <= field::kAvg);
  for (const std::string* colour :
       {&s.colours.highlight, &s.colours.normal, &s.colours.callerBars, &s.colours.mailerBars}) {
    FUZZ_CHECK(colour->size() <= field::kColour);
  }
  for (const std::string* text :
       {&s.logs.binkStartText, &s.logs.binkEndText, &s.logs.opusStartText, &s.logs.opusEndText}) {
    FUZZ_CHECK(text->size() <= field::kLogText);
    // Only the ASCII letters a to z are refused here. A byte above 127 passes whether char is
    // signed or not.
    for (char c : *text) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  }
  for (char marker : {s.logs.binkStart, s.logs.binkEnd, s.logs.opusStart, s.logs.opusEnd})
    FUZZ_CHECK(!(marker >= 'a' && marker <= 'z'));
  FUZZ_CHECK(s.opusWait.size() <= field::kOpusLine);
  FUZZ_CHECK(s.opusCommand.size() <= field::kOpusLine);
  FUZZ_CHECK(static_cast<int>(s.bbsSystem) <= 2);
  FUZZ_CHECK(static_cast<int>(s.mailSystem) <= 2);
}

// Every setting, as one text, so that two records can be compared.
std::string describe(const Settings& s) {
  std::string out;
  for (const std::string* text :
       {&s.logs.mail, &s.logs.opus, &s.textPath, &s.header, &s.mailHeader, &s.define, &s.ibmDefine, &s.avg,
        &s.colours.highlight, &s.colours.normal, &s.colours.callerBars, &s.colours.mailerBars, &s.logs.binkStartText,
        &s.logs.binkEndText, &s.logs.opusStartText, &s.logs.opusEndText, &s.opusWait, &s.opusCommand}) {
    out += *text;
    // The NUL marks where a text ends. Without it "AB" followed by "C" would read the same as "A"
    // followed by "BC", and two different settings could compare equal.
    out += '\0';
  }
  for (char c :
       {s.logs.binkStart,    s.logs.binkEnd,       s.logs.opusStart,     s.logs.opusEnd,       s.glyphs.ascCharCLo,
        s.glyphs.ascCharCHi, s.glyphs.ascCharMLo,  s.glyphs.ascCharMHi,  s.glyphs.ascCharMdl,  s.glyphs.ascCharAvg,
        s.glyphs.ibmCharCLo, s.glyphs.ibmCharCHi,  s.glyphs.ibmCharCaLo, s.glyphs.ibmCharCaHi, s.glyphs.ibmCharMLo,
        s.glyphs.ibmCharMHi, s.glyphs.ibmCharMaLo, s.glyphs.ibmCharMaHi, s.glyphs.ibmCharMdl,  s.glyphs.ibmCharAvg}) {
    // One character for each marker and glyph, in a fixed order, so these need no separator.
    out += c;
  }
  for (bool b : {s.debug, s.mail, s.mailChart, s.glyphs.mailChartCallerCells, s.glyphs.ibmAscii, s.glyphs.ibmAnsi})
    out += b ? '1' : '0';
  out += static_cast<char>('0' + static_cast<int>(s.bbsSystem));
  out += static_cast<char>('0' + static_cast<int>(s.mailSystem));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::enterScratchDir();
  // Clearing has to come before the write, or the control file would go with the leftovers of the
  // input before.
  fuzz::clearScratchDir();
  fuzz::writeFile("BUSYHOUR.CTL", bytes);

  StringReporter reporter;
  Settings settings;
  // The result must test false for any content, an empty file included: a bad line ends up as a
  // complaint, not as a failed read.
  FUZZ_CHECK(!readControlFile(settings, reporter));
  checkFields(settings);

  // The same lines applied one by one, with the complaints they make.
  Settings oneByOne;
  platform::StringSink complaints;
  platform::Console complaintConsole(complaints, platform::Console::Rendering::Transcript);
  // The expected transcript is built by hand. The colours 12 and 14 are set even when no line is
  // refused, so the reporter's text must hold both changes for a file without complaints too.
  complaintConsole.setColor(12);
  for (const std::string& line : splitControlLines(bytes)) {
    FUZZ_CHECK(line.size() <= 255);
    FUZZ_CHECK(line.find('\r') == std::string::npos && line.find('\n') == std::string::npos);
    // oneByOne is carried from line to line, so a setting given twice ends as the file's order
    // leaves it.
    if (std::optional<std::string> complaint = applyControlLine(oneByOne, line)) {
      complaintConsole.bell();
      complaintConsole.writeLine(*complaint);
    }
    // Fresh settings for each line show what it does on the defaults alone, whatever the lines
    // before it set.
    Settings single;
    if (std::optional<std::string> complaint = applyControlLine(single, line)) {
      FUZZ_CHECK(complaint->compare(0, kComplaint.size(), kComplaint) == 0);
      // A line is at most 255 characters, so a complaint that quotes it whole still fits.
      FUZZ_CHECK(complaint->size() <= kComplaint.size() + 255);
    }
    checkFields(single);
  }
  complaintConsole.setColor(14);
  // Finish the console before complaints.text is compared below.
  complaintConsole.finish();
  FUZZ_CHECK(describe(settings) == describe(oneByOne));
  FUZZ_CHECK(reporter.text() == complaints.text);
  return 0;
}
