#include "chart/chart_view.h"

#include "platform/file.h"

namespace {

constexpr char kEscape = 27;
// No colour sequence a chart carries is longer (its texts hold at most 15
// characters); a longer one is no colour and is not kept whole.
constexpr std::size_t kLongestSequence = 32;

bool parameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool finalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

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
    case kEscape:
      state_ = State::Escape;
      return;
    default:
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
  for (char c : cp437) {
    auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Text:
        text(out, byte);
        break;
      case State::Escape:
        if (byte == '[') {
          state_ = State::Sequence;
          sequence_ = "\x1b[";
        } else {
          // A lone ESC is no sequence: shown, and the byte after it as text.
          state_ = State::Text;
          out += "^[";
          lineOpen_ = true;
          text(out, byte);
        }
        break;
      case State::Sequence:
        if (parameterOrIntermediate(byte)) {
          if (sequence_.size() < kLongestSequence) sequence_.push_back(c);
        } else {
          state_ = State::Text;
          bool colour = byte == 'm' && sequence_.size() < kLongestSequence;
          if (colour && colours_) {
            out += sequence_;
            out.push_back('m');
            coloured_ = true;
          }
          sequence_.clear();
          // A byte that cannot end a sequence ends it unfinished, and is text.
          if (!finalByte(byte)) text(out, byte);
        }
        break;
    }
  }
  return out;
}

std::string ChartView::end() {
  std::string out;
  if (state_ == State::Escape) {
    out += "^[";
    lineOpen_ = true;
  }
  state_ = State::Text;
  sequence_.clear();
  if (coloured_) out += "\x1b[0m";
  coloured_ = false;
  if (lineOpen_) out.push_back('\n');
  lineOpen_ = false;
  return out;
}

int showChartFile(std::string_view name, platform::Console& console) {
  platform::InputFile file;
  if (int code = file.open(name)) return code;
  ChartView view(console.rendersTerminal());
  char buffer[65536];
  int code = 0;
  for (;;) {
    std::size_t got = 0;
    code = file.read(buffer, sizeof buffer, got);
    if (code != 0 || got == 0) break;
    console.writeRendered(view.take(std::string_view(buffer, got)));
  }
  console.writeRendered(view.end());
  (void)file.close();
  return code;
}
