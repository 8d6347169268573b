#include "collect/line_reader.h"

#include <cstring>

namespace {
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;
}  // namespace

LineReader::Result LineReader::open(std::string_view name, std::uint16_t size, char* buffer, std::size_t capacity,
                                    Compression compression) {
  // Unlike DOS, a descriptor left open would leak for the whole run, so a
  // reader opened again lets go of its old file.
  close();
  widest_ = nullptr;
  seekFailed_ = false;
  (void)file_.close();
  (void)gzip_.close();
  cursor_ = 0;
  bytesLeft_ = 0;
  blockNumber_ = 0;
  blockBytes_ = 0;
  storeBytes_ = 0;
  nextBlock_ = 0;
  blockStart_ = 0;
  nextBlockStart_ = 0;
  if (size == 0) return Result::BufferSizeZero;
  compressed_ = compression == Compression::Gzip;
  if (int code = compressed_ ? gzip_.open(name) : file_.open(name)) return fileFailed(code);
  store_ = buffer;
  storeSize_ = capacity < size ? size : capacity - capacity % size;
  buffer_ = buffer;
  bufferSize_ = size;
  return Result::Ok;
}

void LineReader::close() {
  if (bufferSize_ == 0) return;
  bufferSize_ = 0;
  bytesLeft_ = 0;
  (void)file_.close();
  (void)gzip_.close();
}

LineReader::Result LineReader::fillBuffer() {
  // The next block is the rest of what the last read brought, or the start
  // of a new read; a read of several blocks at once ends in a short block
  // only at the end of the file, where a read of one would too.
  if (nextBlock_ >= storeBytes_) {
    std::size_t read = 0;
    if (int code = compressed_ ? gzip_.read(store_, storeSize_, read) : file_.read(store_, storeSize_, read)) {
      return fileFailed(code);
    }
    if (read == 0) return Result::EndOfFile;
    storeBytes_ = read;
    nextBlock_ = 0;
  }
  buffer_ = store_ + nextBlock_;
  const std::size_t got = storeBytes_ - nextBlock_ < bufferSize_ ? storeBytes_ - nextBlock_ : bufferSize_;
  nextBlock_ += got;
  blockStart_ = nextBlockStart_;
  nextBlockStart_ += got;
  blockBytes_ = got;
  ++blockNumber_;
  cursor_ = 0;
  // Editors of the day ended a text with Ctrl-Z; only a short last block can
  // hold that end, and a Ctrl-Z inside a full block is data.
  if (got < bufferSize_ && buffer_[got - 1] == kCtrlZ) --blockBytes_;
  bytesLeft_ = blockBytes_;
  return blockBytes_ == 0 ? Result::EndOfFile : Result::Ok;
}

void LineReader::appendChunk(std::size_t& length, const char* bytes, std::size_t count) {
  // The LF of a CR LF pair is left behind by the line before, so it opens
  // the next stretch; the same test drops an LF that opens a new block.
  if (lineEnd_ == kCr && count != 0 && bytes[0] == kLf) {
    ++bytes;
    --count;
  }
  if (count != 0) endsInCr_ = bytes[count - 1] == kCr;
  const std::size_t room = kMaxLine - length;
  const std::size_t take = count < room ? count : room;
  std::memcpy(line_ + length, bytes, take);
  length += take;
}

LineReader::Result LineReader::readLine(std::string& line) {
  std::string_view view;
  const Result code = readLine(view);
  if (code == Result::Ok) {
    line.assign(view);
  } else {
    line.clear();
  }
  return code;
}

LineReader::Result LineReader::readLine(std::string_view& line) {
  unended_ = false;
  if (bytesLeft_ == 0) {
    // A failed move leaves nothing in hand.
    if (seekFailed_) {
      seekFailed_ = false;
      return Result::FileError;
    }
    if (const Result code = fillBuffer(); code != Result::Ok) return code;
  }
  const char* start = buffer_ + cursor_;
  const void* cr = std::memchr(start, lineEnd_, bytesLeft_);
  if (cr != nullptr) {
    // The whole line lies in the block: it is handed out where it stands.
    const std::size_t count = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
    cursor_ += count + 1;
    bytesLeft_ -= count + 1;
    line = handedOutLine(start, count, lineEnd_);
    return Result::Ok;
  }
  std::size_t length = 0;
  endsInCr_ = false;
  for (;;) {
    appendChunk(length, start, bytesLeft_);
    cursor_ += bytesLeft_;
    bytesLeft_ = 0;
    if (const Result code = fillBuffer(); code != Result::Ok) {
      // A last line without its CR still counts as a line; a line cut
      // short by a failed read is none, or a read that goes on from there
      // would hand out its rest as another.
      if (length == 0 || code == Result::FileError) return code;
      line = std::string_view(line_, length);
      unended_ = true;
      return Result::Ok;
    }
    start = buffer_ + cursor_;
    cr = std::memchr(start, lineEnd_, bytesLeft_);
    if (cr != nullptr) {
      const std::size_t count = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
      cursor_ += count + 1;
      bytesLeft_ -= count + 1;
      appendChunk(length, start, count);
      // The CR of a CR LF pair split by the block boundary; a line cut to
      // its 255 characters has lost its CR already.
      if (lineEnd_ == kLf && endsInCr_ && length != 0 && length < kMaxLine) --length;
      line = std::string_view(line_, length);
      return Result::Ok;
    }
  }
}

