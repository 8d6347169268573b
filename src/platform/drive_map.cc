/*
 * Keeps one directory per drive letter in a table of 26 strings shared by the whole process, where
 * an empty string means unmapped. A name is rewritten by finding its letter, looking up the
 * directory and joining the rest below it, so mappings must be set before names are translated.
 */
#include "platform/drive_map.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, 26>& table() {
  static std::array<std::string, 26> directories;
  return directories;
}

int indexOf(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

}  // namespace

void mapDrive(char letter, std::string_view directory) {
  int i = indexOf(letter);
  if (i >= 0) table()[static_cast<std::size_t>(i)] = std::string(directory);
}

void clearDriveMappings() {
  for (std::string& directory : table()) directory.clear();
}

std::string_view driveMapping(char letter) {
  int i = indexOf(letter);
  // The view points into the table, so it holds only until that letter is mapped again or the
  // mappings are cleared.
  return i < 0 ? std::string_view() : std::string_view(table()[static_cast<std::size_t>(i)]);
}

char driveLetterOf(std::string_view name) {
  if (name.size() < 2 || name[1] != ':' || indexOf(name[0]) < 0) return 0;
  // Clearing bit 0x20 makes an ASCII letter upper case: 'c' (0x63) gives 'C' (0x43).
  return static_cast<char>(name[0] & ~0x20);
}

std::string applyDriveMappings(std::string_view name) {
  char letter = driveLetterOf(name);
  std::string_view directory = letter ? driveMapping(letter) : std::string_view();
  // Catches a name without a drive too; past here the directory is not empty, which back() below
  // needs.
  if (directory.empty()) return std::string(name);
  std::string_view rest = name.substr(2);
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  std::string mapped(directory);
  if (mapped.back() != '/' && mapped.back() != '\\') mapped += '/';
  mapped += rest;
  // "C:" alone, or "C:\", names the drive's own directory.
  if (rest.empty() && name.size() > 2) return mapped;
  return rest.empty() ? std::string(directory) : mapped;
}

bool systemHasDriveLetters() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

char unmappedDriveOf(std::string_view name) {
  if (systemHasDriveLetters()) return 0;
  char letter = driveLetterOf(name);
  return letter && driveMapping(letter).empty() ? letter : 0;
}

}  // namespace platform
