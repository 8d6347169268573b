// Expected chart screens for the tests, written out line by line as they
// look: colour texts as {H} {N} {C} {M} (the default high, norm, caller and
// mailer texts), IBM characters as their glyphs, CR LF between the lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline std::string screenFromLines(const std::vector<std::string>& lines, bool colours) {
  static const std::pair<std::string_view, std::string_view> kReplacements[] = {
      {"{H}", "\x1b[1;33m"}, {"{N}", "\x1b[0;36m"}, {"{C}", "\x1b[1;37m"}, {"{M}", "\x1b[0;37m"}, {"\u2584", "\xDC"},
      {"\u2588", "\xDB"},    {"\u2565", "\xD2"},    {"\u2551", "\xBA"},    {"\u256B", "\xD7"},    {"\u2500", "\xC4"},
      {"\u253C", "\xC5"},    {"\u2502", "\xB3"},    {"\u00BB", "\xAF"},    {"\u2591", "\xB0"},
  };
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    std::string_view line = lines[i];
    while (!line.empty()) {
      bool replaced = false;
      for (const auto& [from, to] : kReplacements) {
        if (line.starts_with(from)) {
          if (from[0] != '{' || colours) out += to;
          line.remove_prefix(from.size());
          replaced = true;
          break;
        }
      }
      if (!replaced) {
        out += line.front();
        line.remove_prefix(1);
      }
    }
  }
  return out;
}
