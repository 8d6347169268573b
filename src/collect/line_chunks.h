// A long log read in stretches on helper threads at once. Each helper reads
// its stretches itself into a buffer of its own, finds there the lines that
// a reader's widest filter lets through and has the reader's pre-reader
// read them; the reader then goes from one to the next in the order of the
// log, and only what the pre-reader read of them crosses from thread to
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "collect/scan/line_filter.h"
#include "platform/file.h"
#include "platform/worker.h"

// The bytes of a stretch: enough lines that each hand-over is a small part
// of the work, few enough that the stretches in hand stay small; and of the
// pieces a helper reads it in, which stay in its processor's cache.
struct LineChunkSizes {
  std::uint64_t stretch = 1u << 20;
  std::size_t piece = 128u << 10;
};

class LineChunks {
 public:
  using Sizes = LineChunkSizes;
  // A line the filter lets through.
  struct Found {
    std::uint64_t offset;    // where it begins in the file (a line end before it included)
    std::uint32_t consumed;  // its bytes with its end
    std::uint32_t index;     // the lines of its stretch before it
    PreRead preRead;
  };
  // The whole lines that begin in a stretch of the file.
  struct Stretch {
    std::vector<Found> found;
    std::uint64_t start = 0;  // where the first begins
    std::uint64_t end = 0;    // where the next stretch's first begins, or the file's whole lines end
    std::uint64_t lines = 0;
    bool last = false;    // the file's whole lines end at `end`: what follows, if anything, is unended
    bool failed = false;  // a read failed: nothing else holds
  };

  // From `from`, where a line begins, with lines ended by `lineEnd`, the
  // lines `filter`'s scan lets through. `file` is read only by the helpers,
  // with reads that move no position of its own, until the chunks are let
  // go of. Lines ended at CR are as the line reader puts them together from
  // its blocks of `block` bytes (the file read in blocks from its start):
  // a part of a line that begins a block loses an LF that opens it.
  LineChunks(const platform::InputFile& file, std::uint64_t from, char lineEnd, std::size_t block,
             const LineFilter& filter, const LinePreReader& preReader, unsigned helpers, Sizes sizes = {});
  ~LineChunks();  // waits for the helpers
  LineChunks(const LineChunks&) = delete;
  LineChunks& operator=(const LineChunks&) = delete;

  // The next stretch, in the order of the file; it stays as it is until the
  // call after next.
  const Stretch& next();

 private:
  struct Helper;
  static void job(void* helper);
  void read(std::uint64_t number, std::vector<char>& buffer, Stretch& out) const;
  // The line of `count` bytes at `data`, at `offset` in the file, that
  // crosses the start of a block, as the line reader hands it out.
  std::string_view putTogether(const char* data, std::size_t count, std::uint64_t offset, char* into) const;

  const platform::InputFile& file_;
  std::uint64_t from_;
  char lineEnd_;
  std::uint64_t block_;  // 0: lines come out the same wherever a block begins
  const LineFilter& filter_;
  const LinePreReader& preReader_;
  Sizes sizes_;
  std::vector<std::unique_ptr<Helper>> helpers_;
  std::uint64_t next_ = 0;  // the number of the next stretch `next` gives
};
