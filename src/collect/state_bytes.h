// The bytes a log reader's state is kept in between runs: numbers of fixed
// width, little-endian, and texts with their length in front. A reader that
// runs out of bytes or finds a length beyond them fails from there on, so a
// damaged cache entry is read as no entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "collect/activity_record.h"
#include "collect/log_key.h"

class StateWriter {
 public:
  void number(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void text(std::string_view text) {
    number(text.size());
    bytes_ += text;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class StateReader {
 public:
  explicit StateReader(std::string_view bytes) : rest_(bytes) {}
  std::uint64_t number() {
    if (rest_.size() < 8) return fail();
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(8);
    return value;
  }
  std::string_view text() {
    const std::uint64_t size = number();
    if (size > rest_.size()) {
      fail();
      return {};
    }
    const std::string_view text = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return text;
  }
  // Every byte read, none left over, and none missing.
  bool complete() const { return ok_ && rest_.empty(); }
  bool ok() const { return ok_; }

 private:
  std::uint64_t fail() {
    ok_ = false;
    rest_ = {};
    return 0;
  }
  std::string_view rest_;
  bool ok_ = true;
};

// FNV-1a, 64 bits: a check of bytes that must be the same, not a guard
// against anyone who wants them to seem so.
[[nodiscard]] inline std::uint64_t bytesHash(std::string_view bytes, std::uint64_t hash = 14695981039346656037ULL) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

// What every reader's state begins with: the moment of the run that made it
// and the resume point that run left. A later run takes the state up only
// with the same resume point and its clock not put back, as with the clock
// put back lines passed over would have been left for later.
inline void writeRunMark(StateWriter& out, const PresentMoment& present, const ActivityRecord& record) {
  out.number(static_cast<std::uint64_t>(present.number()));
  out.number(static_cast<std::uint32_t>(record.logDate));
  out.number(static_cast<std::uint32_t>(record.logTime));
}
[[nodiscard]] inline bool readRunMark(StateReader& in, const PresentMoment& present, const ActivityRecord& record) {
  const bool clockOn = static_cast<std::int64_t>(in.number()) <= present.number();
  const bool samePoint = in.number() == static_cast<std::uint32_t>(record.logDate) &&
                         in.number() == static_cast<std::uint32_t>(record.logTime);
  return clockOn && samePoint && in.ok();
}
