/*
 * Turns a screen of code page 437 bytes with colour sequences into a web page. The screen passes
 * through the sequence reader byte by byte: colour sequences change the running attributes, and
 * each glyph shown is stored with the colours in force. Titles and headings take just the glyphs
 * of those cells, while the drawn block also groups them by colour into spans whose class names
 * must match the style sheet. No state is kept between calls.
 */
#include "chart/html_chart.h"

#include <cstdio>
#include <utility>

#include "base/version.h"
#include "chart/escape_sequences.h"
#include "platform/console.h"

namespace {

// The SGR colour numbers 0 to 7 (black, red, green, yellow, blue, magenta,
// cyan, white) as the PC numbers its colours.
constexpr std::uint8_t kPcFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The attributes that the colour sequences set, as ANSI.SYS keeps them: bold
// shows the foreground in its bright form.
struct Attributes {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool bold = false;
  bool reverse = false;

  // Bold is added here and not when it is set, so "1;31" and "31;1" give the same bright red, 4 |
  // 8 = 12. The swap comes last and so moves the brightened colour to the background.
  [[nodiscard]] ShownCell cell(char glyph) const {
    auto fg = static_cast<std::uint8_t>(foreground | (bold ? 8 : 0));
    std::uint8_t bg = background;
    if (reverse) std::swap(fg, bg);
    return {glyph, fg, bg};
  }

  // The parameters of one ESC "[" ... "m", each taken in turn; an empty one
  // is 0. Those that no PC colour stands for change nothing.
  void apply(std::string_view parameters) {
    // Starting with one 0 makes an empty text a reset, and ";32" the two numbers 0 and 32.
    std::vector<int> numbers(1, 0);
    for (char c : parameters) {
      if (c == ';') {
        numbers.push_back(0);
      } else if (numbers.back() < 1000) {
        // The text must hold digits and ";" alone, which isColour has checked before the call.
        // Growth stops once a number reaches 1000, so it never passes 9999 and cannot overflow,
        // however many digits follow.
        numbers.back() = numbers.back() * 10 + (c - '0');
      }
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      int n = numbers[i];
      if (n == 0) {
        *this = Attributes{};
      } else if (n == 1) {
        bold = true;
      } else if (n == 22) {
        bold = false;
      } else if (n == 7) {
        reverse = true;
      } else if (n == 27) {
        reverse = false;
      } else if (n >= 30 && n <= 37) {
        foreground = kPcFromAnsi[n - 30];
      } else if (n == 39) {
        foreground = 7;
      } else if (n >= 40 && n <= 47) {
        background = kPcFromAnsi[n - 40];
      } else if (n == 49) {
        background = 0;
      } else if (n >= 90 && n <= 97) {
        // The bright bit is stored in the colour itself, so a later 22 (bold off) does not dim it:
        // 92 gives 2 | 8 = 10 either way.
        foreground = kPcFromAnsi[n - 90] | 8;
      } else if (n >= 100 && n <= 107) {
        background = kPcFromAnsi[n - 100] | 8;
      } else if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
        // A colour of 256 or of millions, which no PC colour stands for:
        // its own numbers are no attributes.
        i += numbers[i + 1] == 5 ? 2 : numbers[i + 1] == 2 ? 4 : 0;
      }
    }
  }
};

// Quotes pass through unchanged, so the result suits text between tags but not an attribute's
// value.
void appendGlyph(std::string& out, char glyph) {
  switch (glyph) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += platform::cp437ToUtf8(static_cast<unsigned char>(glyph));
  }
}

std::string isoDate(const platform::Date& date) {
  char text[16];
  // The remainders bound each field: even with minus signs the text has at most 13 characters,
  // which fits the buffer with its closing NUL.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
  return text;
}

// Holds for 0 to 99, such as 7 giving "07"; a larger number would yield a character that is no
// digit.
std::string twoDigits(int n) { return {char('0' + n / 10), char('0' + n % 10)}; }

