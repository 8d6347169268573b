#include "chart/chart_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ViewCase {
  std::string bytes;
  const char* onTerminal;
  const char* plain;
};

std::string viewed(const std::string& bytes, bool colours, std::size_t block) {
  ChartView view(colours);
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += block) out += view.take(std::string_view(bytes).substr(at, block));
  return out + view.end();
}

TEST(ChartView, ColoursActOnATerminalOnlyAndCodePage437BecomesUtf8) {
  const ViewCase cases[] = {
      {"", "", ""},
      {"abc", "abc\n", "abc\n"},
      {"a\r\nb\r\n", "a\nb\n", "a\nb\n"},
      // The form feed before the title is a line break.
      {"\f\x1b[1;33m  Title\r\n", "\n\x1b[1;33m  Title\n\x1b[0m", "\n  Title\n"},
      {"\x1b[0;36m\xB3\xDB\xDC\xC4\xBA\x1b[1;37m", "\x1b[0;36m│█▄─║\x1b[1;37m\x1b[0m\n", "│█▄─║\n"},
      {"\x1b[m", "\x1b[m\x1b[0m", ""},
      // Sequences that are no colour never reach the terminal.
      {"\x1b[2J\x1b[10;1Hx", "x\n", "x\n"},
      {"\x1b]0;title\x07x", "^[]0;title^Gx\n", "^[]0;title^Gx\n"},
      // Other control characters (OPUS's Ctrl-A, AVATAR's Ctrl-V) are shown.
      {"Press Enter\x01\r\n\x16\x01\x0Fx", "Press Enter^A\n^V^A^Ox\n", "Press Enter^A\n^V^A^Ox\n"},
      {"\x7F\xFF\x06\t.", "⌂ ^F\t.\n", "⌂ ^F\t.\n"},
      // A sequence cut short by a byte that cannot end it leaves that byte.
      {"\x1b[1;3\r\nx", "\nx\n", "\nx\n"},
      {"x\x1b", "x^[\n", "x^[\n"},
      {"x\x1b[1;33", "x\n", "x\n"},
      {"\x1b[" + std::string(40, '1') + "mx", "x\n", "x\n"},
  };
  for (const ViewCase& c : cases) {
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      EXPECT_EQ(viewed(c.bytes, true, block), c.onTerminal) << c.bytes << " in blocks of " << block;
      EXPECT_EQ(viewed(c.bytes, false, block), c.plain) << c.bytes << " in blocks of " << block;
    }
  }
}

}  // namespace
