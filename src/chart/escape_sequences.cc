#include "chart/escape_sequences.h"

namespace {

constexpr unsigned char kEscape = 27;

bool parameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool endsSequence(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

EscapeSequences::Step EscapeSequences::take(unsigned char byte) {
  switch (state_) {
    case State::kText:
      if (byte != kEscape) return Step::kText;
      state_ = State::kEscape;
      return Step::kPart;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kSequence;
        parameters_.clear();
        overlong_ = false;
        return Step::kPart;
      }
      state_ = State::kText;
      return Step::kLoneEscape;
    case State::kSequence:
      if (parameterOrIntermediate(byte)) {
        if (parameters_.size() < kKept) {
          parameters_.push_back(static_cast<char>(byte));
        } else {
          overlong_ = true;
        }
        return Step::kPart;
      }
      state_ = State::kText;
      if (!endsSequence(byte)) return Step::kBroken;
      final_ = byte;
      return Step::kSequence;
  }
  return Step::kText;
}

bool EscapeSequences::isColour() const {
  if (final_ != 'm' || overlong_) return false;
  for (char c : parameters_) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return true;
}

void EscapeSequences::reset() {
  state_ = State::kText;
  parameters_.clear();
  overlong_ = false;
}
