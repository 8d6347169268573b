#include "collect/binkd_line.h"

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool readBinkdLine(std::string_view line, BinkdLine& out) {
  if (line.size() <= kBinkdNumberAt || line[kBinkdNumberAt] != '[') return false;
  std::size_t at = kBinkdNumberAt + 1;
  std::uint64_t number = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    if (at - kBinkdNumberAt > kBinkdMaxWidth) return false;
    number = number * 10 + static_cast<std::uint64_t>(line[at] - '0');
    ++at;
  }
  const std::size_t width = at - kBinkdNumberAt - 1;
  if (width == 0 || at >= line.size() || line[at] != ']') return false;
  if (at + 1 >= line.size() || line[at + 1] != ' ') return false;
  const std::string_view text = line.substr(at + 2);
  out.number = number;
  out.numberWidth = width;
  // Told apart by the first character: most texts are compared no further.
  out.event = BinkdEvent::other;
  switch (text.empty() ? '\0' : text[0]) {
    case 'i':
      if (startsWith(text, "incoming session with ")) out.event = BinkdEvent::start;
      break;
    case 'o':
      if (startsWith(text, "outgoing session with ")) out.event = BinkdEvent::start;
      break;
    case 'd':
      if (startsWith(text, "done (")) out.event = BinkdEvent::end;
      break;
    case 'B':
      if (startsWith(text, "BEGIN,")) out.event = BinkdEvent::restart;
      break;
    default:
      break;
  }
  return true;
}
