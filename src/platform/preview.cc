/*
 * Collects the files a preview run would replace in one process-wide list, after checking that
 * each replacement could go ahead. Entries are matched by resolved path, so two names for one file
 * share an entry.
 */
#include "platform/preview.h"

#include "platform/directory.h"
#include "platform/dos_error.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/os_hooks.h"

namespace platform {
namespace {

bool active = false;

std::vector<PreviewedFile>& kept() {
  static std::vector<PreviewedFile> files;
  return files;
}

// The pointer is good only until the next push_back, which may move the entries.
PreviewedFile* find(const std::string& path) {
  for (PreviewedFile& f : kept()) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

}  // namespace

void beginPreview() { active = true; }

bool previewing() { return active; }

const std::vector<PreviewedFile>& previewedFiles() { return kept(); }

int keepPreviewed(std::string_view name, std::string_view bytes) {
  // Refused where the run would refuse the replacement.
  if (int code = checkReplaceable(name)) return code;
  if (int code = checkReplacement(name)) return code;
  std::string path = resolvePath(name);
  if (PreviewedFile* f = find(path)) {
    // Only the bytes change; the first name stays.
    f->bytes.assign(bytes);
  } else {
    kept().push_back({std::string(name), path, std::string(bytes)});
  }
  return 0;
}

}  // namespace platform
