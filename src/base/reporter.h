// What a run shows as it goes, told by the steps that do the work: the
// progress counter of a log pass, the notices of the run's account, the
// complaints, and the lines of the debug report. The steps say what is to be
// shown; where it goes (the console, the findings of --check, a string in a
// test) and whether the debug report is shown at all is the reporter's
// business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Reporter {
 public:
  // Where a log pass shows its counter: where the cursor stood when the pass
  // began (1-based).
  struct Place {
    int column = 0;
    int row = 0;
  };

  // Whether the run shows its debug report and its status lines.
  virtual bool debug() const = 0;

  // Part of a line of the run's account; the line stays open for what
  // follows it (a counter, more text).
  virtual void notice(std::string_view text) = 0;
  // The rest of a line of the account, and its end.
  virtual void noticeLine(std::string_view text = {}) = 0;
  // A line of complaint, in red; with the bell when `bell`.
  virtual void complaint(std::string_view text, bool bell) = 0;
  // A line of the debug report, shown as asked: the caller asks `debug()`.
  // `endLine` false leaves the line open for the next part.
  virtual void debugLine(std::string_view text = {}, bool endLine = true) = 0;
  // The debug status line: a line of the debug report, in debug mode only.
  void status(std::string_view text) {
    if (debug()) debugLine(text);
  }

  // The progress counter: its place, taken when a pass begins.
  virtual Place progressPlace() const = 0;
  // `digits` shown at `place`.
  virtual void showCounter(Place place, std::string_view digits) = 0;
  // Lines of the debug report two rows below the cursor's row, after an
  // empty line; the cursor then goes back where it was.
  virtual void trace(const std::vector<std::string>& lines) = 0;
  // The end of a pass: "." one column left of `place`, the line ended, and
  // the new line cleared.
  virtual void endProgress(Place place) = 0;

 protected:
  ~Reporter() = default;
};
