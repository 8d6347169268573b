/*
 * Gives the process one directory of its own and does the file work of the fuzz targets in it. The
 * path in scratchPath() is shared by the other functions and stays empty until enterScratchDir()
 * has run, so that call has to come first: before it, writeFile and readFile would resolve a name
 * against the current directory.
 */
#include "scratch_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

fs::path& scratchPath() {
  static fs::path path;
  return path;
}

void removeScratch() {
  std::error_code ignored;
  if (!scratchPath().empty()) {
    // The process steps out to the parent first, as some systems refuse to remove a current
    // directory.
    fs::current_path(scratchPath().parent_path(), ignored);
    fs::remove_all(scratchPath(), ignored);
  }
}

fs::path scratchBase() {
  if (const char* base = std::getenv("BUSYHOUR_FUZZ_TMP")) return base;
  std::error_code ignored;
  if (fs::is_directory("/dev/shm", ignored)) return "/dev/shm";
  return fs::temp_directory_path();
}

}  // namespace

const std::string& enterScratchDir() {
  static std::string name;
  if (name.empty()) {
    std::random_device random;
    fs::path base = scratchBase();
    // create_directory returns false for a directory that already exists, so a number taken by
    // another process leads to a new draw; other failures throw.
    for (;;) {
      fs::path candidate = base / ("busyhour-fuzz-" + std::to_string(random()));
      if (fs::create_directory(candidate)) {
        scratchPath() = candidate;
        break;
      }
    }
    name = scratchPath().string();
    std::atexit(removeScratch);
  }
  // Done on every call, not just the first, so a target that has moved elsewhere is brought back.
  fs::current_path(scratchPath());
  return name;
}

void clearScratchDir() {
  for (const fs::directory_entry& entry : fs::directory_iterator(scratchPath())) fs::remove_all(entry.path());
}

void writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(scratchPath() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail(__FILE__, __LINE__, "cannot write a scratch file");
}

std::string readFile(const std::string& name) {
  std::ifstream in(scratchPath() / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> scratchEntries() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratchPath())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  // abort skips the atexit handlers, so the directory and its files outlive a failed check.
  std::abort();
}

}  // namespace fuzz
