#include "platform/dos_error.h"

#include <cerrno>

#include "platform/os_hooks.h"

namespace platform {
namespace {

using namespace dos_class;

struct Mapping {
  int err;
  DosError dos;
};

// The one place where the system's error numbers become DOS's. Where DOS has
// no exact counterpart the nearest code a sysop would understand is used:
// a full disk is a write fault for want of space, a busy file a sharing
// violation, a held lock a lock violation.
constexpr Mapping kMappings[] = {
    {ENOENT, {2, kNotFound}},
    {ENOTDIR, {3, kNotFound}},
    {ENAMETOOLONG, {3, kNotFound}},
    {ELOOP, {3, kNotFound}},
    {EMFILE, {4, kOutOfResource}},
    {ENFILE, {4, kOutOfResource}},
    {EACCES, {5, kAuthorization}},
    {EPERM, {5, kAuthorization}},
    {EISDIR, {5, kAuthorization}},
    {EBADF, {6, kApplicationError}},
    {ENOMEM, {8, kOutOfResource}},
    {EXDEV, {17, kApplicationError}},
    {EROFS, {19, kMedia}},
    {ENXIO, {20, kApplicationError}},
    {ENODEV, {20, kApplicationError}},
    {ENOSPC, {29, kOutOfResource}},
#ifdef EDQUOT
    {EDQUOT, {29, kOutOfResource}},
#endif
    {EFBIG, {29, kOutOfResource}},
    {EPIPE, {29, kMedia}},
    {EIO, {31, kMedia}},
    {EBUSY, {32, kLocked}},
    {ETXTBSY, {32, kLocked}},
    {EAGAIN, {33, kLocked}},
    {EEXIST, {80, kAlreadyExists}},
    {EINVAL, {87, kApplicationError}},
};

// Kept per thread, as errno is: a read made ahead on another thread tells its
// own failure, which the reader hands on when it takes the read in.
thread_local DosError last;
thread_local bool refusedReadOnly = false;

constexpr std::size_t kFileInHandLength = 79;

}  // namespace

DosError dosErrorFromErrno(int err) {
  for (const Mapping& m : kMappings) {
    if (m.err == err) return m.dos;
  }
  return {31, kInternal};  // general failure
}

int recordFailure(int err) {
  last = dosErrorFromErrno(err);
  refusedReadOnly = false;
  return last.code;
}

int recordDosError(DosError error) {
  os::setLastDosError(error);
  return error.code;
}

DosError lastDosError() { return last; }

Failure failureOn(std::string_view name, int code) {
  Failure failure = failureOf(code);
  failure.name.assign(name);
  failure.inHand.assign(name.substr(0, kFileInHandLength));
  failure.readOnlyRefusal = refusedReadOnly;
  return failure;
}

Failure failureOf(int code) {
  Failure failure;
  failure.code = code;
  failure.dos = last;
  return failure;
}

Failure reportedAs(Failure failure, std::string_view shortName) {
  failure.inHand.assign(shortName.substr(0, kFileInHandLength));
  return failure;
}

namespace os {
void setLastDosError(DosError error) {
  last = error;
  refusedReadOnly = false;
}

void noteReadOnlyRefusal() { refusedReadOnly = true; }
}  // namespace os

}  // namespace platform
