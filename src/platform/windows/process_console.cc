// The process console on Windows. Standard output that is a console window
// gets the terminal rendering, written as UTF-16 so that the code page of
// the window does not matter, and the few virtual-terminal sequences that
// rendering uses (colours, relative cursor moves, column, clear to the end
// of the line) are carried out with the console API, which every Windows
// console has (consoles that take the sequences themselves differ in how
// they wrap a full line). Output to a file or a pipe is the plain
// transcript, byte for byte as on any other system.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/console.h"
#include "platform/exit_code.h"
#include "platform/process.h"
#include "platform/windows/console_cancel.h"

namespace platform {
namespace {

bool silenced = false;

// The thread that writes the console, and whether it is in a write now, for
// the control handler's thread.
HANDLE writer = nullptr;
std::atomic<bool> writing{false};
static_assert(std::atomic<bool>::is_always_lock_free);

class FileSink : public ConsoleSink {
 public:
  explicit FileSink(HANDLE out) : out_(out) {}
  bool write(std::string_view utf8) override {
    if (silenced) return true;
    while (!utf8.empty()) {
      DWORD n = 0;
      writing = true;
      bool written = WriteFile(out_, utf8.data(), static_cast<DWORD>(utf8.size()), &n, nullptr) && n != 0;
      writing = false;
      if (!written) {
        // A write to a full pipe that Ctrl-Break cancelled: the output is let
        // go, so that the run ends with 255 rather than as a failed console.
        if (GetLastError() == ERROR_OPERATION_ABORTED && ctrlBreakPending()) {
          silenced = true;
          return true;
        }
        return false;
      }
      utf8.remove_prefix(n);
    }
    return true;
  }

 private:
  HANDLE out_;
};

// The window does not wrap by itself while the program writes, so that a
// line of exactly 80 columns followed by its line end takes one row, as on a
// terminal; the mode the window had is put back after every write.
class WindowSink : public ConsoleSink {
 public:
  WindowSink(HANDLE out, DWORD originalMode, WORD originalAttributes)
      : out_(out),
        originalMode_(originalMode),
        originalAttributes_(originalAttributes),
        attributes_(originalAttributes) {}

  bool write(std::string_view utf8) override {
    if (silenced) return true;
    SetConsoleMode(out_, ENABLE_PROCESSED_OUTPUT);
    bool written = writeWithSequences(utf8);
    SetConsoleMode(out_, originalMode_);
    return written;
  }

 private:
  bool writeWithSequences(std::string_view utf8) {
    std::size_t text = 0;
    for (std::size_t i = 0; i < utf8.size();) {
      if (utf8[i] != '\x1b' || i + 1 >= utf8.size() || utf8[i + 1] != '[') {
        ++i;
        continue;
      }
      if (!writeText(utf8.substr(text, i - text))) return false;
      std::size_t end = i + 2;
      while (end < utf8.size() && !(utf8[end] >= 0x40 && utf8[end] <= 0x7e)) ++end;
      if (end == utf8.size()) return writeText(utf8.substr(i));
      sequence(utf8.substr(i + 2, end - i - 2), utf8[end]);
      i = text = end + 1;
    }
    return writeText(utf8.substr(text));
  }

  bool writeText(std::string_view utf8) {
    if (utf8.empty()) return true;
    int size = static_cast<int>(utf8.size());
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
      DWORD n = 0;
      if (!WriteConsoleW(out_, next, left, &n, nullptr) || n == 0) return false;
      next += n;
      left -= n;
    }
    return true;
  }

  static int number(std::string_view digits, int otherwise) {
    if (digits.empty()) return otherwise;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return otherwise;
      value = value * 10 + (c - '0');
    }
    return value;
  }

