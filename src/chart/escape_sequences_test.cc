#include "chart/escape_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each byte's step as a letter (t text, . part, S sequence, L lone escape,
// B broken; the last two take the byte again), and each sequence as
// "[parameters final]", colour or not ("c" or "-").
std::string steps(std::string_view bytes) {
  EscapeSequences sequences;
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    switch (sequences.take(static_cast<unsigned char>(bytes[at]))) {
      case EscapeSequences::Step::Text:
        out += 't';
        break;
      case EscapeSequences::Step::Part:
        out += '.';
        break;
      case EscapeSequences::Step::Sequence:
        out += "[" + std::string(sequences.parameters()) + static_cast<char>(sequences.finalByte()) +
               (sequences.isColour() ? " c]" : " -]");
        break;
      case EscapeSequences::Step::LoneEscape:
        out += 'L';
        --at;
        break;
      case EscapeSequences::Step::Broken:
        out += 'B';
        --at;
        break;
    }
  }
  if (sequences.escapePending()) out += '!';
  return out;
}

TEST(EscapeSequences, TellSequencesFromText) {
  const struct {
    const char* bytes;
    const char* steps;
  } cases[] = {
      {"ab", "tt"},
      {"\x1b[1;33mX", "......[1;33m c]t"},
      {"\x1b[0m", "...[0m c]"},
      {"\x1b[mX", "..[m c]t"},         // no parameter: 0
      {"\x1b[2J", "...[2J -]"},        // a sequence, but no colour
      {"\x1b[?25m", ".....[?25m -]"},  // private parameters are no colour
      {"\x1b"
       "AB",
       ".Ltt"},                            // ESC without "[": the byte after it again
      {"\x1b\x1b[0m", ".L...[0m c]"},      // the second ESC opens the sequence
      {"\x1b[1\x01x", "...Btt"},           // broken off by a control byte, which is text
      {"\x1b[1\x1b[0m", "...B...[0m c]"},  // or by an ESC that opens the next
      {"x\x1b", "t.!"},                    // an ESC at the end
      {"\x1b[1;3", "....."},               // a sequence left open at the end
  };
  for (const auto& c : cases) EXPECT_EQ(steps(c.bytes), c.steps) << c.bytes;
}

TEST(EscapeSequences, AnOverlongSequenceIsNoColour) {
  EscapeSequences sequences;
  const std::string bytes = "\x1b[" + std::string(EscapeSequences::kKept + 1, '1') + "m";
  EscapeSequences::Step last = EscapeSequences::Step::Text;
  for (char c : bytes) last = sequences.take(static_cast<unsigned char>(c));
  EXPECT_EQ(last, EscapeSequences::Step::Sequence);
  EXPECT_TRUE(sequences.overlong());
  EXPECT_FALSE(sequences.isColour());
  EXPECT_EQ(sequences.parameters().size(), EscapeSequences::kKept);
}

}  // namespace