namespace {

// Stands in for a filter's taker during a scan of the reader's, so that
// the reader knows where each line it offers stands.
class OfferedLine final : public LineTaker {
 public:
  OfferedLine(std::uint64_t& position, std::uint32_t& passed) : position_(position), passed_(passed) {}
  // The scan to come: of the data from `position` on, after `passed` lines
  // this call passed over, for `taker`.
  void scan(std::uint64_t position, std::size_t passed, LineTaker* taker) {
    base_ = position;
    basePassed_ = passed;
    taker_ = taker;
  }
  Taken take(std::string_view line, const Offer& where) override {
    position_ = base_ + where.offset;
    passed_ = static_cast<std::uint32_t>(basePassed_ + where.linesBefore);
    return taker_->take(line, where);
  }

 private:
  std::uint64_t& position_;
  std::uint32_t& passed_;
  std::uint64_t base_ = 0;
  std::size_t basePassed_ = 0;
  LineTaker* taker_ = nullptr;
};

}  // namespace

void LineReader::readInParallel(const LineFilter& widest, const LinePreReader& preReader, unsigned helpers,
                                LineChunks::Sizes sizes) {
  if (bufferSize_ == 0 || compressed_) return;
  widest_ = &widest;
  preReader_ = &preReader;
  helpers_ = helpers;
  sizes_ = sizes;
  armedAt_ = position();
}

bool LineReader::atLineStart() const {
  // Within a block the byte before tells; at its start, only the file's.
  return blockNumber_ == 0 || (cursor_ != 0 && buffer_[cursor_ - 1] == lineEnd_);
}

std::uint32_t LineReader::skipInStretches(const LineFilter*& with) {
  // Read in stretches once: what ends them is rare but for the file's end.
  const LineFilter& widest = *widest_;
  widest_ = nullptr;
  std::uint64_t at = position();  // where the next line passed over begins
  std::size_t lines = 0;
  {
    // A CR line comes out otherwise where a block begins within it
    // (appendChunk): the helpers put it together from the same blocks.
    LineChunks chunks(file_, at, lineEnd_, bufferSize_, widest, *preReader_, helpers_, sizes_);
    for (bool goOn = true; goOn;) {
      const LineChunks::Stretch& stretch = chunks.next();
      // A read that failed there is made again by the reader, which tells
      // it; a stretch that does not begin where the last ended was read
      // from a file changed in between.
      if (stretch.failed || stretch.start != at) break;
      // Every line found is offered, whatever the filter in hand: one that
      // it would pass over changes nothing for its taker.
      std::uint64_t passed = 0;  // of the stretch
      for (const LineChunks::Found& found : stretch.found) {
        lines += found.index - passed;
        passed = found.index;
        at = found.offset;
        LineTaker* taker = with->taker();
        if (taker == nullptr) {
          goOn = false;
          break;
        }
        offeredAt_ = found.offset;
        passedBeforeOffer_ = static_cast<std::uint32_t>(lines);
        const LineTaker::Taken taken = taker->take({}, {0, lines, &found.preRead});
        if (!taken.taken) {
          goOn = false;
          break;
        }
        ++lines;
        ++passed;
        at = found.offset + found.consumed;
        if (taken.next == nullptr) {
          goOn = false;
          break;
        }
        with = taken.next;
      }
      if (!goOn) break;
      lines += stretch.lines - passed;
      at = stretch.end;
      goOn = !stretch.last;
    }
  }
  // The reader goes on from there by itself. The helpers' reads left the
  // file's own position anywhere: the block is read again.
  blockBytes_ = 0;
  if (seek(at) == Result::FileError) seekFailed_ = true;
  return static_cast<std::uint32_t>(lines);
}

