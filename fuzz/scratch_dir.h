// What the fuzz targets share: a scratch directory of their own in which the
// readers find their files and write their stores, and a check that turns a
// broken rule into a crash the fuzzer keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A fresh directory for this process, made the current directory on the
// first call and removed when the process ends normally. It lies in
// $BUSYHOUR_FUZZ_TMP, else in /dev/shm (the stores are synced to disk on
// every save, which a RAM disk makes cheap), else in the temporary directory.
const std::string& enterScratchDir();

// Empties the scratch directory.
void clearScratchDir();

void writeFile(const std::string& name, std::string_view bytes);
std::string readFile(const std::string& name);
// The names in the scratch directory, sorted.
std::vector<std::string> scratchEntries();

[[noreturn]] void fail(const char* file, int line, const char* what);

// The input split into pieces: a reader of bytes that never runs past the end.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::string_view bytes(std::size_t count) {
    if (count > size_ - pos_) count = size_ - pos_;
    std::string_view out(reinterpret_cast<const char*>(data_ + pos_), count);
    pos_ += count;
    return out;
  }
  std::string_view rest() { return bytes(size_ - pos_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::fuzz::fail(__FILE__, __LINE__, #condition))
