#include <windows.h>

#include "platform/os_hooks.h"
#include "platform/windows/wide_name.h"

namespace platform::os {

// A temporary file still open is opened for deletion by others, so it goes
// as soon as the process ends.
void removeFile(const std::string& name) { DeleteFileW(wideName(name).c_str()); }

}  // namespace platform::os
