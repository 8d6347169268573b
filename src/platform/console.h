// A model of the DOS text window: 80 columns that wrap by themselves, a
// cursor the program can read and move, 16 colours on 8 backgrounds, clear to
// the end of the line and the bell. Texts are code page 437 bytes.
//
// Two renderings of the same model:
//  - Terminal: live, with ANSI colour and cursor sequences, code page 437
//    shown as UTF-8.
//  - Transcript (output is not a terminal): plain UTF-8 lines, no escape
//    sequences and no bell. A line rewritten in place appears once, in its
//    final form; text written below a line that is still being rewritten
//    comes out as lines of its own, after it, in the order written.
// Every write is checked: a failing one ends the run (exit code 101), and a
// pending Ctrl-Break ends it with 255.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Where rendered bytes go. Returns false when the write failed.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual bool write(std::string_view utf8) = 0;
};

class Console {
 public:
  enum class Rendering { Terminal, Transcript };
  static constexpr int kColumns = 80;

  Console(ConsoleSink& sink, Rendering rendering);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Characters 7 (bell), 8 (back one column), 10 (down one row) and
  // 13 (column 1) act as on DOS; every other byte is a glyph.
  void write(std::string_view text);
  // `text`, then CR LF.
  void writeLine(std::string_view text = {});
  void setColor(int foreground);
  void setBackground(int background);
  // 1-based; a row counts from the first line the run wrote.
  int column() const;
  int row() const;
  // Moves outside the window (column outside 1 to 80, row below 1) are ignored.
  void moveTo(int column, int row);
  void clearToEndOfLine();
  void bell();
  // A whole chart screen as its file holds it, below everything written so
  // far: on a terminal its ANSI sequences act and code page 437 is shown as
  // UTF-8; in the transcript its bytes come out in UTF-8 as they are, CR LF
  // as a line feed, blanks kept. The colours in force afterwards are unknown
  // to the terminal until the next colour is set.
  void showScreen(std::string_view cp437);
  // Text already made for this rendering (UTF-8, with only such sequences as
  // it takes), below everything written so far, as it stands. The colours in
  // force afterwards are unknown to the terminal until the next colour is
  // set.
  void writeRendered(std::string_view utf8);
  bool rendersTerminal() const { return terminal(); }
  // Writes out everything that can no longer change.
  void flush();
  // The end of the run: writes out everything.
  void finish();

  // Failed writes end the run unless this is off (the exit procedure turns
  // it off: no further report is attempted when one of its writes fails).
  void setHaltOnFailure(bool halt);
  bool failed() const;

 private:
  class Renderer;
  class TerminalRenderer;
  class TranscriptRenderer;
  bool terminal() const { return rendering_ == Rendering::Terminal; }
  void checkFailure();

  Rendering rendering_;
  std::unique_ptr<Renderer> renderer_;
  bool haltOnFailure_ = true;
  int foreground_ = 7;
  int background_ = 0;
};

// The process console on standard output, rendered for a terminal when
// standard output is one.
Console& processConsole();

// From now on nothing reaches standard output (a quiet run, for cron); the
// console is kept as before, so that the run itself is unchanged.
void silenceProcessConsole();

// One line on standard output as it stands, not wrapped at 80 columns: for
// lines that name files, which a sysop reads whole, copies or greps.
// `cp437` shown as UTF-8 and a line feed; nothing while the console is
// silenced. A failed write ends the run (exit code 101), as on the console.
void writeStandardOutputLine(std::string_view cp437);

// One line on standard error, written at once: `cp437` shown as UTF-8 and a
// line feed. Failures here are not reported: there is nowhere left to say so.
void writeStandardErrorLine(std::string_view cp437);

// The UTF-8 form of one code page 437 byte, as the screen shows it.
std::string_view cp437ToUtf8(unsigned char byte);

}  // namespace platform
