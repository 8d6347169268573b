/*
 * Turns a code page 437 file name into UTF-16 for the wide Windows calls, once the drive mappings
 * have been applied to it.
 */
#include "platform/windows/wide_name.h"

#include <windows.h>

#include "platform/drive_map.h"

namespace platform {
namespace {
constexpr UINT kCodePage437 = 437;
}

std::wstring wideName(std::string_view given) {
  // Every name the program hands to Windows passes here.
  const std::string mapped = applyDriveMappings(given);
  std::string_view name = mapped;
  // MultiByteToWideChar fails on a size of 0, so an empty name returns early.
  if (name.empty()) return {};
  int size = static_cast<int>(name.size());
  int length = MultiByteToWideChar(kCodePage437, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage437, 0, name.data(), size, wide.data(), length);
  return wide;
}

}  // namespace platform
