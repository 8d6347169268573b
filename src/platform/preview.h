// A preview run: the whole run, with every file it would replace kept in
// memory instead of written. The run reads back nothing it wrote (each step
// hands on the records it holds), so it goes on exactly as it would; nothing
// on disk is created, changed or removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PreviewedFile {
  std::string name;   // as the run named it
  std::string path;   // as resolved
  std::string bytes;  // the file as it would have been written
};

void beginPreview();
bool previewing();

// In the order first written; a file written again keeps its place.
const std::vector<PreviewedFile>& previewedFiles();

// Keeps `bytes` as the new `name`: 0, or the code with which a real
// replacement would fail for certain (a directory or read-only file in its
// place, a directory that is missing or may not be written), found without
// writing anything.
[[nodiscard]] int keepPreviewed(std::string_view name, std::string_view bytes);

}  // namespace platform
