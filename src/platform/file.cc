// The file classes, once for every system, over the primitives of
// file_primitives.h.
#include "platform/file.h"

#include "platform/exit_code.h"
#include "platform/file_primitives.h"
#include "platform/os_hooks.h"
#include "platform/preview.h"
#include "platform/temp_files.h"

namespace platform {

InputFile::~InputFile() { (void)close(); }

int InputFile::open(std::string_view name) {
  (void)close();
  return os::openExisting(name, /*forWriting=*/false, fd_);
}

int InputFile::read(void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return exit_code::kFileNotOpen;
  return os::readFully(fd_, buffer, size, got);
}

int InputFile::readAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) const {
  got = 0;
  if (fd_ < 0) return exit_code::kFileNotOpen;
  return os::readFullyAt(fd_, offset, buffer, size, got);
}

int InputFile::seek(std::uint64_t position) {
  if (fd_ < 0) return exit_code::kFileNotOpen;
  return os::seekTo(fd_, position);
}

int InputFile::close() {
  if (fd_ < 0) return exit_code::kFileNotOpen;
  os::closeFile(fd_);
  fd_ = -1;
  return 0;
}

int readRecord(std::string_view name, void* record, std::size_t size, bool forUpdate) {
  int fd = -1;
  if (int code = os::openExisting(name, forUpdate, fd)) return code;
  std::size_t got = 0;
  int code = os::readFully(fd, record, size, got);
  os::closeFile(fd);
  if (code != 0) return code;
  return got < size ? exit_code::kReadPastEnd : 0;
}

namespace {

using Kind = os::TargetFacts::Kind;

int refuse(DosError error) {
  os::setLastDosError(error);
  return error.code;
}

constexpr DosError kAccessDenied{exit_code::kAccessDenied, dos_class::kAuthorization};

// What may not be replaced: a directory, and a read-only file, which DOS
// refuses to write whoever runs the program. The report of this refusal
// names the file.
int refuseUnreplaceable(const os::TargetFacts& facts) {
  if (facts.kind == Kind::Directory) return refuse(kAccessDenied);
  if (facts.kind == Kind::Plain && facts.readOnly) {
    int code = refuse(kAccessDenied);
    os::noteReadOnlyRefusal();
    return code;
  }
  return 0;
}

// A file about to be replaced: its path, the directory it lies in (ending in
// a separator, or empty) and its name there, and what stands there now.
struct Replacement {
  std::string target;
  std::string dir;
  std::string base;
  os::TargetFacts facts;
};

// Whether `target`, a plain file itself, holds exactly `bytes`: read one
// byte further, to see a file that grew meanwhile.
bool holdsExactly(const std::string& target, std::string_view bytes) {
  int fd = -1;
  std::uint64_t size = 0;
  if (!os::openPlainItself(target, fd, size)) return false;
  bool same = size == bytes.size();
  if (same) {
    std::string held(bytes.size() + 1, '\0');
    std::size_t got = 0;
    same = os::readFully(fd, held.data(), held.size(), got) == 0 && std::string_view(held.data(), got) == bytes;
  }
  os::closeFile(fd);
  return same;
}

Replacement replacementOf(std::string_view name) {
  Replacement r;
  r.target = resolvePath(name);
  std::size_t slash = r.target.find_last_of("/\\");
  r.dir = slash == std::string::npos ? "" : r.target.substr(0, slash + 1);
  r.base = slash == std::string::npos ? r.target : r.target.substr(slash + 1);
  r.facts = os::inspectTarget(r.target);
  return r;
}

int refuseReplacement(const Replacement& r) {
  // A name that ends in a separator names a directory.
  if (r.base.empty()) return refuse(kAccessDenied);
  if (int code = refuseUnreplaceable(r.facts)) return code;
  return os::checkCreatableIn(r.dir);
}

}  // namespace

