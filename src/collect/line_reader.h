// DOS text lines from a large file, through a buffer the caller owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "collect/line_filter.h"
#include "collect/line_run.h"
#include "platform/file.h"

class LineReader {
 public:
  static constexpr std::uint16_t kOk = 0;
  static constexpr std::uint16_t kBufferSizeZero = 12;
  static constexpr std::uint16_t kBeyondEnd = 100;
  static constexpr std::uint16_t kNotOpen = 200;
  static constexpr std::uint16_t kEndOfFile = 65535;
  static constexpr std::size_t kMaxLine = 255;

  // Results are 0, one of the codes above, or the DOS error code of a failed
  // open, read or seek.
  std::uint16_t open(std::string_view name, std::uint16_t size, char* buffer) {
    return open(name, size, buffer, size);
  }
  // The same with a buffer of `capacity` bytes, several blocks of `size`,
  // filled by one read: the blocks and every result are as with a buffer of
  // one block, the reads are fewer.
  std::uint16_t open(std::string_view name, std::uint16_t size, char* buffer, std::size_t capacity);
  // Lines end at CR, as in DOS texts (an LF after it is dropped), or with
  // `unixLines` at LF (a CR before it is dropped): logs written on Unix.
  void endLinesAtLf(bool unixLines) { lineEnd_ = unixLines ? '\n' : '\r'; }
  std::uint16_t readLine(std::string& line);
  // The same line without a copy: `line` points into the buffer, or into
  // the reader itself for a line that crosses a block boundary, and stays
  // valid until the next operation on the reader.
  std::uint16_t readLine(std::string_view& line);
  // Passes over the lines from the read position on that `filter` shows
  // cannot matter, as far as the block in the buffer reaches, and returns
  // how many: each counts as one `readLine` that returned 0. The next
  // `readLine` then delivers the first line not passed over.
  std::uint32_t skipLines(const LineFilter& filter);
  // Passes over the lines from the read position on that all hold `run`, as
  // far as the block in the buffer reaches, and returns how many; `last` is
  // then the last of them, valid like a line from `readLine`. `undoRun`
  // goes back to where the last `skipRun` began.
  std::uint32_t skipRun(const LineRun& run, std::string_view& last);
  void undoRun();
  std::uint16_t readChar(char& ch);
  std::uint16_t seek(std::uint32_t position);
  std::uint32_t getPos() const;
  void close();

 private:
  std::uint16_t fillBuffer();
  void appendChunk(std::size_t& length, const char* bytes, std::size_t count);

  platform::InputFile file_;
  char* store_ = nullptr;  // the caller's buffer
  std::size_t storeSize_ = 0;  // a whole number of blocks
  std::size_t storeBytes_ = 0;  // what the last read brought into it
  std::size_t nextBlock_ = 0;  // where in it the next block begins
  char* buffer_ = nullptr;  // the block in hand, within the store
  std::size_t cursor_ = 0;  // offset of the next unread byte in the buffer
  std::size_t bufferSize_ = 0;  // 0 while closed
  std::size_t bytesLeft_ = 0;
  std::uint32_t blockNumber_ = 0;  // 1-based block held in the buffer; 0 before the first read
  std::size_t blockBytes_ = 0;
  std::size_t runCursor_ = 0;  // where the last run began
  std::size_t runBytesLeft_ = 0;
  char lineEnd_ = '\r';
  bool endsInCr_ = false;  // the last byte of a line put together from chunks
  char line_[kMaxLine];  // a line that crosses a block boundary, put together
};
