// A gzip file read as the bytes it holds: a log that logrotate compressed,
// inflated through zlib as it is read, a little at a time, so that a log of
// any length costs the same small memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file.h"

class GzipInput {
 public:
  GzipInput();
  ~GzipInput();
  GzipInput(const GzipInput&) = delete;
  GzipInput& operator=(const GzipInput&) = delete;

  // Returns 0 or the DOS error code, as platform::InputFile does.
  [[nodiscard]] int open(std::string_view name);
  // Fills `buffer` with the next `size` bytes of the data, fewer only at
  // its end; `got` is what came back (0 at the end). Members written one
  // after the other (as `cat a.gz b.gz` makes) are one text. Data that is
  // not gzip, damaged or cut short is DOS's "read fault" (30), from then on.
  [[nodiscard]] int read(void* buffer, std::size_t size, std::size_t& got);
  // There is no going back in a compressed stream: always DOS's "seek
  // error" (25).
  [[nodiscard]] int seek(std::uint64_t position);
  [[nodiscard]] int close();

 private:
  struct Stream;
  [[nodiscard]] int fail(int code, int errorClass);
  [[nodiscard]] int fill();

  platform::InputFile file_;
  std::unique_ptr<Stream> stream_;          // zlib's state, while open
  std::unique_ptr<unsigned char[]> input_;  // compressed bytes read, not yet inflated
  bool memberEnded_ = false;                // the last member read is complete
  bool inputEnded_ = false;
  int failed_ = 0;  // the code every read gives after a failure
};
