// A terminal emulator for the tests of the ANSI screens: libvterm, 25 rows
// of 80 columns, shown the chart converted from code page 437 to UTF-8 as a
// BBS terminal would show it.
#pragma once

#include <vterm.h>

#include <string>

#include "platform/console.h"

constexpr int kTerminalRows = 25;
constexpr int kTerminalColumns = 80;

inline std::string utf8FromCp437(const std::string& text) {
  std::string out;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if (byte < 128) {
      out += ch;  // control characters and escape sequences pass as they are
    } else {
      out += platform::cp437ToUtf8(byte);
    }
  }
  return out;
}

class Terminal {
 public:
  Terminal() : vt_(vterm_new(kTerminalRows, kTerminalColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Bold selects the bright colours, as on a PC.
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};
