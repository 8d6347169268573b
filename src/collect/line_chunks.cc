#include "collect/line_chunks.h"

#include <cstring>

namespace {

// The last `byte` among `size` bytes at `data`, or none: the end of the last
// whole line, mostly a few dozen bytes from the end.
const char* lastOf(const char* data, std::size_t size, char byte) {
  for (std::size_t at = size; at != 0; --at) {
    if (data[at - 1] == byte) return data + at - 1;
  }
  return nullptr;
}

}  // namespace

struct LineChunks::Helper {
  const LineChunks* owner = nullptr;
  platform::Worker worker;
  Stretch slots[2];
  int slot = 0;  // the one being read
  std::uint64_t number = 0;
  std::vector<char> buffer;
};

namespace {

// Keeps every line the filter's scan offers, read by the pre-reader.
class Keeper final : public LineTaker {
 public:
  Keeper(const LineFilter& filter, const LinePreReader& preReader, char lineEnd, std::vector<LineChunks::Found>& into)
      : filter_(filter), preReader_(preReader), lineEnd_(lineEnd), into_(into) {}
  // The scan to come: of `size` bytes of whole lines at `data`, which stand
  // at `offset` in the file, after `lines` lines of the stretch.
  void scan(const char* data, std::size_t size, std::uint64_t offset, std::uint64_t lines) {
    data_ = data;
    size_ = size;
    offset_ = offset;
    lines_ = lines;
  }
  Taken take(std::string_view line, const Offer& where) override {
    // A line holds no line end: the first after its start is its own.
    const char* end = static_cast<const char*>(
        std::memchr(line.data(), lineEnd_, static_cast<std::size_t>(data_ + size_ - line.data())));
    keep(where.offset, static_cast<std::size_t>(end + 1 - (data_ + where.offset)), where.linesBefore, line);
    return {true, &filter_};
  }
  void keep(std::size_t at, std::size_t consumed, std::size_t linesBefore, std::string_view line) {
    LineChunks::Found& found = into_.emplace_back();
    found.offset = offset_ + at;
    found.consumed = static_cast<std::uint32_t>(consumed);
    found.index = static_cast<std::uint32_t>(lines_ + linesBefore);
    preReader_.preRead(line, found.preRead);
  }

 private:
  const LineFilter& filter_;
  const LinePreReader& preReader_;
  char lineEnd_;
  std::vector<LineChunks::Found>& into_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t offset_ = 0;
  std::uint64_t lines_ = 0;
};

}  // namespace

LineChunks::LineChunks(const platform::InputFile& file, std::uint64_t from, char lineEnd, std::size_t block,
                       const LineFilter& filter, const LinePreReader& preReader, unsigned helpers, Sizes sizes)
    : file_(file),
      from_(from),
      lineEnd_(lineEnd),
      block_(lineEnd == '\r' ? block : 0),
      filter_(filter),
      preReader_(preReader),
      sizes_(sizes) {
  if (helpers == 0) helpers = 1;
  for (unsigned h = 0; h < helpers; ++h) {
    auto helper = std::make_unique<Helper>();
    helper->owner = this;
    helper->number = h;
    helper->buffer.resize(sizes_.piece);
    // Room for a line found in every 32 bytes, more than a real log
    // has (bench's binkd log has one in 120), made at once: grown by
    // doubling, a list was held twice while it was copied. Only the part
    // written to takes memory.
    for (Stretch& slot : helper->slots) slot.found.reserve(static_cast<std::size_t>(sizes_.stretch / 32));
    helper->worker.run(&LineChunks::job, helper.get());
    helpers_.push_back(std::move(helper));
  }
}

LineChunks::~LineChunks() {
  for (const std::unique_ptr<Helper>& helper : helpers_) helper->worker.wait();
}

void LineChunks::job(void* helper) {
  Helper& h = *static_cast<Helper*>(helper);
  h.owner->read(h.number, h.buffer, h.slots[h.slot]);
}

const LineChunks::Stretch& LineChunks::next() {
  Helper& h = *helpers_[next_ % helpers_.size()];
  h.worker.wait();
  const Stretch& got = h.slots[h.slot];
  // The helper goes on with its next stretch in its other slot.
  h.slot ^= 1;
  h.number = next_ + helpers_.size();
  h.worker.run(&LineChunks::job, &h);
  ++next_;
  return got;
}

