// Lines of which a whole run changes no more than its last line would.
//
// In a session of the OPUS log, every end line only moves the session's end
// on to its own time: a run of them, read one by one, leaves the end at the
// time of the last one (of those not older than the resume point). A reader
// in such a state describes the lines that are certainly of that kind, and
// lets the line reader pass over a run of them and hand it only the last
// (`LineReader::skipRun`).
//
// Speed only, as everything in collect/scan/ (see `line_filter.h`): a reader
// that offers no run reads the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class LineRun {
 public:
  LineRun() = default;
  // Lines that hold `upperText` at `position` (from 0) once upper-cased (a
  // to z only), and do not begin with `notFirst`.
  LineRun(std::size_t position, std::string_view upperText, char notFirst)
      : position_(position), text_(upperText), notFirst_(notFirst) {}

  [[nodiscard]] bool holds(std::string_view line) const;

 private:
  std::size_t position_ = 0;
  std::string text_;
  char notFirst_ = 0;
};
