/*
 * Drives the console model through its public calls and compares the bytes that reach a string
 * sink. The transcript tests cover wrapping, rewriting in place and text written below a held
 * line; the terminal test covers the escape sequences. The last two send one chart screen through
 * both renderings.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/string_sink.h"

namespace {

using platform::Console;

struct Transcript {
  // Declared before the console, which keeps a reference to it: members are built in this order
  // and destroyed in reverse.
  platform::StringSink sink;
  Console console{sink, Console::Rendering::Transcript};
  std::string finished() {
    console.finish();
    return sink.text;
  }
};

TEST(ConsoleTranscript, LinesInOrderWithTrailingBlanksRemoved) {
  Transcript t;
  t.console.writeLine("one  ");
  t.console.write("two");
  t.console.writeLine();
  t.console.writeLine();
  EXPECT_EQ(t.finished(), "one\ntwo\n\n");
}

// The 80th glyph itself moves the cursor to column 1 of the next row, so "y" follows directly with
// no empty row between.
TEST(ConsoleTranscript, WrapsAtEightyColumns) {
  Transcript t;
  t.console.write(std::string(80, 'x'));
  EXPECT_EQ(t.console.column(), 1);
  t.console.writeLine("y");
  EXPECT_EQ(t.finished(), std::string(80, 'x') + "\ny\n");
}

TEST(ConsoleTranscript, CodePage437BecomesUtf8AndTheBellVanishes) {
  Transcript t;
  t.console.writeLine("\xDA\xC4\xBF\x07\xDB");
  EXPECT_EQ(t.finished(), "┌─┐█\n");
}

TEST(ConsoleTranscript, ACounterRewrittenInPlaceAppearsOnceInItsFinalForm) {
  Transcript t;
  t.console.write("Including Binkley activity ");
  int column = t.console.column();
  // Asking for the row makes the transcript hold it back from output, so it can still be
  // rewritten. The counter starts at column 28; the final "." goes to column 27, over the blank,
  // which gives "activity.120".
  int row = t.console.row();
  for (int i = 1; i <= 120; ++i) {
    t.console.moveTo(column, row);
    t.console.write(std::to_string(i));
  }
  t.console.moveTo(column - 1, row);
  t.console.write(".");
  t.console.writeLine();
  t.console.clearToEndOfLine();
  t.console.writeLine("next");
  EXPECT_EQ(t.finished(), "Including Binkley activity.120\nnext\n");
}

TEST(ConsoleTranscript, TracesBelowTheCounterBecomeLinesOfTheirOwn) {
  Transcript t;
  t.console.write("Including OPUS activity ");
  int column = t.console.column();
  int row = t.console.row();
  for (int trace = 1; trace <= 2; ++trace) {
    t.console.moveTo(column, row);
    t.console.write(std::to_string(trace));
    int c = t.console.column();
    int r = t.console.row();
    // The first trace fills rows 4 and 5. The second also starts from row 3, but its line end
    // would land on that text, so it goes to the fresh row 7 instead. In the same way "after" ends
    // up on row 10, not row 2.
    t.console.moveTo(1, r + 2);
    t.console.writeLine();
    t.console.writeLine("??");
    t.console.writeLine("Date: " + std::to_string(trace));
    t.console.moveTo(c, r);
  }
  t.console.moveTo(column - 1, row);
  t.console.write(".");
  t.console.writeLine();
  t.console.clearToEndOfLine();
  t.console.writeLine("after");
  EXPECT_EQ(t.finished(), "Including OPUS activity.2\n\n\n??\nDate: 1\n\n??\nDate: 2\n\nafter\n");
}

TEST(ConsoleTranscript, MovesOutsideTheWindowAreIgnored) {
  Transcript t;
  t.console.write("ab");
  t.console.moveTo(0, 1);
  t.console.moveTo(81, 1);
  t.console.moveTo(1, 0);
  EXPECT_EQ(t.console.column(), 3);
  t.console.writeLine("c");
  EXPECT_EQ(t.finished(), "abc\n");
}

// DOS colour 15 is bright (90) plus ANSI 7, giving 97, and background 1 maps to ANSI 4, giving 44.
// Setting a colour sends nothing until a glyph needs it.
TEST(ConsoleTerminal, ColoursAndCursorAsAnsiSequences) {
  platform::StringSink sink;
  Console console(sink, Console::Rendering::Terminal);
  console.setColor(15);
  console.setBackground(1);
  console.write("\xB3");
  console.setColor(14);
  console.setBackground(0);
  console.write("x");
  console.moveTo(1, 1);
  // A move alone goes out with the next write, or when the console is flushed.
  EXPECT_EQ(sink.text, "\x1b[0;97;44m│\x1b[0;93;40mx");
  console.flush();
  EXPECT_EQ(sink.text, "\x1b[0;97;44m│\x1b[0;93;40mx\x1b[1G");
}

}  // namespace

namespace {

// A chart screen as its file holds it: a form feed, colour sequences, a
// code page 437 block, CR LF line ends and a last line left open.
const std::string kScreen = "\fA \x1b[1;33mB\xdb\r\nC";

// The form feed is dropped so the run above stays visible, and the open last line gets a CR LF
// before the closing colour reset.
TEST(ConsoleScreen, OnATerminalTheSequencesActFromTheTerminalsOwnColours) {
  platform::StringSink sink;
  Console console(sink, Console::Rendering::Terminal);
  console.showScreen(kScreen);
  EXPECT_EQ(sink.text, "\x1b[0mA \x1b[1;33mB█\r\nC\r\n\x1b[0m");
}

// Here the form feed shows as ♀, each CR is dropped, and the open last line is closed with a line
// feed.
TEST(ConsoleScreen, InTheTranscriptTheBytesComeOutAsTheyAreBelowTheRun) {
  Transcript t;
  t.console.writeLine("Finished.");
  t.console.writeLine();
  t.console.showScreen(kScreen);
  // The transcript carries no escape sequence: ESC is its code page 437
  // glyph like every other byte (the plain chart holds none).
  EXPECT_EQ(t.finished(), "Finished.\n\n♀A ←[1;33mB█\nC\n");
}

}  // namespace
