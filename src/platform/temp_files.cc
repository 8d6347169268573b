/*
 * Keeps a process-wide list of temporary file names; names not forgotten by the time
 * removeTempFiles runs are deleted from disk and the list is emptied.
 */
#include "platform/temp_files.h"

#include <vector>

#include "platform/os_hooks.h"

namespace platform {
namespace {
std::vector<std::string>& names() {
  static std::vector<std::string> list;
  return list;
}
}  // namespace

void registerTempFile(const std::string& name) { names().push_back(name); }

void forgetTempFile(const std::string& name) {
  auto& list = names();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == name) {
      // Erasing invalidates the iterator, so the loop must end here.
      list.erase(it);
      return;
    }
  }
}

void removeTempFiles() {
  for (const std::string& name : names()) os::removeFile(name);
  names().clear();
}

}  // namespace platform