int checkCreatableBeside(std::string_view name) { return os::checkCreatableIn(replacementOf(name).dir); }

int checkReplacement(std::string_view name) { return refuseReplacement(replacementOf(name)); }

int checkReplaceable(std::string_view name) {
  os::TargetFacts facts = os::inspectTarget(resolvePath(name));
  if (int code = refuseUnreplaceable(facts)) return code;
  // What is no plain file is refused as an open of it for writing is: a
  // FIFO without a reader as DOS's "unknown unit", a device as access
  // denied.
  if (facts.kind == Kind::Fifo) return refuse({20, dos_class::kApplicationError});
  if (facts.kind == Kind::Other) return refuse(kAccessDenied);
  return 0;
}

OutputFile::~OutputFile() { abandon(); }

int OutputFile::create(std::string_view name) {
  bool holding = false;
  return createUnlessHolding(name, nullptr, holding);
}

int OutputFile::createUnlessHolding(std::string_view name, const std::string_view* bytes, bool& holding) {
  abandon();
  holding = false;
  Replacement replacement = replacementOf(name);
  if (int code = refuseReplacement(replacement)) return code;
  // A run with nothing new makes the very bytes that are there already:
  // leaving the file spares the disk a flush and the directory a rename,
  // once everything a replacement would refuse has been asked.
  if (bytes != nullptr && replacement.facts.kind == Kind::Plain && holdsExactly(replacement.target, *bytes)) {
    holding = true;
    return 0;
  }
  target_ = replacement.target;
  const std::string& dir = replacement.dir;
  const std::string& base = replacement.base;
  const os::TargetFacts& facts = replacement.facts;
  os::sweepTempFiles(dir, base);
  std::string prefix = dir + "." + base + ".busyhour-" + std::to_string(os::processNumber()) + "-";
  int code = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName_ = prefix + std::to_string(attempt) + ".tmp";
    bool taken = false;
    code = os::createTemp(tempName_, fd_, taken);
    if (!taken) break;
  }
  if (fd_ < 0) {
    tempName_.clear();
    // A file that cannot be created because a directory of its path is
    // missing is a path not found, as DOS reports it.
    return code == exit_code::kFileNotFound ? exit_code::kPathNotFound : code;
  }
  registerTempFile(tempName_);
  os::keepAttributes(fd_, facts);
  return 0;
}

int OutputFile::flushPending() {
  int code = os::writeAll(fd_, pending_);
  pending_.clear();
  return code;
}

int OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) return exit_code::kNotOpenForOutput;
  pending_.append(bytes);
  if (pending_.size() >= 65536) return flushPending();
  return 0;
}

int OutputFile::commit(Durability durability) {
  if (fd_ < 0) return exit_code::kNotOpenForOutput;
  if (int code = flushPending()) return code;
  int fd = fd_;
  fd_ = -1;
  int code = os::replaceTarget(fd, tempName_, target_, durability == Durability::Flushed);
  if (code != 0) os::removeFile(tempName_);
  forgetTempFile(tempName_);
  tempName_.clear();
  return code;
}

void OutputFile::abandon() {
  if (fd_ >= 0) {
    os::closeFile(fd_);
    fd_ = -1;
  }
  if (!tempName_.empty()) {
    os::removeFile(tempName_);
    forgetTempFile(tempName_);
    tempName_.clear();
  }
  pending_.clear();
}

Failure replaceFile(std::string_view name, std::string_view bytes, Durability durability) {
  if (previewing()) {
    if (int code = keepPreviewed(name, bytes)) return failureOn(name, code);
    return {};
  }
  OutputFile file;
  bool holding = false;
  if (int code = file.createUnlessHolding(name, &bytes, holding)) return failureOn(name, code);
  if (holding) return {};
  if (int code = file.write(bytes)) return failureOn(name, code);
  if (int code = file.commit(durability)) return failureOn(name, code);
  return {};
}

}  // namespace platform
