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

DosError last;
bool refusedReadOnly = false;

constexpr std::size_t kFileInHandLength = 79;
std::string inHand = "current file";
std::string wholeName;
std::string alias;
bool aliased = false;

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

bool lastFailureRefusedReadOnly() { return refusedReadOnly; }

const std::string& fileInHand() { return inHand; }

const std::string& failureName() { return wholeName; }

Failure failureInHand(DosError error) { return {error, inHand, wholeName}; }

ReportedAs::ReportedAs(std::string_view name) : previous_(alias), hadPrevious_(aliased) {
  alias.assign(name.substr(0, kFileInHandLength));
  aliased = true;
}

ReportedAs::~ReportedAs() {
  alias = previous_;
  aliased = hadPrevious_;
}

namespace os {
void setLastDosError(DosError error) {
  last = error;
  refusedReadOnly = false;
}

void noteReadOnlyRefusal() { refusedReadOnly = true; }

void restoreFailure(const Failure& failure) {
  last = failure.error;
  refusedReadOnly = false;
  inHand = failure.fileInHand;
  wholeName = failure.name;
}

void noteFileOpened(std::string_view name) {
  wholeName.assign(name);
  if (aliased) {
    inHand = alias;
  } else {
    inHand.assign(name.substr(0, kFileInHandLength));
  }
}
}  // namespace os

}  // namespace platform
