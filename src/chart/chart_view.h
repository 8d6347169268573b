// A chart screen file as the sysop looks at it on a terminal of today
// (busyhour --show): its code page 437 shown as UTF-8, its colour sequences
// acting where the console is a terminal and left out where it is not (a
// pipe, a file), the form feed that clears a caller's screen as a line break.
//
// Only what a chart writer puts in a file acts on the terminal: the colour
// texts of the control file (HIGH, NORM, CALLER, MAILER), which are ANSI
// colour sequences (ESC [ ... m). Any other control sequence in them is left
// out, so that a file cannot move the cursor or retitle the window; any other
// control character (the OPUS codes a sysop may put in OPUS-WAIT or
// OPUS-COMMAND, such as Ctrl-A for "press Enter", or AVATAR's Ctrl-V) is
// shown in caret notation ("^A"), neither acting nor lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chart/escape_sequences.h"

class ChartView {
 public:
  explicit ChartView(bool colours) : colours_(colours) {}

  // The UTF-8 text of the next bytes of the file. A sequence cut by the end
  // of `cp437` is finished by the next call.
  [[nodiscard]] std::string take(std::string_view cp437);
  // What the end of the file adds: an unfinished sequence shown or left
  // out, the terminal's own colours again, and a line end after a last line
  // without one.
  [[nodiscard]] std::string end();

 private:
  void text(std::string& out, unsigned char byte);

  bool colours_;
  EscapeSequences sequences_;
  bool coloured_ = false;  // a colour sequence has gone out
  bool lineOpen_ = false;  // text has gone out since the last line end
};

// Where a chart file is shown: text made for it, in UTF-8, and whether its
// colour sequences act there (a terminal) or are left out.
class ChartViewOutput {
 public:
  virtual bool colours() const = 0;
  virtual void write(std::string_view utf8) = 0;

 protected:
  ~ChartViewOutput() = default;
};

// Shows the chart file `name` on `output`, read a block at a time: 0, or
// the DOS code of the open or read that failed (what was shown stays).
[[nodiscard]] int showChartFile(std::string_view name, ChartViewOutput& output);
