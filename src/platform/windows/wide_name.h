// File names for the wide Windows calls. The program's names are code page
// 437 bytes, as DOS kept them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring wideName(std::string_view name);

}  // namespace platform