void appendStyle(std::string& out) {
  out += "<style>\n";
  out += "body{margin:0;padding:8px;background:#000000;color:#aaaaaa}\n";
  out += "pre{margin:0;font-family:monospace;font-size:16px;line-height:16px}\n";
  out += "p{font-family:monospace;font-size:16px}\n";
  // Out of sight, yet read by a screen reader in the block's place.
  out +=
      ".figures{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);"
      "white-space:nowrap}\n";
  for (std::size_t i = 0; i < kPcPalette.size(); ++i) {
    out += ".f" + std::to_string(i) + "{color:" + std::string(kPcPalette[i]) + "}\n";
  }
  // Background 0 gets no class because htmlScreen writes none for it: the body is already black.
  for (std::size_t i = 1; i < kPcPalette.size(); ++i) {
    out += ".b" + std::to_string(i) + "{background:" + std::string(kPcPalette[i]) + "}\n";
  }
  out += "</style>\n";
}

// Each column's `values` must point to a table that lives until the page is built; the tables are
// read here, not copied.
void appendFigures(std::string& out, const HtmlChart& chart) {
  out += "<table class=\"figures\">\n<caption>" + htmlText(chart.title) + "</caption>\n";
  out += "<thead><tr><th scope=\"col\">Hour</th>";
  for (const HtmlFigures& column : chart.figures) out += "<th scope=\"col\">" + htmlText(column.heading) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (int hour = 0; hour < 24; ++hour) {
    out += "<tr><th scope=\"row\">" + twoDigits(hour) + ":00</th>";
    for (const HtmlFigures& column : chart.figures) {
      out += "<td>" + std::to_string((*column.values)[static_cast<std::size_t>(hour)]) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace

std::vector<ShownLine> shownScreen(std::string_view screen) {
  // There is at least one line, even for an empty screen, and a screen that ends in a line feed
  // yields an empty last line.
  std::vector<ShownLine> lines(1);
  Attributes attributes;
  EscapeSequences sequences;
  for (std::size_t at = 0; at < screen.size(); ++at) {
    const char c = screen[at];
    switch (sequences.take(static_cast<unsigned char>(c))) {
      case EscapeSequences::Step::Text:
        break;
      case EscapeSequences::Step::Sequence:
        if (sequences.isColour()) attributes.apply(sequences.parameters());
        continue;
      case EscapeSequences::Step::Part:
        continue;
      case EscapeSequences::Step::LoneEscape:
      case EscapeSequences::Step::Broken:
        // Not shown; the byte after it is taken again.
        --at;
        continue;
    }
    if (c == '\f' || c == '\r') continue;
    if (c == '\n') {
      // The attributes are left alone, so a colour set on one line carries on into the next.
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(attributes.cell(c));
  }
  return lines;
}

std::string htmlText(std::string_view cp437) {
  std::string out;
  std::vector<ShownLine> lines = shownScreen(cp437);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line break becomes a space, which keeps a title or heading on one line.
    if (i > 0) out += ' ';
    for (const ShownCell& cell : lines[i]) appendGlyph(out, cell.glyph);
  }
  return out;
}

std::string htmlScreen(std::string_view screen) {
  std::string out;
  std::vector<ShownLine> lines = shownScreen(screen);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    const ShownLine& line = lines[i];
    for (std::size_t start = 0; start < line.size();) {
      const ShownCell& first = line[start];
      out += "<span class=\"f" + std::to_string(first.foreground);
      if (first.background != 0) out += " b" + std::to_string(first.background);
      out += "\">";
      std::size_t end = start;
      // The run always takes in its first cell, so the outer loop moves on. Colours are compared,
      // not sequences: a reset followed by the same colour does not split a span.
      for (; end < line.size() && line[end].foreground == first.foreground && line[end].background == first.background;
           ++end) {
        appendGlyph(out, line[end].glyph);
      }
      out += "</span>";
      start = end;
    }
  }
  return out;
}

std::string htmlChartPage(const HtmlChart& chart) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>";
  if (!chart.systemName.empty()) out += htmlText(chart.systemName) + ": ";
  out += htmlText(chart.title) + "</title>\n";
  appendStyle(out);
  out += "</head>\n<body>\n";
  appendFigures(out, chart);
  // An HTML parser drops the line feed right after the opening tag, so one is written here for it
  // to drop; without it a screen starting with a blank line would lose that line. The block is
  // hidden from screen readers, which get the table instead.
  out += "<pre aria-hidden=\"true\">\n" + htmlScreen(chart.ansiScreen) + "</pre>\n";
  std::string date = isoDate(chart.made);
  out += "<p>Made <time datetime=\"" + date + "\">" + date + "</time> by BUSYHOUR V" + kVersion + ".</p>\n";
  out += "</body>\n</html>\n";
  return out;
}
