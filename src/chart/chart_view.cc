/*
 * Turns the bytes of a chart file into UTF-8 for a terminal, a block at a time. take gives each
 * byte to the escape sequence reader and passes plain ones to text. The reader and both flags live
 * in the object, so a sequence or a line may run across two calls, and end must follow the last
 * take to settle what is still open.
 */
#include "chart/chart_view.h"

#include "platform/console.h"  // cp437ToUtf8
#include "platform/file.h"

void ChartView::text(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\r':
      // Only the line feed of CR LF ends the line.
      return;
    case '\n':
    case '\f':
      out.push_back('\n');
      lineOpen_ = false;
      return;
    case '\t':
      out.push_back('\t');
      break;
    default:
      // Byte 1 becomes "^A", since 1 + 64 is the code of A. Tab, line feed, form feed and carriage
      // return are handled above.
      if (byte < 32) {
        out.push_back('^');
        out.push_back(static_cast<char>(byte + 64));
      } else {
        out.append(platform::cp437ToUtf8(byte));
      }
  }
  lineOpen_ = true;
}

std::string ChartView::take(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  for (std::size_t at = 0; at < cp437.size(); ++at) {
    const auto byte = static_cast<unsigned char>(cp437[at]);
    switch (sequences_.take(byte)) {
      case EscapeSequences::Step::Text:
        text(out, byte);
        break;
      case EscapeSequences::Step::Part:
        break;
      case EscapeSequences::Step::Sequence:
        if (sequences_.isColour() && colours_) {
          out += "\x1b[";
          out += sequences_.parameters();
          out.push_back('m');
          coloured_ = true;
        }
        break;
      case EscapeSequences::Step::LoneEscape:
        // Shown, and the byte after it taken again.
        out += "^[";
        lineOpen_ = true;
        // The loop's ++at brings the same byte round again. At 0, when the sequence began in an
        // earlier block, the unsigned index wraps and comes back to 0.
        --at;
        break;
      case EscapeSequences::Step::Broken:
        --at;
        break;
    }
  }
  return out;
}

std::string ChartView::end() {
  std::string out;
  if (sequences_.escapePending()) {
    out += "^[";
    lineOpen_ = true;
  }
  sequences_.reset();
  if (coloured_) out += "\x1b[0m";
  coloured_ = false;
  if (lineOpen_) out.push_back('\n');
  lineOpen_ = false;
  return out;
}

int showChartFile(std::string_view name, ChartViewOutput& output) {
  platform::InputFile file;
  if (int code = file.open(name)) return code;
  ChartView view(output.colours());
  char buffer[65536];
  int code = 0;
  for (;;) {
    std::size_t got = 0;
    code = file.read(buffer, sizeof buffer, got);
    // No error and no bytes means the end of the file.
    if (code != 0 || got == 0) break;
    output.write(view.take(std::string_view(buffer, got)));
  }
  // Written after a failed read too, so that the terminal does not keep the chart's colours.
  output.write(view.end());
  (void)file.close();
  return code;
}
