#include "config/control_file.h"

#include "base/text.h"
#include "platform/clock.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/probes.h"
#include "platform/process.h"

namespace {

constexpr std::string_view kFileName = "BUSYHOUR.CTL";
constexpr std::size_t kMaxLine = 255;
constexpr int kOpenAttempts = 15;
constexpr int kOpenPauseMs = 100;
constexpr char kCtrlZ = 26;

// One line taken apart: the keyword part is searched, the value and the
// value character are stored as written.
struct Parsed {
  std::string_view keywordPart;  // upper-cased
  std::string_view value;
  std::optional<char> valueChar;  // none when the line ends in the blanks
};

bool has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

char upperChar(char c) { return upperCase(std::string_view(&c, 1))[0]; }

// A single-character setting keeps its value when the line gives none.
void setChar(char& target, std::optional<char> valueChar) {
  if (valueChar) target = *valueChar;
}

void setUpperChar(char& target, std::optional<char> valueChar) {
  if (valueChar) target = upperChar(*valueChar);
}

struct CharItem {
  std::string_view text;
  char Settings::*field;
};

constexpr CharItem kAscItems[] = {
    {"CHARCLO ", &Settings::ascCharCLo}, {"CHARCHI ", &Settings::ascCharCHi},
    {"CHARMLO ", &Settings::ascCharMLo}, {"CHARMHI ", &Settings::ascCharMHi},
    {"CHARAVG ", &Settings::ascCharAvg}, {"CHARMDL ", &Settings::ascCharMdl},
};

constexpr CharItem kIbmItems[] = {
    {"CHARCLO ", &Settings::ibmCharCLo},   {"CHARCHI ", &Settings::ibmCharCHi},
    {"CHARCALO ", &Settings::ibmCharCaLo}, {"CHARCAHI ", &Settings::ibmCharCaHi},
    {"CHARMLO ", &Settings::ibmCharMLo},   {"CHARMHI ", &Settings::ibmCharMHi},
    {"CHARMALO ", &Settings::ibmCharMaLo}, {"CHARMAHI ", &Settings::ibmCharMaHi},
    {"CHARAVG ", &Settings::ibmCharAvg},   {"CHARMDL ", &Settings::ibmCharMdl},
};

// Every item named in the keyword part takes the value character, not only
// the first one found.
template <std::size_t N>
void setCharItems(Settings& s, const CharItem (&items)[N], const Parsed& p) {
  for (const CharItem& item : items) {
    if (has(p.keywordPart, item.text)) setChar(s.*item.field, p.valueChar);
  }
}

// A line without a blank: the words may stand anywhere in it.
bool applyFlagLine(Settings& s, std::string_view upper) {
  if (has(upper, "DEBUG")) {
    s.debug = true;
  } else if (has(upper, "IBM-ASCII")) {
    s.ibmAscii = true;
  } else if (has(upper, "IBM-ANSI")) {
    s.ibmAnsi = true;
  } else if (has(upper, "MAIL")) {
    if (has(upper, "MAILCHART")) {
      s.mailChart = true;
    } else if (has(upper, "MAILCHAR")) {
      s.mailChar = true;
    } else {
      s.mail = true;
    }
  } else {
    return false;
  }
  return true;
}

// "C: /srv/dosemu/drive_c": the letter, an optional colon, blanks, the
// directory. Trailing blanks are dropped: no directory name ends in them.
bool applyDrive(Settings& s, const Parsed& p) {
  std::string_view v = p.value;
  if (v.empty()) return false;
  char letter = upperChar(v.front());
  if (letter < 'A' || letter > 'Z') return false;
  v.remove_prefix(1);
  if (!v.empty() && v.front() == ':') v.remove_prefix(1);
  std::size_t start = v.find_first_not_of(' ');
  std::size_t end = v.find_last_not_of(' ');
  if (start == std::string_view::npos) return false;
  setText(s.drives[static_cast<std::size_t>(letter - 'A')], v.substr(start, end - start + 1), field::kDrive);
  return true;
}

bool applyBink(Settings& s, const Parsed& p) {
  const std::string_view k = p.keywordPart;
  if (has(k, "BINK-STARTTEXT ")) {
    setText(s.binkStartText, upperCase(p.value), field::kLogText);
  } else if (has(k, "BINK-ENDTEXT ")) {
    setText(s.binkEndText, upperCase(p.value), field::kLogText);
  } else if (has(k, "BINK-START ")) {
    setUpperChar(s.binkStart, p.valueChar);
  } else if (has(k, "BINK-END ")) {
    setUpperChar(s.binkEnd, p.valueChar);
  } else {
    return false;
  }
  return true;
}

bool applyMail(Settings& s, const Parsed& p) {
  const std::string_view k = p.keywordPart;
  if (!has(k, "MAIL")) return false;
  if (has(k, "MAILSYSTEM ")) {
    if (p.valueChar) {
      char c = upperChar(*p.valueChar);
      s.mailSystem = c == 'D' ? MailerSystem::DBridge : c == 'B' ? MailerSystem::Binkley : MailerSystem::FrontDoor;
    }
  } else if (has(k, "MAILLOG ")) {
    setText(s.mailLog, p.value, field::kMailLog);
  } else if (has(k, "MAILCHART ")) {
    s.mailChart = true;
  } else if (has(k, "MAILHEADER ")) {
    setText(s.mailHeader, p.value, field::kHeader);
  } else if (has(k, "MAILCHAR ")) {
    s.mailChar = true;
  } else if (has(k, "MAIL ")) {
    s.mail = true;
  } else if (has(k, "MAILER ")) {
    setText(s.mailer, p.value, field::kColour);
  } else {
    return false;
  }
  return true;
}

bool applyOpus(Settings& s, const Parsed& p) {
  const std::string_view k = p.keywordPart;
  if (!has(k, "OPUS-")) return false;
  if (has(k, "OPUS-LOGPATH ")) {
    setText(s.opusLogPath, p.value, field::kOpusLogPath);
  } else if (has(k, "OPUS-COMMAND ")) {
    setText(s.opusCommand, p.value, field::kOpusLine);
  } else if (has(k, "OPUS-WAIT ")) {
    setText(s.opusWait, p.value, field::kOpusLine);
  } else if (has(k, "OPUS-STARTTEXT ")) {
    setText(s.opusStartText, upperCase(p.value), field::kLogText);
  } else if (has(k, "OPUS-ENDTEXT ")) {
    setText(s.opusEndText, upperCase(p.value), field::kLogText);
  } else if (has(k, "OPUS-START ")) {
    setUpperChar(s.opusStart, p.valueChar);
  } else if (has(k, "OPUS-END ")) {
    setUpperChar(s.opusEnd, p.valueChar);
  } else {
    return false;
  }
  return true;
}

// The group is chosen by the first character; within it the first keyword
// found in the keyword part acts.
bool applyKeywordLine(Settings& s, const Parsed& p) {
  const std::string_view k = p.keywordPart;
  switch (k.front()) {
    case 'A':
      if (has(k, "AVG ") && !has(k, "CHARAVG ")) {
        setText(s.avg, p.value, field::kAvg);
      } else if (has(k, "ASC-CHAR")) {
        setCharItems(s, kAscItems, p);
      } else {
        return false;
      }
      return true;
    case 'B':
      if (has(k, "BBSSYSTEM ")) {
        if (p.valueChar) {
          char c = upperChar(*p.valueChar);
          s.bbsSystem = c == 'O' ? BbsSystem::Opus : c == 'R' ? BbsSystem::RemoteAccess : BbsSystem::QuickBbs;
        }
        return true;
      }
      return has(k, "BINK-") && applyBink(s, p);
    case 'C':
      if (!has(k, "CALLER ")) return false;
      setText(s.caller, p.value, field::kColour);
      return true;
    case 'D':
      if (has(k, "DEFINE ")) {
        setText(s.define, p.value, field::kDefine);
      } else if (has(k, "DEBUG")) {
        s.debug = true;
      } else if (has(k, "DRIVE ")) {
        return applyDrive(s, p);
      } else {
        return false;
      }
      return true;
    case 'H':
      if (has(k, "HIGH ")) {
        setText(s.high, p.value, field::kColour);
      } else if (has(k, "HEADER ")) {
        setText(s.header, p.value, field::kHeader);
      } else {
        return false;
      }
      return true;
    case 'I':
      if (has(k, "IBM-DEFINE ")) {
        setText(s.ibmDefine, p.value, field::kDefine);
      } else if (has(k, "IBM-ASCII ")) {
        s.ibmAscii = true;
      } else if (has(k, "IBM-ANSI ")) {
        s.ibmAnsi = true;
      } else if (has(k, "IBM-CHAR")) {
        setCharItems(s, kIbmItems, p);
      } else {
        return false;
      }
      return true;
    case 'M':
      return applyMail(s, p);
    case 'N':
      if (!has(k, "NORM ")) return false;
      setText(s.norm, p.value, field::kColour);
      return true;
    case 'O':
      return applyOpus(s, p);
    case 'T':
      if (!has(k, "TEXTPATH ")) return false;
      setText(s.textPath, p.value, field::kTextPath);
      return true;
    default:
      return false;
  }
}

// Cuts the bytes of the file into lines as they are read, a block at a time,
// and keeps only the characters of a line that are used: a control file of
// any size, or a line of any length, is read in a few KB.
class ControlLineSplitter {
 public:
  // Hands every complete line to `emit`; false once a Ctrl-Z has ended the
  // file, after which nothing more is taken.
  template <typename Emit>
  bool feed(std::string_view bytes, Emit&& emit) {
    std::size_t at = 0;
    while (!ended_ && at < bytes.size()) {
      if (afterCr_) {
        // The LF of a CR LF pair may come in the next block.
        afterCr_ = false;
        if (bytes[at] == '\n') {
          ++at;
          continue;
        }
      }
      std::size_t stop = bytes.find_first_of(kLineEnds, at);
      std::string_view text = bytes.substr(at, stop == std::string_view::npos ? std::string_view::npos : stop - at);
      if (!text.empty()) {
        open_ = true;
        if (line_.size() < kMaxLine) line_.append(text.substr(0, kMaxLine - line_.size()));
      }
      if (stop == std::string_view::npos) break;
      at = stop + 1;
      if (bytes[stop] == kCtrlZ) {
        ended_ = true;
      } else {
        emit(std::string_view(line_));
        line_.clear();
        open_ = false;
        afterCr_ = bytes[stop] == '\r';
      }
    }
    return !ended_;
  }

