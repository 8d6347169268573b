// The cache's files on Windows: opens that share everything, as every open
// of the program does, and names made wide as all of the program's are.
#include "platform/cache_files.h"

#include <windows.h>

#include "platform/temp_files.h"
#include "platform/windows/wide_name.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr UINT kCodePage437 = 437;

// A handle closed on every way out.
class Handle {
 public:
  // Takes ownership of the handle. INVALID_HANDLE_VALUE, which CreateFileW returns on failure,
  // counts as holding nothing.
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Reports whether the system closed the handle cleanly, which a writer needs to know. A second
  // call finds nothing to close and returns true, so the destructor may follow an explicit close.
  bool close() {
    if (!valid()) return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

HANDLE openForReading(std::string_view name) {
  return CreateFileW(wideName(name).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// The program's names are code page 437 bytes; a directory that has none
// there is none the program can name.
std::string narrowName(const std::wstring& wide) {
  if (wide.empty()) return {};
  BOOL lossy = FALSE;
  const int size = static_cast<int>(wide.size());
  // This call only measures, and the next one converts. lossy is set when a default character had
  // to stand in for one the code page lacks; such a name would no longer lead to the same place,
  // so the result is empty.
  const int length = WideCharToMultiByte(kCodePage437, 0, wide.data(), size, nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage437, 0, wide.data(), size, narrow.data(), length, nullptr, &lossy);
  return lossy ? std::string() : narrow;
}

bool makeDirectory(const std::string& path) {
  // Only the last level of the path is created; its parent must exist. ERROR_ALREADY_EXISTS is
  // also what a plain file of that name gives, hence the look at the attributes below.
  if (!CreateDirectoryW(wideName(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  const DWORD attributes = GetFileAttributesW(wideName(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// The volume serial number and file index identify the file whatever name it was opened by. Each
// 64-bit value is joined from two halves: high 1 and low 5 give 0x100000005. A directory has no
// identity here.
std::optional<FileIdentity> fileIdentity(std::string_view name) {
  Handle file(openForReading(name));
  if (!file.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}

std::string absolutePath(std::string_view name) {
  const std::wstring wide = wideName(name);
  if (wide.empty()) return {};
  // Without a buffer the length includes the terminating null, but the second call's count does
  // not. For C:\A that is 5 and then 4, and the resize drops the null. A second count of 5 or more
  // would mean the path had grown between the calls, so it is given up.
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return {};
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return {};
  full.resize(written);
  return narrowName(full);
}

std::string cacheDirectory() {
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (length == 0) return {};
  std::wstring wide(length, L'\0');
  const DWORD written = GetEnvironmentVariableW(L"LOCALAPPDATA", wide.data(), length);
  if (written == 0 || written >= length) return {};
  wide.resize(written);
  const std::string base = narrowName(wide);
  if (base.empty()) return {};
  // The result ends in a backslash, so a file name can be appended directly: C:\X gives
  // C:\X\busyhour\.
  return base + (base.ends_with('\\') || base.ends_with('/') ? "" : "\\") + "busyhour\\";
}

// Returns true even when fewer bytes than asked, or none, were there; the caller must look at the
// size of bytes. After false its contents mean nothing.
bool readQuietly(std::string_view name, std::uint64_t offset, std::size_t size, std::string& bytes) {
  bytes.clear();
  Handle file(openForReading(name));
  if (!file.valid()) return false;
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return false;
  // Room for what the file holds, not for all that may be asked: the
  // control file is read up to megabytes and holds a few hundred bytes.
  LARGE_INTEGER held{};
  if (!GetFileSizeEx(file.get(), &held)) return false;
  const auto length = static_cast<std::uint64_t>(held.QuadPart);
  // An offset past the end must give 0, as the unsigned subtraction would wrap. With 300 bytes
  // held, offset 100 and size 1000, left is 200 and so is wanted.
  const std::uint64_t left = length > offset ? length - offset : 0;
  const std::size_t wanted = left < size ? static_cast<std::size_t>(left) : size;
  bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const DWORD chunk = wanted - got > 0x10000000 ? 0x10000000 : static_cast<DWORD>(wanted - got);
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + got, chunk, &read, nullptr)) return false;
    // The file may have shrunk since its size was taken; the resize after the loop then trims
    // bytes to what was read.
    if (read == 0) break;
    got += read;
  }
  bytes.resize(got);
  return true;
}

// Writes a temporary file beside the target and renames it over the target only when complete, so
// a failed write leaves the old file as it was. The path must contain a separator.
bool replaceQuietly(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return false;
  if (!makeDirectory(path.substr(0, slash))) return false;
  // The process number keeps two runs from choosing the same temporary name at once.
  const std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  Handle file(
      CreateFileW(wideName(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  // Registered only once created: with CREATE_NEW, a file already there fails the open and must
  // not be listed for removal.
  registerTempFile(temp);
  bool written = true;
  while (written && !bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD wrote = 0;
    // A write that succeeds with 0 bytes counts as failure, or the loop would never end.
    written = WriteFile(file.get(), bytes.data(), chunk, &wrote, nullptr) && wrote != 0;
    bytes.remove_prefix(wrote);
  }
  // close comes first in the condition so that it runs even after a failed write: the file was
  // opened without sharing, and neither the rename nor the delete below could work while it is
  // open.
  written = file.close() && written &&
            MoveFileExW(wideName(temp).c_str(), wideName(path).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!written) DeleteFileW(wideName(temp).c_str());
  forgetTempFile(temp);
  return written;
}

}  // namespace platform
