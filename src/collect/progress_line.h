// The progress counter of a log pass and the debug traces written below it.
//
// Counting a line costs a few inline instructions; the reporter hears of the
// counter only when it is shown.
//
// The counter is shown at the position where the pass began. A terminal that
// redraws it for every line of a long log would be the slowest part of the
// run, so `show` writes it at most about 20 times a second; `sync` writes the
// latest value at once, and must be called before anything else is written
// to the console during the pass, so that the screen ends up exactly as if
// every value had been written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"

class ProgressLine {
 public:
  // Takes the reporter's present place as the counter position.
  explicit ProgressLine(Reporter& reporter);

  // The counter is 16 bits wide and wraps round to 0 after 65535, as the
  // screen has always shown it.
  void show(std::uint16_t counter) {
    if (counter == 0) wrapped_ = true;
    counter_ = counter;
    if (++sinceCheck_ >= 1024) paced();
  }
  // The counter after `lines` lines at once (lines passed over unread):
  // the same screen as `show` for each of them.
  void show(std::uint16_t counter, std::uint32_t lines) {
    if (lines == 0) return;
    if (static_cast<std::uint32_t>(counter_) + lines > 65535) wrapped_ = true;
    counter_ = counter;
    sinceCheck_ += static_cast<int>(lines < 65536 ? lines : 65536);
    if (sinceCheck_ >= 1024) paced();
  }
  void sync();
  // The counter of a pass that takes up where an earlier one left off, with
  // `counter` read and the counter wrapped round before or not: the screen
  // goes on as it would had every line before been read.
  void resume(std::uint16_t counter, bool wrapped) {
    counter_ = counter;
    wrapped_ = wrapped;
  }
  bool wrapped() const { return wrapped_; }
  // Whether the pass writes its debug traces.
  bool debug() const { return debug_; }
  // Writes `lines` in colour 3 from column 1 two rows below the cursor's row,
  // after an empty line, then colour 14, and returns the cursor.
  void trace(const std::vector<std::string>& lines);
  // The end of the pass: the last counter value, "." one column left of the
  // counter position, a line end, and the new line cleared.
  void finish();

 private:
  void paced();

  Reporter& reporter_;
  Reporter::Place place_;
  bool debug_;
  std::uint16_t counter_ = 0;
  std::uint16_t shown_ = 0;
  bool anyShown_ = false;
  bool wrapped_ = false;
  int sinceCheck_ = 0;
  std::int64_t lastWrite_ = 0;
};
