/*
 * Sorts bytes into text and sequences with a three-state machine. LoneEscape and Broken have
 * already put the state back to text without consuming the byte, so the caller must pass the same
 * byte again. The kept parameters last until the next ESC "[" or a reset clears them.
 */
#include "chart/escape_sequences.h"

namespace {

constexpr unsigned char kEscape = 27;

bool parameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool endsSequence(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

EscapeSequences::Step EscapeSequences::take(unsigned char byte) {
  switch (state_) {
    case State::Text:
      if (byte != kEscape) return Step::Text;
      state_ = State::Escape;
      return Step::Part;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Sequence;
        parameters_.clear();
        overlong_ = false;
        return Step::Part;
      }
      state_ = State::Text;
      return Step::LoneEscape;
    case State::Sequence:
      if (parameterOrIntermediate(byte)) {
        if (parameters_.size() < kKept) {
          parameters_.push_back(static_cast<char>(byte));
        } else {
          // Further bytes are dropped but still count as part of the sequence, so it ends at its
          // own final byte and isColour refuses it.
          overlong_ = true;
        }
        return Step::Part;
      }
      state_ = State::Text;
      if (!endsSequence(byte)) return Step::Broken;
      final_ = byte;
      return Step::Sequence;
  }
  return Step::Text;
}

bool EscapeSequences::isColour() const {
  if (final_ != 'm' || overlong_) return false;
  for (char c : parameters_) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return true;
}

void EscapeSequences::reset() {
  state_ = State::Text;
  parameters_.clear();
  overlong_ = false;
}
