// The control sequences in a chart screen's bytes, told apart from its text
// the way a terminal (ANSI.SYS, or a terminal of today) tells them: ESC "["
// opens a sequence, bytes 0x20 to 0x3F are its parameters and intermediates,
// and one of 0x40 to 0x7E ends it. The charts' colour texts are such
// sequences, ending in "m"; both ways of showing a chart file (on the
// terminal and as a web page) read its bytes through this one reader, a
// byte at a time, so that a file read in blocks is read as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class EscapeSequences {
 public:
  // What a byte is, with the bytes before it.
  enum class Step : std::uint8_t {
    Text,      // a byte of the text
    Part,      // a part of a sequence not yet ended
    Sequence,  // the final byte of a sequence: see `parameters`, `final`
    // Not taken: the ESC before it opened no sequence, or the sequence broke
    // off at it. The byte is to be taken again, as the first after the text.
    LoneEscape,
    Broken,
  };

  [[nodiscard]] Step take(unsigned char byte);

  // Of the sequence the last Sequence ended: its parameter and intermediate
  // bytes (at most kKept of them), whether it had more, and its final byte.
  [[nodiscard]] std::string_view parameters() const { return parameters_; }
  [[nodiscard]] bool overlong() const { return overlong_; }
  [[nodiscard]] unsigned char finalByte() const { return final_; }
  // A colour sequence (ESC "[" digits and ";" "m") that was kept whole.
  [[nodiscard]] bool isColour() const;

  // An ESC at the very end, with nothing after it.
  [[nodiscard]] bool escapePending() const { return state_ == State::Escape; }
  // Forgets a sequence left open at the end of the bytes.
  void reset();

  // No colour sequence a chart carries is longer (its texts hold at most 15
  // characters).
  static constexpr std::size_t kKept = 30;

 private:
  enum class State : std::uint8_t { Text, Escape, Sequence };
  State state_ = State::Text;
  std::string parameters_;
  bool overlong_ = false;
  unsigned char final_ = 0;
};
