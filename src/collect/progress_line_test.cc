#include "collect/progress_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/console_reporter.h"
#include "platform/string_sink.h"

namespace {

// The transcript of a pass of `lines` lines whose counter is shown after
// every read, or after reads passed over in steps of `step`.
std::string counted(std::uint32_t lines, std::uint32_t step) {
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  console.write("Counting ");
  ConsoleReporter reporter(console, /*debug=*/false);
  ProgressLine progress(reporter);
  std::uint16_t counter = 0;
  for (std::uint32_t done = 0; done < lines;) {
    const std::uint32_t n = lines - done < step ? lines - done : step;
    counter = static_cast<std::uint16_t>(counter + n);
    if (step == 1) {
      progress.show(counter);
    } else {
      progress.show(counter, n);
    }
    done += n;
  }
  progress.finish();
  console.finish();
  return sink.text;
}

TEST(ProgressLineTest, LinesAtOnceShowWhatLineByLineShows) {
  struct Case {
    std::uint32_t lines;
    const char* transcript;
  } cases[] = {
      {5000, "Counting.5000\n"},
      // Past 65535 the counter starts again at 0, and shorter values leave
      // the last digits of 65535 standing behind them.
      {70000, "Counting.44645\n"},
      {65536, "Counting.05535\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(counted(c.lines, 1), c.transcript) << c.lines;
    EXPECT_EQ(counted(c.lines, 1000), c.transcript) << c.lines;
    EXPECT_EQ(counted(c.lines, 65536), c.transcript) << c.lines;
  }
}

}  // namespace
