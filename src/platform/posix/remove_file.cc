/*
 * Deletes a file by name; a failed unlink is not reported.
 */
#include <unistd.h>

#include "platform/os_hooks.h"

namespace platform::os {

void removeFile(const std::string& name) { unlink(name.c_str()); }

}  // namespace platform::os