std::uint32_t LineReader::skipLines(const LineFilter& filter) {
  std::size_t lines = 0;
  const LineFilter* with = &filter;
  if (widest_ != nullptr && (position() == armedAt_ || atLineStart())) return skipInStretches(with);
  OfferedLine offered(offeredAt_, passedBeforeOffer_);
  // A line that crosses into the next block is left to readLine, which
  // puts it together.
  while (bytesLeft_ != 0) {
    std::size_t stop = 0;
    LineFilter::Stopped stopped = LineFilter::Stopped::AtLine;
    const LineFilter* next = nullptr;
    LineTaker* taker = with->taker();
    offered.scan(position(), lines, taker);
    lines += with->scanTaking(buffer_ + cursor_, bytesLeft_, stop, lineEnd_, stopped, next,
                              taker != nullptr ? &offered : nullptr);
    cursor_ += stop;
    bytesLeft_ -= stop;
    if (stopped == LineFilter::Stopped::Refused) break;
    if (stopped == LineFilter::Stopped::GoOn) {
      if (next == nullptr) break;
      with = next;
      continue;
    }
    if (taker == nullptr) break;
    // The line that may match, as readLine would hand it out, offered to
    // the reader first.
    std::string_view line;
    const std::size_t consumed = nextWholeLine(line);
    if (consumed == 0) break;
    offered.scan(position(), lines, taker);
    const LineTaker::Taken taken = offered.take(line, {0, 0});
    if (!taken.taken) break;
    cursor_ += consumed;
    bytesLeft_ -= consumed;
    ++lines;
    if (taken.next == nullptr) break;
    with = taken.next;
  }
  return static_cast<std::uint32_t>(lines);
}

std::size_t LineReader::nextWholeLine(std::string_view& line) const {
  const char* start = buffer_ + cursor_;
  const void* end = std::memchr(start, lineEnd_, bytesLeft_);
  if (end == nullptr) return 0;
  const std::size_t count = static_cast<std::size_t>(static_cast<const char*>(end) - start);
  line = handedOutLine(start, count, lineEnd_);
  return count + 1;
}

std::uint32_t LineReader::skipRun(const LineRun& run, std::string_view& last) {
  runCursor_ = cursor_;
  runBytesLeft_ = bytesLeft_;
  std::uint32_t lines = 0;
  while (bytesLeft_ != 0) {
    std::string_view line;
    const std::size_t consumed = nextWholeLine(line);
    // A line that crosses into the next block is left to readLine.
    if (consumed == 0) break;
    if (!run.holds(line)) break;
    cursor_ += consumed;
    bytesLeft_ -= consumed;
    last = line;
    ++lines;
  }
  return lines;
}

void LineReader::undoRun() {
  cursor_ = runCursor_;
  bytesLeft_ = runBytesLeft_;
}

LineReader::Result LineReader::readChar(char& ch) {
  if (bytesLeft_ == 0) {
    if (const Result code = fillBuffer(); code != Result::Ok) return code;
  }
  ch = buffer_[cursor_];
  ++cursor_;
  --bytesLeft_;
  return Result::Ok;
}

LineReader::Result LineReader::seek(std::uint64_t position) {
  if (bufferSize_ == 0) return Result::NotOpen;
  seekFailed_ = false;
  const std::uint32_t block = static_cast<std::uint32_t>(position / bufferSize_);
  const std::size_t offset = position % bufferSize_;
  if (blockNumber_ != block + 1 || blockBytes_ == 0) {
    // After a failed move the buffer no longer matches `blockNumber_`; marking
    // it empty keeps a later seek from trusting it, and leaves the next read
    // at the file's own position.
    bytesLeft_ = 0;
    cursor_ = 0;
    blockBytes_ = 0;
    blockNumber_ = block + 1;
    storeBytes_ = 0;
    nextBlock_ = 0;
    const std::uint64_t start = static_cast<std::uint64_t>(block) * bufferSize_;
    blockStart_ = start;
    nextBlockStart_ = start;
    if (int code = compressed_ ? gzip_.seek(start) : file_.seek(start)) return fileFailed(code);
    blockNumber_ = block;
    if (const Result code = fillBuffer(); code != Result::Ok) {
      blockNumber_ = block + 1;
      blockBytes_ = 0;
      cursor_ = 0;
      bytesLeft_ = 0;
      return code;
    }
  }
  if (offset >= blockBytes_) {
    // Parked at the end of the block's data: the next read goes on with the
    // block after it.
    cursor_ = blockBytes_;
    bytesLeft_ = 0;
    return Result::BeyondEnd;
  }
  cursor_ = offset;
  bytesLeft_ = blockBytes_ - offset;
  return Result::Ok;
}

std::uint32_t LineReader::getPos() const { return static_cast<std::uint32_t>(position()); }

std::uint64_t LineReader::position() const { return blockNumber_ == 0 ? 0 : blockStart_ + cursor_; }

std::uint16_t LineReader::dosCode(Result result) const {
  switch (result) {
    case Result::Ok:
      return 0;
    case Result::EndOfFile:
      return 65535;
    case Result::BeyondEnd:
      return 100;
    case Result::NotOpen:
      return 200;
    case Result::BufferSizeZero:
      return 12;
    case Result::FileError:
      return static_cast<std::uint16_t>(fileError_);
  }
  return 0;
}
