#include "collect/log_cache.h"

#include <cstdio>

#include "collect/rotated_log.h"
#include "collect/state_bytes.h"
#include "config/control_file.h"
#include "platform/preview.h"

namespace {

bool cacheUsed = true;

// The entry's first bytes: another layout is another text here, and an
// entry of another layout is none.
constexpr std::string_view kMagic = "busyhour log positions 2\x1A";
constexpr std::uint64_t kHashedBytes = 4096;
// An entry is a few hundred bytes; anything much longer is none.
constexpr std::size_t kMaxEntry = 1 << 16;

// The hash of the `size` bytes of `name` from `from` on; none when they
// cannot all be read.
std::optional<std::uint64_t> hashOf(std::string_view name, std::uint64_t from, std::uint64_t size) {
  std::string bytes;
  if (!platform::readQuietly(name, from, static_cast<std::size_t>(size), bytes) || bytes.size() != size) {
    return std::nullopt;
  }
  return bytesHash(bytes);
}

// The hashes of the first 4 KB before `end` and of the 4 KB before it.
bool hashesOf(std::string_view name, std::uint64_t end, std::uint64_t& head, std::uint64_t& tail) {
  const std::uint64_t size = end < kHashedBytes ? end : kHashedBytes;
  const std::optional<std::uint64_t> h = hashOf(name, 0, size);
  const std::optional<std::uint64_t> t = hashOf(name, end - size, size);
  if (!h || !t) return false;
  head = *h;
  tail = *t;
  return true;
}

void writeIdentity(StateWriter& out, const platform::FileIdentity& id) {
  out.number(id.volume);
  out.number(id.index);
  out.number(id.size);
}

platform::FileIdentity readIdentity(StateReader& in) {
  platform::FileIdentity id;
  id.volume = in.number();
  id.index = in.number();
  id.size = in.number();
  return id;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

void useLogCache(bool use) { cacheUsed = use; }

LogCache::LogCache(std::string_view log, const ActivityStore& store, const ActivityRecord& record, bool debug)
    : log_(log), storeName_(store.fileName) {
  if (!cacheUsed || debug || platform::previewing()) return;
  const std::string directory = platform::cacheDirectory();
  const std::string bbs = platform::absolutePath(".");
  const std::string path = platform::absolutePath(log);
  if (directory.empty() || bbs.empty() || path.empty()) return;
  key_ = bbs + '\0' + path;
  entryPath_ = directory + hex(bytesHash(key_)) + ".pos";
  std::string control;
  if (platform::readQuietly(kControlFileName, 0, kMaxEntry * 16, control)) controlHash_ = bytesHash(control);
  enabled_ = true;
  if (!lookUp(record)) {
    start_.reset();
    vouchedRotated_.reset();
  }
}

bool LogCache::lookUp(const ActivityRecord& record) {
  if (!platform::readQuietly(entryPath_, 0, kMaxEntry, held_)) held_.clear();
  const std::string& entry = held_;
  if (entry.size() < kMagic.size() + 8) return false;
  if (std::string_view(entry).substr(0, kMagic.size()) != kMagic) return false;
  const std::string_view body = std::string_view(entry).substr(0, entry.size() - 8);
  StateReader check(std::string_view(entry).substr(body.size()));
  if (check.number() != bytesHash(body)) return false;
  StateReader in(body.substr(kMagic.size()));
  const ActivityBytes stored = encodeActivityRecord(record);
  if (in.text() != key_ || in.text() != storeName_) return false;
  const std::string_view storedBytes(reinterpret_cast<const char*>(stored.data()), stored.size());
  if (in.text() != storedBytes) return false;
  const bool hadControl = in.number() != 0;
  const std::uint64_t controlHash = in.number();
  if (hadControl != controlHash_.has_value() || (hadControl && controlHash != *controlHash_)) return false;
  const std::optional<RotatedLog> rotated = rotatedLogOf(log_);
  if ((in.number() != 0) != rotated.has_value()) return false;
  if (rotated) {
    Part part{rotated->path, std::string(rotated->suffix), readIdentity(in), in.number(), in.number()};
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (in.text() != part.suffix || platform::fileIdentity(part.name) != part.identity ||
        !hashesOf(part.name, part.identity.size, head, tail) || head != part.head || tail != part.tail) {
      return false;
    }
    vouchedRotated_ = part;
  }
  const platform::FileIdentity logIdentity = readIdentity(in);
  LogStart start;
  start.position = in.number();
  const std::uint64_t head = in.number();
  const std::uint64_t tail = in.number();
  start.counter = static_cast<std::uint16_t>(in.number());
  start.wrapped = in.number() != 0;
  start.state = in.text();
  if (!in.complete()) return false;
  // The log may have grown since, never shrunk below the place.
  const std::optional<platform::FileIdentity> now = platform::fileIdentity(log_);
  if (!now || now->volume != logIdentity.volume || now->index != logIdentity.index || now->size < start.position) {
    return false;
  }
  std::uint64_t nowHead = 0;
  std::uint64_t nowTail = 0;
  if (!hashesOf(log_, start.position, nowHead, nowTail) || nowHead != head || nowTail != tail) return false;
  start_ = std::move(start);
  vouchedRecord_.assign(storedBytes);
  return true;
}

void LogCache::resumed() {
  rotated_ = vouchedRotated_;
  rotatedWhole_ = true;
  resumed_ = true;
}

void LogCache::opened(std::string_view name, std::string_view suffix) {
  if (!enabled_) return;
  const std::optional<platform::FileIdentity> identity = platform::fileIdentity(name);
  if (!identity) {
    enabled_ = false;
    return;
  }
  Part part{std::string(name), std::string(suffix), *identity, 0, 0};
  if (suffix.empty()) {
    logPart_ = part;
  } else {
    rotated_ = part;
    rotatedWhole_ = false;
  }
}

void LogCache::rotatedEnded(std::uint64_t end) {
  // A plain rotated part still written to while it was read (the mailer had
  // not yet let go of it) is not known to be whole.
  rotatedWhole_ = rotated_ && (rotated_->suffix != ".1" || end == rotated_->identity.size);
}

void LogCache::reached(LogStart point) { point_ = std::move(point); }

void LogCache::save(const ActivityRecord& record) const {
  if (!enabled_ || !point_ || !logPart_ || (rotated_ && !rotatedWhole_)) return;
  const ActivityBytes stored = encodeActivityRecord(record);
  const std::string_view storedBytes(reinterpret_cast<const char*>(stored.data()), stored.size());
  // A pass that took the entry up and comes to the same place with the
  // store as it was leaves the entry: made by an earlier run for that place
  // and that store, it holds for every run that this one's would. Only the
  // moment of the run would differ, and so the entry be written on every
  // run that has nothing new.
  if (resumed_ && storedBytes == vouchedRecord_ && point_->position == start_->position &&
      point_->counter == start_->counter && point_->wrapped == start_->wrapped) {
    return;
  }
  StateWriter out;
  out.text(key_);
  out.text(storeName_);
  out.text(storedBytes);
  out.number(controlHash_ ? 1 : 0);
  out.number(controlHash_.value_or(0));
  out.number(rotated_ ? 1 : 0);
  if (rotated_) {
    // Read whole, and still the file that was read.
    if (platform::fileIdentity(rotated_->name) != rotated_->identity) return;
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (!hashesOf(rotated_->name, rotated_->identity.size, head, tail)) return;
    writeIdentity(out, rotated_->identity);
    out.number(head);
    out.number(tail);
    out.text(rotated_->suffix);
  }
  const std::optional<platform::FileIdentity> now = platform::fileIdentity(log_);
  if (!now || now->volume != logPart_->identity.volume || now->index != logPart_->identity.index ||
      now->size < point_->position) {
    return;
  }
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  if (!hashesOf(log_, point_->position, head, tail)) return;
  writeIdentity(out, *now);
  out.number(point_->position);
  out.number(head);
  out.number(tail);
  out.number(point_->counter);
  out.number(point_->wrapped ? 1 : 0);
  out.text(point_->state);
  std::string entry(kMagic);
  entry += out.bytes();
  StateWriter check;
  check.number(bytesHash(entry));
  entry += check.bytes();
  // With nothing new the entry is the one there: left, not written again.
  if (entry != held_) (void)platform::replaceQuietly(entryPath_, entry);
}