void LineChunks::read(std::uint64_t number, std::vector<char>& buffer, Stretch& out) const {
  out = Stretch{std::move(out.found)};
  out.found.clear();
  const std::uint64_t start = from_ + number * sizes_.stretch;
  const std::uint64_t limit = start + sizes_.stretch;
  char* const bytes = buffer.data();
  const std::size_t room = buffer.size();
  // The window: the bytes of the file from `base` on, `have` of them.
  std::uint64_t base = number == 0 ? start : start - 1;
  std::size_t have = 0;
  bool atEnd = false;
  const auto fill = [&](std::uint64_t keep) {
    const std::size_t kept = static_cast<std::size_t>(keep - base);
    std::memmove(bytes, bytes + kept, have - kept);
    have -= kept;
    base = keep;
    std::size_t got = 0;
    if (file_.readAt(base + have, bytes + have, room - have, got) != 0) return false;
    if (got < room - have) atEnd = true;
    have += got;
    return true;
  };
  const auto fail = [&out] {
    out.failed = true;
    out.found.clear();
  };
  if (!fill(base)) return fail();
  // The first line that begins at or after the stretch's start.
  std::uint64_t at = start;
  if (number != 0) {
    for (;;) {
      if (const void* end = std::memchr(bytes, lineEnd_, have)) {
        at = base + static_cast<std::uint64_t>(static_cast<const char*>(end) - bytes) + 1;
        break;
      }
      if (atEnd || have == 0) {
        out.start = out.end = base + have;
        out.last = true;
        return;
      }
      if (!fill(base + have)) return fail();
    }
  }
  out.start = at;
  Keeper keeper(filter_, preReader_, lineEnd_, out.found);
  std::uint64_t lines = 0;
  for (;;) {
    if (at >= limit) break;
    const char* data = bytes + (at - base);
    const std::size_t size = have - static_cast<std::size_t>(at - base);
    const char* lastEnd = lastOf(data, size, lineEnd_);
    if (lastEnd == nullptr) {
      // What follows is unended, or one line longer than the window: the
      // reader goes on from here by itself.
      if (atEnd || size == room) {
        out.last = true;
        break;
      }
      if (!fill(at)) return fail();
      continue;
    }
    // The whole lines in the window from `at` on, those that begin before
    // the stretch's end.
    std::size_t whole = static_cast<std::size_t>(lastEnd + 1 - data);
    if (at + whole > limit) {
      const std::size_t from = static_cast<std::size_t>(limit - 1 - at);
      whole = static_cast<std::size_t>(static_cast<const char*>(std::memchr(data + from, lineEnd_, whole - from)) + 1 -
                                       data);
    }
    std::size_t pos = 0;
    // The line at `pos`, of `consumed` bytes, read as the reader hands it
    // out: kept when the filter's own rule lets it through.
    const auto passLine = [&](std::size_t consumed, std::string_view line) {
      if (filter_.matches(line)) {
        keeper.scan(data + pos, whole - pos, at + pos, lines);
        keeper.keep(0, consumed, 0, line);
      }
      ++lines;
      pos += consumed;
    };
    while (pos < whole) {
      // The lines that end within the block where the line at `pos` begins;
      // a line that crosses into the next is put together by itself.
      std::size_t end = whole;
      if (block_ != 0) {
        const std::uint64_t boundary = ((at + pos) / block_ + 1) * block_;
        if (at + whole > boundary) {
          const std::size_t inBlock = static_cast<std::size_t>(boundary - at);
          const char* blockEnd = lastOf(data + pos, inBlock - pos, lineEnd_);
          end = blockEnd == nullptr ? pos : static_cast<std::size_t>(blockEnd + 1 - data);
        }
        if (end == pos) {
          const std::size_t consumed = static_cast<std::size_t>(
              static_cast<const char*>(std::memchr(data + pos, lineEnd_, whole - pos)) + 1 - (data + pos));
          char line[kLineLimit];
          passLine(consumed, putTogether(data + pos, consumed - 1, at + pos, line));
          continue;
        }
      }
      std::size_t stop = 0;
      LineFilter::Stopped stopped = LineFilter::Stopped::AtLine;
      const LineFilter* next = nullptr;
      keeper.scan(data + pos, end - pos, at + pos, lines);
      lines += filter_.scanTaking(data + pos, end - pos, stop, lineEnd_, stopped, next, &keeper);
      pos += stop;
      if (pos >= end) continue;
      // A line that may match, where the scan could not tell.
      const std::size_t consumed = static_cast<std::size_t>(
          static_cast<const char*>(std::memchr(data + pos, lineEnd_, end - pos)) + 1 - (data + pos));
      passLine(consumed, handedOutLine(data + pos, consumed - 1, lineEnd_));
    }
    at += whole;
    if (at >= limit) break;
    if (atEnd && at == base + have) {
      out.last = true;
      break;
    }
    if (!fill(at)) return fail();
  }
  out.end = at;
  out.lines = lines;
}

std::string_view LineChunks::putTogether(const char* data, std::size_t count, std::uint64_t offset, char* into) const {
  // Part by part, as the reader appends what each block holds of the line.
  std::size_t length = 0;
  for (std::size_t from = 0; from < count;) {
    const std::uint64_t boundary = ((offset + from) / block_ + 1) * block_;
    const std::size_t to = boundary - offset < count ? static_cast<std::size_t>(boundary - offset) : count;
    const char* part = data + from;
    std::size_t size = to - from;
    if (part[0] == '\n') {
      ++part;
      --size;
    }
    const std::size_t take = size < kLineLimit - length ? size : kLineLimit - length;
    std::memcpy(into + length, part, take);
    length += take;
    from = to;
  }
  return {into, length};
}