  void sequence(std::string_view parameters, char final) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(out_, &info)) return;
    COORD at = info.dwCursorPosition;
    int count = number(parameters, 1);
    switch (final) {
      case 'm':
        colours(parameters);
        return;
      case 'A':
        at.Y = static_cast<SHORT>(at.Y - count < 0 ? 0 : at.Y - count);
        break;
      case 'B':
        at.Y = static_cast<SHORT>(at.Y + count >= info.dwSize.Y ? info.dwSize.Y - 1 : at.Y + count);
        break;
      case 'G':
        at.X = static_cast<SHORT>(count < 1 ? 0 : (count > info.dwSize.X ? info.dwSize.X - 1 : count - 1));
        break;
      case 'K': {
        DWORD width = static_cast<DWORD>(info.dwSize.X - at.X);
        DWORD done = 0;
        FillConsoleOutputCharacterW(out_, L' ', width, at, &done);
        FillConsoleOutputAttribute(out_, attributes_, width, at, &done);
        return;
      }
      default:
        return;
    }
    SetConsoleCursorPosition(out_, at);
  }

  // "0", "0;FG;BG" as the terminal rendering writes them, and the colour
  // texts of a chart screen: the PC colour numbers are the console's own
  // attribute bits.
  void colours(std::string_view parameters) {
    static const WORD kFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    WORD attributes = attributes_;
    std::size_t start = 0;
    while (start <= parameters.size()) {
      std::size_t end = parameters.find(';', start);
      if (end == std::string_view::npos) end = parameters.size();
      int p = number(parameters.substr(start, end - start), 0);
      if (p == 0) {
        attributes = originalAttributes_;
        bold_ = false;
      } else if (p == 1) {
        // Bold, as ANSI.SYS has it: the bright form of the colour, until
        // the next reset (the charts' "1;33" is yellow).
        bold_ = true;
        attributes = static_cast<WORD>(attributes | 8);
      } else if (p >= 30 && p <= 37) {
        attributes = static_cast<WORD>((attributes & 0xF0) | kFromAnsi[p - 30] | (bold_ ? 8 : 0));
      } else if (p >= 90 && p <= 97) {
        attributes = static_cast<WORD>((attributes & 0xF0) | kFromAnsi[p - 90] | 8);
      } else if (p >= 40 && p <= 47) {
        attributes = static_cast<WORD>((attributes & 0x0F) | (kFromAnsi[p - 40] << 4));
      }
      start = end + 1;
    }
    attributes_ = attributes;
    SetConsoleTextAttribute(out_, attributes_);
  }

  HANDLE out_;
  DWORD originalMode_;
  WORD originalAttributes_;
  WORD attributes_;
  bool bold_ = false;
};

ConsoleSink& processSink(Console::Rendering& rendering) {
  writer = OpenThread(THREAD_TERMINATE, FALSE, GetCurrentThreadId());
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  rendering = Console::Rendering::Transcript;
  if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
    static FileSink file(out);
    return file;
  }
  rendering = Console::Rendering::Terminal;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  WORD attributes = GetConsoleScreenBufferInfo(out, &info) ? info.wAttributes : 7;
  static WindowSink window(out, mode, attributes);
  return window;
}

}  // namespace

void cancelBlockedConsoleWrite() {
  // Tried for a while: the write may be about to begin.
  for (int tries = 0; tries < 20 && writer != nullptr; ++tries) {
    if (writing) CancelSynchronousIo(writer);
    Sleep(25);
  }
}

static Console::Rendering processRendering = Console::Rendering::Transcript;

static ConsoleSink& theProcessSink() {
  static ConsoleSink& sink = processSink(processRendering);
  return sink;
}

Console& processConsole() {
  static ConsoleSink& sink = theProcessSink();
  static Console console(sink, processRendering);
  return console;
}

void writeStandardOutputLine(std::string_view cp437) {
  processConsole().flush();
  std::string line;
  for (char c : cp437) line.append(cp437ToUtf8(static_cast<unsigned char>(c)));
  // A console window may take a line feed for a move down alone.
  line.append(processRendering == Console::Rendering::Terminal ? "\r\n" : "\n");
  if (!theProcessSink().write(line)) halt(exit_code::kWriteError);
}

void silenceProcessConsole() { silenced = true; }

// Standard error is written as bytes, a console window included: a failure
// line is ASCII but for the names of files.
void writeStandardErrorLine(std::string_view cp437) {
  std::string line;
  for (char c : cp437) line.append(cp437ToUtf8(static_cast<unsigned char>(c)));
  line.push_back('\n');
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  std::string_view rest = line;
  while (!rest.empty()) {
    DWORD n = 0;
    if (!WriteFile(err, rest.data(), static_cast<DWORD>(rest.size()), &n, nullptr) || n == 0) return;
    rest.remove_prefix(n);
  }
}

}  // namespace platform
