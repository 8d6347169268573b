/*
 * Tests a single line for a text at a fixed place.
 */
#include "collect/scan/line_run.h"

bool LineRun::holds(std::string_view line) const {
  if (line.size() < position_ + text_.size() || line.empty() || line[0] == notFirst_) return false;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    char c = line[position_ + i];
    // Only the line is folded, so lower case in `text_` never matches.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != text_[i]) return false;
  }
  return true;
}
