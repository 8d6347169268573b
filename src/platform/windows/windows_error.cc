#include "platform/windows/windows_error.h"

#include <windows.h>

#include "platform/os_hooks.h"

namespace platform {
namespace {

// The same classes as the errno table gives the same codes, so that a
// failure reads alike on every system.
using namespace dos_class;

struct Mapping {
  unsigned long error;
  DosError dos;
};

constexpr Mapping kMappings[] = {
    {ERROR_INVALID_FUNCTION, {1, kApplicationError}},
    {ERROR_FILE_NOT_FOUND, {2, kNotFound}},
    {ERROR_PATH_NOT_FOUND, {3, kNotFound}},
    {ERROR_TOO_MANY_OPEN_FILES, {4, kOutOfResource}},
    {ERROR_ACCESS_DENIED, {5, kAuthorization}},
    {ERROR_INVALID_HANDLE, {6, kApplicationError}},
    {ERROR_NOT_ENOUGH_MEMORY, {8, kOutOfResource}},
    {ERROR_OUTOFMEMORY, {8, kOutOfResource}},
    {ERROR_INVALID_DRIVE, {15, kNotFound}},
    {ERROR_NOT_SAME_DEVICE, {17, kApplicationError}},
    {ERROR_WRITE_PROTECT, {19, kMedia}},
    {ERROR_BAD_UNIT, {20, kApplicationError}},
    {ERROR_NOT_READY, {21, kMedia}},
    {ERROR_CRC, {23, kMedia}},
    {ERROR_SEEK, {25, kMedia}},
    {ERROR_SECTOR_NOT_FOUND, {27, kMedia}},
    {ERROR_WRITE_FAULT, {29, kMedia}},
    {ERROR_READ_FAULT, {30, kMedia}},
    {ERROR_GEN_FAILURE, {31, kMedia}},
    {ERROR_SHARING_VIOLATION, {32, kLocked}},
    {ERROR_LOCK_VIOLATION, {33, kLocked}},
    // A full disk: a write fault for want of space, as with errno.
    {ERROR_HANDLE_DISK_FULL, {29, kOutOfResource}},
    {ERROR_DISK_FULL, {29, kOutOfResource}},
    {ERROR_FILE_EXISTS, {80, kAlreadyExists}},
    {ERROR_ALREADY_EXISTS, {80, kAlreadyExists}},
    {ERROR_CANNOT_MAKE, {82, kOutOfResource}},
    {ERROR_INVALID_PARAMETER, {87, kApplicationError}},
    // A name DOS could not have held: its path is not found.
    {ERROR_BUFFER_OVERFLOW, {3, kNotFound}},
    {ERROR_INVALID_NAME, {3, kNotFound}},
    {ERROR_BAD_PATHNAME, {3, kNotFound}},
    {ERROR_FILENAME_EXCED_RANGE, {3, kNotFound}},
    {ERROR_DIRECTORY, {3, kNotFound}},
    // Output to a pipe whose reader has gone.
    {ERROR_BROKEN_PIPE, {29, kMedia}},
    {ERROR_NO_DATA, {29, kMedia}},
    {ERROR_BUSY, {32, kLocked}},
    {ERROR_LOCK_FAILED, {33, kLocked}},
    {ERROR_DIR_NOT_EMPTY, {5, kAuthorization}},
    {ERROR_DELETE_PENDING, {5, kAuthorization}},
    {ERROR_NOT_ENOUGH_QUOTA, {8, kOutOfResource}},
    {ERROR_CANT_ACCESS_FILE, {5, kAuthorization}},
};

}  // namespace

DosError dosErrorFromWindows(unsigned long error) {
  for (const Mapping& m : kMappings) {
    if (m.error == error) return m.dos;
  }
  // Any other code DOS had keeps its number, and so does a newer one that
  // still fits an exit code; the texts then name it.
  if (error > 0 && error < 255) return {static_cast<int>(error), 0};
  return {31, kInternal};  // general failure
}

int recordWindowsFailure(unsigned long error) {
  DosError dos = dosErrorFromWindows(error);
  os::setLastDosError(dos);
  return dos.code;
}

}  // namespace platform
