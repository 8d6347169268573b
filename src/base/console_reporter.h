// The reporter of a run on the console, as the DOS tool showed it: the
// account in yellow (14), complaints in light red (12), the debug report in
// cyan (3), the counter where the pass began. The run makes one over the
// process console; the unit tests make one over a console that writes to a
// string, so that they see exactly what a sysop sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "platform/console.h"
#include "platform/string_sink.h"

class ConsoleReporter final : public Reporter {
 public:
  ConsoleReporter(platform::Console& console, bool debug) : console_(console), debug_(debug) {}

  bool debug() const override { return debug_; }
  void notice(std::string_view text) override;
  void noticeLine(std::string_view text = {}) override;
  void complaint(std::string_view text, bool bell) override;
  void debugLine(std::string_view text = {}, bool endLine = true) override;
  Place progressPlace() const override;
  void showCounter(Place place, std::string_view digits) override;
  void trace(const std::vector<std::string>& lines) override;
  void endProgress(Place place) override;

 private:
  platform::Console& console_;
  bool debug_;
};

// A reporter whose console is a transcript kept in a string: for tests, and
// for anything that wants what a step shows as text.
class StringReporter final : public Reporter {
 public:
  explicit StringReporter(bool debug = false)
      : console_(sink_, platform::Console::Rendering::Transcript), reporter_(console_, debug) {}

  // Everything shown so far, as the transcript of a run gives it.
  const std::string& text() {
    console_.finish();
    return sink_.text;
  }

  bool debug() const override { return reporter_.debug(); }
  void notice(std::string_view text) override { reporter_.notice(text); }
  void noticeLine(std::string_view text = {}) override { reporter_.noticeLine(text); }
  void complaint(std::string_view text, bool bell) override { reporter_.complaint(text, bell); }
  void debugLine(std::string_view text = {}, bool endLine = true) override { reporter_.debugLine(text, endLine); }
  Place progressPlace() const override { return reporter_.progressPlace(); }
  void showCounter(Place place, std::string_view digits) override { reporter_.showCounter(place, digits); }
  void trace(const std::vector<std::string>& lines) override { reporter_.trace(lines); }
  void endProgress(Place place) override { reporter_.endProgress(place); }

 private:
  platform::StringSink sink_;
  platform::Console console_;
  ConsoleReporter reporter_;
};
