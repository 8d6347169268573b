// DOS text lines from a large file, through a buffer the caller owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "collect/gzip_input.h"
#include "collect/line_chunks.h"
#include "collect/scan/line_filter.h"
#include "collect/scan/line_run.h"
#include "platform/file.h"

class LineReader {
 public:
  static constexpr std::size_t kMaxLine = kLineLimit;

  // What an operation came to. A failed open, read or seek of the file
  // itself is FileError, with the DOS error code in `fileError`.
  enum class Result {
    Ok,
    EndOfFile,       // no more data (for readLine: and no part of a line)
    BeyondEnd,       // seek: at or past the end of the file's data
    NotOpen,         // seek: the reader is closed
    BufferSizeZero,  // open
    FileError,
  };

  // How the file holds its text: as it stands, or compressed by gzip (a
  // rotated log), whose lines come out as those of the text inside. The
  // compressed file cannot seek.
  enum class Compression { None, Gzip };

  [[nodiscard]] Result open(std::string_view name, std::uint16_t size, char* buffer) {
    return open(name, size, buffer, size);
  }
  // The same with a buffer of `capacity` bytes, several blocks of `size`,
  // filled by one read: the blocks and every result are as with a buffer of
  // one block, the reads are fewer.
  [[nodiscard]] Result open(std::string_view name, std::uint16_t size, char* buffer, std::size_t capacity,
                            Compression compression = Compression::None);
  // Lines end at CR, as in DOS texts (an LF after it is dropped), or with
  // `unixLines` at LF (a CR before it is dropped): logs written on Unix.
  void endLinesAtLf(bool unixLines) { lineEnd_ = unixLines ? '\n' : '\r'; }
  // The next `skipLines` at the start of a line reads the rest of the file
  // (not one read through gzip) in stretches on `helpers` threads
  // (line_chunks.h): it goes from one line that `widest`'s scan lets through
  // to the next, offering each with what `preReader` read and without its
  // text, whatever filter it was given, so a taker must take any line as its
  // own step would. It returns where the reader must go on by itself: at
  // the end of the file's whole lines, at a line the taker does not take or
  // after which it stops the scan, or at a failed read, which the reader
  // then makes itself. Every count and place is as without it. Once; the
  // read position, when called, is where a line begins.
  void readInParallel(const LineFilter& widest, const LinePreReader& preReader, unsigned helpers,
                      LineChunks::Sizes sizes = {});
  [[nodiscard]] Result readLine(std::string& line);
  // The same line without a copy: `line` points into the buffer, or into
  // the reader itself for a line that crosses a block boundary, and stays
  // valid until the next operation on the reader.
  [[nodiscard]] Result readLine(std::string_view& line);
  // Passes over the lines from the read position on that `filter` shows
  // cannot matter, as far as the block in the buffer reaches, and returns
  // how many: each counts as one `readLine` that returned kOk. The next
  // `readLine` then delivers the first line not passed over. A line that
  // may match is offered to the filter's taker, if it has one: a line taken
  // is passed over too, and the scan goes on with the filter it names.
  std::uint32_t skipLines(const LineFilter& filter);
  // While `skipLines` offers a line to its filter's taker: where in the
  // file the line begins, and how many lines that call has passed over
  // before it.
  std::uint64_t offeredAt() const { return offeredAt_; }
  std::uint32_t passedBeforeOffer() const { return passedBeforeOffer_; }
  // Passes over the lines from the read position on that all hold `run`, as
  // far as the block in the buffer reaches, and returns how many; `last` is
  // then the last of them, valid like a line from `readLine`. `undoRun`
  // goes back to where the last `skipRun` began.
  std::uint32_t skipRun(const LineRun& run, std::string_view& last);
  void undoRun();
  [[nodiscard]] Result readChar(char& ch);
  [[nodiscard]] Result seek(std::uint64_t position);
  std::uint32_t getPos() const;
  // The read position in full, for a file beyond 4 GB.
  std::uint64_t position() const;
  // The last line `readLine` handed out ended at the end of the file's
  // data, not at a line end: a line that may still be being written.
  bool lastLineUnended() const { return unended_; }
  void close();
  // The DOS error code of the last FileError.
  int fileError() const { return fileError_; }
  // A result in the codes of the DOS reader this one replaces, as a failure
  // report gives them: the DOS error code for FileError, 0 for Ok, 65535
  // at the end of the file, 100 beyond it, 200 closed, 12 for a buffer of 0.
  std::uint16_t dosCode(Result result) const;

 private:
  [[nodiscard]] Result fileFailed(int code) {
    fileError_ = code;
    return Result::FileError;
  }
  [[nodiscard]] Result fillBuffer();
  // `skipLines` through the stretches, from the read position on; the
  // reader then goes on by itself from where they end.
  std::uint32_t skipInStretches(const LineFilter*& with);
  bool atLineStart() const;
  void appendChunk(std::size_t& length, const char* bytes, std::size_t count);

  // The line from the read position on, as readLine hands it out, when it
  // ends within the block in hand; the bytes it takes with its end, or 0.
  [[nodiscard]] std::size_t nextWholeLine(std::string_view& line) const;

  platform::InputFile file_;
  GzipInput gzip_;
  bool compressed_ = false;     // reading through gzip_, not file_
  char* store_ = nullptr;       // the caller's buffer
  std::size_t storeSize_ = 0;   // a whole number of blocks
  std::size_t storeBytes_ = 0;  // what the last read brought into it
  std::size_t nextBlock_ = 0;   // where in it the next block begins
  char* buffer_ = nullptr;      // the block in hand, within the store
  std::size_t cursor_ = 0;      // offset of the next unread byte in the buffer
  std::size_t bufferSize_ = 0;  // 0 while closed
  std::size_t bytesLeft_ = 0;
  std::uint64_t offeredAt_ = 0;
  std::uint32_t passedBeforeOffer_ = 0;
  std::uint32_t blockNumber_ = 0;  // 1-based block held in the buffer; 0 before the first read
  std::size_t blockBytes_ = 0;
  // Where in the file the block in hand begins, and the next: a file that
  // grows while it is read ends a read short, and a block short, anywhere.
  std::uint64_t blockStart_ = 0;
  std::uint64_t nextBlockStart_ = 0;
  std::size_t runCursor_ = 0;  // where the last run began
  std::size_t runBytesLeft_ = 0;
  char lineEnd_ = '\r';
  bool endsInCr_ = false;  // the last byte of a line put together from chunks
  bool unended_ = false;
  int fileError_ = 0;
  char line_[kMaxLine];  // a line that crosses a block boundary, put together

  const LineFilter* widest_ = nullptr;  // reading in stretches when armed with it
  const LinePreReader* preReader_ = nullptr;
  unsigned helpers_ = 0;
  LineChunks::Sizes sizes_;
  std::uint64_t armedAt_ = 0;  // a line's start, as the caller said
  bool seekFailed_ = false;    // the move to where the stretches ended failed: the next read tells it
};
