#include "platform/console.h"

#include <deque>

#include "platform/exit_code.h"
#include "platform/process.h"

namespace platform {

std::string_view cp437ToUtf8(unsigned char byte) {
  static const char* const kLow[32] = {" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
                                       "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  static const char* const kHigh[128] = {
      "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö", "ò",
      "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½",
      "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴",
      "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫",
      "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ",
      "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};
  static char ascii[128][2];
  if (byte < 32) return kLow[byte];
  if (byte == 127) return "⌂";
  if (byte >= 128) return kHigh[byte - 128];
  ascii[byte][0] = static_cast<char>(byte);
  return {ascii[byte], 1};
}

// The cursor model shared by both renderings; each decides where a line end
// leads and how text reaches the sink.
class Console::Renderer {
 public:
  explicit Renderer(ConsoleSink& sink) : sink_(sink) {}
  virtual ~Renderer() = default;
  virtual void glyph(unsigned char byte) = 0;
  virtual void carriageReturn() = 0;
  virtual void lineFeed() = 0;
  virtual void backspace() = 0;
  virtual void bell() = 0;
  virtual void colors(int foreground, int background) = 0;
  virtual void moveTo(int column, int row) = 0;
  virtual void clearToEndOfLine() = 0;
  virtual void screen(std::string_view cp437) = 0;
  virtual void rendered(std::string_view utf8) = 0;
  virtual int row() = 0;
  // `all` at the end of the run; otherwise only what can no longer change.
  virtual void flush(bool all) = 0;
  int column() const { return column_; }
  bool failed() const { return failed_; }

 protected:
  void emit(std::string_view utf8) {
    if (!failed_ && !sink_.write(utf8)) failed_ = true;
  }
  int column_ = 1;

 private:
  ConsoleSink& sink_;
  bool failed_ = false;
};

// Live on a terminal: the model's moves become relative cursor moves, so the
// run works from wherever the shell left the cursor.
class Console::TerminalRenderer : public Console::Renderer {
 public:
  using Renderer::Renderer;

  void glyph(unsigned char byte) override {
    applyColors();
    out_.append(cp437ToUtf8(byte));
    if (++column_ > kColumns) {
      out_.append("\r\n");
      column_ = 1;
      nextRow();
    }
  }
  void carriageReturn() override {
    out_.append("\r");
    column_ = 1;
  }
  void lineFeed() override {
    if (row_ < bottom_) {
      out_.append("\x1b[B");
      ++row_;
    } else {
      out_.append("\n");
      nextRow();
      if (column_ > 1) out_.append("\x1b[" + std::to_string(column_) + "G");
    }
  }
  void backspace() override {
    if (column_ > 1) {
      out_.append("\b");
      --column_;
    }
  }
  void bell() override { out_.append("\a"); }
  void colors(int foreground, int background) override {
    foreground_ = foreground;
    background_ = background;
  }
  void moveTo(int column, int row) override {
    if (row < row_) {
      out_.append("\x1b[" + std::to_string(row_ - row) + "A");
      row_ = row;
    } else if (row > row_) {
      int within = (row < bottom_ ? row : bottom_) - row_;
      if (within > 0) {
        out_.append("\x1b[" + std::to_string(within) + "B");
        row_ += within;
      }
      while (row_ < row) {
        out_.append("\n");
        nextRow();
      }
    }
    out_.append("\x1b[" + std::to_string(column) + "G");
    column_ = column;
  }
  void clearToEndOfLine() override {
    applyColors();
    out_.append("\x1b[K");
  }
  void screen(std::string_view cp437) override {
    // The screen starts from the terminal's own colours, as on a caller's.
    out_.append("\x1b[0m");
    for (char c : cp437) {
      if (c == '\f') {
        // A caller's terminal clears its screen here; this one keeps the run
        // above it.
        continue;
      }
      if (c == '\x1b' || c == '\r') {
        out_.push_back(c);
      } else if (c == '\n') {
        out_.push_back(c);
        nextRow();
      } else {
        out_.append(cp437ToUtf8(static_cast<unsigned char>(c)));
      }
    }
    if (cp437.empty() || cp437.back() != '\n') {
      out_.append("\r\n");
      nextRow();
    }
    out_.append("\x1b[0m");
    column_ = 1;
    shown_ = -1;
  }
  void rendered(std::string_view utf8) override {
    out_.append(utf8);
    for (char c : utf8) {
      if (c == '\n') nextRow();
    }
    column_ = 1;
    shown_ = -1;
  }
  int row() override { return row_; }
  void flush(bool all) override {
    if (all) out_.append("\x1b[0m");
    emit(out_);
    out_.clear();
    shown_ = -1;
  }

 private:
  void nextRow() {
    ++row_;
    if (row_ > bottom_) bottom_ = row_;
  }
  void applyColors() {
    int wanted = foreground_ * 16 + background_;
    if (wanted == shown_) return;
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int fg = (foreground_ & 8 ? 90 : 30) + kAnsi[foreground_ & 7];
    int bg = 40 + kAnsi[background_ & 7];
    out_.append("\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m");
    shown_ = wanted;
  }

  std::string out_;
  int row_ = 1;
  int bottom_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  int shown_ = -1;
};

// A plain transcript. The rows stay in memory from the last row the program
// asked for (it may come back to rewrite it) down to the cursor; rows above
// are written out. A line end that would land on text written earlier leads
// to a fresh row at the bottom instead, so text written below a line that is
// still being rewritten becomes lines of its own and nothing is overwritten.
class Console::TranscriptRenderer : public Console::Renderer {
 public:
  using Renderer::Renderer;

  void glyph(unsigned char byte) override {
    std::string& line = current();
    if (line.size() < static_cast<std::size_t>(column_)) line.resize(column_, ' ');
    line[column_ - 1] = static_cast<char>(byte);
    if (++column_ > kColumns) {
      column_ = 1;
      lineFeed();
    }
  }
  void carriageReturn() override { column_ = 1; }
  void lineFeed() override {
    int target = row_ + 1;
    if (textFrom(target)) target = lastRow() + 1;
    row_ = target;
    current();
    release();
  }
  void backspace() override {
    if (column_ > 1) --column_;
  }
  void bell() override {}
  void colors(int, int) override {}
  void moveTo(int column, int row) override {
    if (row < first_) return;
    row_ = row;
    column_ = column;
    current();
  }
  void clearToEndOfLine() override {
    std::string& line = current();
    if (line.size() >= static_cast<std::size_t>(column_)) line.resize(column_ - 1);
  }
  void screen(std::string_view cp437) override {
    flush(true);
    // Whatever comes after the screen starts on a row of its own.
    row_ = first_;
    column_ = 1;
    std::string out;
    for (char c : cp437) {
      if (c == '\r') continue;
      if (c == '\n') {
        out.push_back('\n');
      } else {
        out.append(cp437ToUtf8(static_cast<unsigned char>(c)));
      }
    }
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
    emit(out);
  }
  void rendered(std::string_view utf8) override {
    flush(true);
    row_ = first_;
    column_ = 1;
    emit(utf8);
  }
  int row() override {
    hold_ = row_;
    return row_;
  }
  void flush(bool all) override {
    int upTo = all ? lastRow() : releasable() - 1;
    if (all && trimmed(rows_.empty() ? std::string() : rows_.back()).empty() && row_ == lastRow()) {
      --upTo;  // the cursor's empty row is no line yet
    }
    std::string out;
    while (first_ <= upTo && !rows_.empty()) {
      out.append(toUtf8(trimmed(rows_.front())));
      out.push_back('\n');
      rows_.pop_front();
      ++first_;
    }
    if (all) {
      rows_.clear();
      first_ = row_ + 1;
      hold_ = 0;
    }
    if (!out.empty()) emit(out);
  }

 private:
  int lastRow() const { return first_ + static_cast<int>(rows_.size()) - 1; }
  std::string& current() {
    while (lastRow() < row_) rows_.emplace_back();
    return rows_[row_ - first_];
  }
  bool textFrom(int row) const {
    for (int r = row < first_ ? first_ : row; r <= lastRow(); ++r) {
      if (!trimmed(rows_[r - first_]).empty()) return true;
    }
    return false;
  }
  int releasable() const { return hold_ != 0 && hold_ < row_ ? hold_ : row_; }
  // Lines go out as soon as they are final, so that a run that is killed
  // leaves its transcript up to that point, and a failing output is noticed.
  void release() {
    if (releasable() > first_) flush(false);
  }
  static std::string trimmed(const std::string& line) {
    std::size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
  }
  static std::string toUtf8(const std::string& line) {
    std::string out;
    for (char c : line) out.append(cp437ToUtf8(static_cast<unsigned char>(c)));
    return out;
  }

  std::deque<std::string> rows_;
  int first_ = 1;  // the row number of rows_.front()
  int row_ = 1;
  int hold_ = 0;
};

Console::Console(ConsoleSink& sink, Rendering rendering) : rendering_(rendering) {
  if (rendering == Rendering::Terminal) {
    renderer_ = std::make_unique<TerminalRenderer>(sink);
  } else {
    renderer_ = std::make_unique<TranscriptRenderer>(sink);
  }
}

Console::~Console() = default;

void Console::write(std::string_view text) {
  checkCtrlBreak();
  for (char c : text) {
    switch (c) {
      case 7:
        renderer_->bell();
        break;
      case 8:
        renderer_->backspace();
        break;
      case 10:
        renderer_->lineFeed();
        break;
      case 13:
        renderer_->carriageReturn();
        break;
      default:
        renderer_->glyph(static_cast<unsigned char>(c));
    }
  }
  if (terminal()) flush();
  checkFailure();
  // A signal that came while the write waited ends the run now, not at some
  // later output.
  checkCtrlBreak();
}

// One write for the line and its end: on a terminal every write is a call
// of the system that a pseudo-terminal makes dear.
void Console::writeLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  write(line);
}

void Console::setColor(int foreground) {
  foreground_ = foreground & 15;
  renderer_->colors(foreground_, background_);
}

void Console::setBackground(int background) {
  background_ = background & 7;
  renderer_->colors(foreground_, background_);
}

int Console::column() const { return renderer_->column(); }

int Console::row() const { return renderer_->row(); }

void Console::moveTo(int column, int row) {
  checkCtrlBreak();
  if (column < 1 || column > kColumns || row < 1) return;
  // A move shows nothing by itself: it goes out with what is written there.
  renderer_->moveTo(column, row);
}

void Console::clearToEndOfLine() {
  renderer_->clearToEndOfLine();
  if (terminal()) flush();
  checkFailure();
}

void Console::bell() { write("\a"); }

void Console::showScreen(std::string_view cp437) {
  checkCtrlBreak();
  renderer_->screen(cp437);
  if (terminal()) flush();
  checkFailure();
}

void Console::writeRendered(std::string_view utf8) {
  checkCtrlBreak();
  renderer_->rendered(utf8);
  if (terminal()) flush();
  checkFailure();
}

void Console::flush() {
  renderer_->flush(false);
  checkFailure();
}

void Console::finish() { renderer_->flush(true); }

void Console::setHaltOnFailure(bool halt) { haltOnFailure_ = halt; }

bool Console::failed() const { return renderer_->failed(); }

void Console::checkFailure() {
  if (haltOnFailure_ && renderer_->failed()) {
    haltOnFailure_ = false;
    halt(exit_code::kWriteError);
  }
}

}  // namespace platform