  // A last line without a line end still counts.
  template <typename Emit>
  void finish(Emit&& emit) {
    if (open_) emit(std::string_view(line_));
    line_.clear();
    open_ = false;
  }

 private:
  static constexpr std::string_view kLineEnds{"\r\n\x1a", 3};
  std::string line_;
  bool open_ = false;     // a line has begun since the last line end
  bool afterCr_ = false;  // the last byte taken was a CR
  bool ended_ = false;
};

}  // namespace

std::vector<std::string> splitControlLines(std::string_view bytes) {
  std::vector<std::string> lines;
  ControlLineSplitter splitter;
  auto keep = [&](std::string_view line) { lines.emplace_back(line); };
  splitter.feed(bytes, keep);
  splitter.finish(keep);
  return lines;
}

std::optional<std::string> applyControlLine(Settings& settings, std::string_view line) {
  line = line.substr(0, kMaxLine);
  // Only the very first character makes a comment, before any blank is removed.
  if (line.empty() || line.front() == '%' || line.front() == ';') return std::nullopt;
  std::size_t first = line.find_first_not_of(' ');
  line = first == std::string_view::npos ? std::string_view() : line.substr(first);
  const std::string upper = upperCase(line);

  bool recognised = false;
  std::size_t blank = upper.find(' ');
  if (blank == std::string::npos) {
    recognised = applyFlagLine(settings, upper);
  } else {
    std::size_t valuePos = upper.find_first_not_of(' ', blank);
    if (valuePos == std::string::npos) valuePos = upper.size();
    Parsed parsed;
    parsed.keywordPart = std::string_view(upper).substr(0, valuePos + 1);
    parsed.value = line.substr(valuePos);
    if (valuePos < line.size()) parsed.valueChar = line[valuePos];
    recognised = applyKeywordLine(settings, parsed);
  }
  if (recognised) return std::nullopt;
  return "CTL, unknown command: " + std::string(line);
}

void readControlFile(Settings& settings, platform::Console& console) {
  setSharingRetry(5, 10);
  console.setColor(12);
  settings = Settings{};
  if (platform::fileExists(kFileName)) {
    platform::InputFile file;
    int code = 0;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      code = file.open(kFileName);
      if (code == 0) break;
      platform::delayMs(kOpenPauseMs);
    }
    if (code != 0) platform::halt(code);

    // A failed read is reported as a disk read error on the file, so that the
    // exit procedure names BUSYHOUR.CTL beside DOS's account of the failure.
    ControlLineSplitter lines;
    auto apply = [&](std::string_view line) {
      if (std::optional<std::string> complaint = applyControlLine(settings, line)) {
        console.bell();
        console.writeLine(*complaint);
      }
    };
    char buffer[4096];
    std::size_t got = 0;
    do {
      if (file.read(buffer, sizeof buffer, got) != 0) platform::halt(exit_code::kReadPastEnd);
    } while (got > 0 && lines.feed(std::string_view(buffer, got), apply));
    lines.finish(apply);
    file.close();
  }
  installDriveMappings(settings);
  setSharingRetry(3, 1);
  console.setColor(14);
}
