#include "config/control_file.h"

#include "base/text.h"
#include "config/system_kinds.h"
#include "platform/clock.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/probes.h"

namespace {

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
  CutReport* cuts = nullptr;      // told of every value stored cut
};

bool has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

char upperChar(char c) { return upperCase(std::string_view(&c, 1))[0]; }

// Stores a text setting, cut to its field as always; the cut is told.
void storeText(std::string& target, std::string_view value, std::size_t maxLength, std::string_view what,
               const Parsed& p) {
  if (value.size() > maxLength && p.cuts) p.cuts->valueCut({std::string(what), std::string(value), maxLength});
  setText(target, value, maxLength);
}

// A single-character setting keeps its value when the line gives none.
void setChar(char& target, std::optional<char> valueChar) {
  if (valueChar) target = *valueChar;
}

void setUpperChar(char& target, std::optional<char> valueChar) {
  if (valueChar) target = upperChar(*valueChar);
}

// Where a keyword keeps its value: a member of Settings, or a member of one
// of its parts, as at<&Settings::colours, &Settings::Colours::normal>.
template <typename T>
using Place = T& (*)(Settings&);

template <auto member>
auto& at(Settings& s) {
  return s.*member;
}
template <auto part, auto member>
auto& at(Settings& s) {
  return (s.*part).*member;
}

// The ASC-CHAR and IBM-CHAR items, all in the glyphs part.
struct CharItem {
  std::string_view text;
  char Settings::Glyphs::*field;
};

constexpr CharItem kAscItems[] = {
    {"CHARCLO ", &Settings::Glyphs::ascCharCLo}, {"CHARCHI ", &Settings::Glyphs::ascCharCHi},
    {"CHARMLO ", &Settings::Glyphs::ascCharMLo}, {"CHARMHI ", &Settings::Glyphs::ascCharMHi},
    {"CHARAVG ", &Settings::Glyphs::ascCharAvg}, {"CHARMDL ", &Settings::Glyphs::ascCharMdl},
};

constexpr CharItem kIbmItems[] = {
    {"CHARCLO ", &Settings::Glyphs::ibmCharCLo},   {"CHARCHI ", &Settings::Glyphs::ibmCharCHi},
    {"CHARCALO ", &Settings::Glyphs::ibmCharCaLo}, {"CHARCAHI ", &Settings::Glyphs::ibmCharCaHi},
    {"CHARMLO ", &Settings::Glyphs::ibmCharMLo},   {"CHARMHI ", &Settings::Glyphs::ibmCharMHi},
    {"CHARMALO ", &Settings::Glyphs::ibmCharMaLo}, {"CHARMAHI ", &Settings::Glyphs::ibmCharMaHi},
    {"CHARAVG ", &Settings::Glyphs::ibmCharAvg},   {"CHARMDL ", &Settings::Glyphs::ibmCharMdl},
};

// Every item named in the keyword part takes the value character, not only
// the first one found.
template <std::size_t N>
void setCharItems(Settings& s, const CharItem (&items)[N], const Parsed& p) {
  for (const CharItem& item : items) {
    if (has(p.keywordPart, item.text)) setChar(s.glyphs.*item.field, p.valueChar);
  }
}

// A line without a blank: the first of these words found anywhere in it acts.
struct FlagWord {
  std::string_view word;
  Place<bool> flag;
};

constexpr FlagWord kFlagWords[] = {
    {"DEBUG", at<&Settings::debug>},
    {"IBM-ASCII", at<&Settings::glyphs, &Settings::Glyphs::ibmAscii>},
    {"IBM-ANSI", at<&Settings::glyphs, &Settings::Glyphs::ibmAnsi>},
    {"MAILCHART", at<&Settings::mailChart>},
    {"MAILCHAR", at<&Settings::glyphs, &Settings::Glyphs::mailChartCallerCells>},
    {"MAIL", at<&Settings::mail>},
};

bool applyFlagLine(Settings& s, std::string_view upper) {
  for (const FlagWord& w : kFlagWords) {
    if (has(upper, w.word)) {
      w.flag(s) = true;
      return true;
    }
  }
  return false;
}

// "C: /srv/dosemu/drive_c": the letter, an optional colon, blanks, the
// directory.
bool applyDrive(Settings& s, const Parsed& p) {
  std::string_view v = trimTrailingBlanks(p.value);
  if (v.empty()) return false;
  char letter = upperChar(v.front());
  if (letter < 'A' || letter > 'Z') return false;
  v.remove_prefix(1);
  if (!v.empty() && v.front() == ':') v.remove_prefix(1);
  std::size_t start = v.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  storeText(s.drives[static_cast<std::size_t>(letter - 'A')], v.substr(start), field::kDrive,
            std::string("DRIVE ") + letter + ":", p);
  return true;
}

bool applyBbsSystem(Settings& s, const Parsed& p) {
  if (p.valueChar) s.bbsSystem = bbsSystemOf(*p.valueChar);
  return true;
}

bool applyMailSystem(Settings& s, const Parsed& p) {
  if (p.valueChar) s.mailSystem = mailerSystemOf(*p.valueChar, p.value);
  return true;
}

bool applyAscChars(Settings& s, const Parsed& p) {
  setCharItems(s, kAscItems, p);
  return true;
}

bool applyIbmChars(Settings& s, const Parsed& p) {
  setCharItems(s, kIbmItems, p);
  return true;
}

// What a keyword does with its line: a text stored as written or in upper
// case, a path stored without the blanks it ends in, a character in upper
// case, a switch turned on, or its own rule.
struct Keyword {
  enum class Kind : std::uint8_t { Text, UpperText, Path, UpperChar, Flag, Rule };
  std::string_view word;
  Kind kind = Kind::Text;
  Place<std::string> text = nullptr;
  std::size_t maxLength = 0;
  Place<char> character = nullptr;
  Place<bool> flag = nullptr;
  bool (*rule)(Settings&, const Parsed&) = nullptr;
  std::string_view unless;  // a longer keyword that holds this one
};

constexpr Keyword keyword(std::string_view word, Keyword::Kind kind) {
  Keyword k;
  k.word = word;
  k.kind = kind;
  return k;
}
constexpr Keyword text(std::string_view word, Place<std::string> field, std::size_t maxLength,
                       std::string_view unless = {}) {
  Keyword k = keyword(word, Keyword::Kind::Text);
  k.text = field;
  k.maxLength = maxLength;
  k.unless = unless;
  return k;
}
constexpr Keyword path(std::string_view word, Place<std::string> field, std::size_t maxLength) {
  Keyword k = text(word, field, maxLength);
  k.kind = Keyword::Kind::Path;
  return k;
}
constexpr Keyword colour(std::string_view word, Place<std::string> field) { return text(word, field, field::kColour); }
constexpr Keyword upperText(std::string_view word, Place<std::string> field, std::size_t maxLength) {
  Keyword k = keyword(word, Keyword::Kind::UpperText);
  k.text = field;
  k.maxLength = maxLength;
  return k;
}
constexpr Keyword upperCharacter(std::string_view word, Place<char> field) {
  Keyword k = keyword(word, Keyword::Kind::UpperChar);
  k.character = field;
  return k;
}
constexpr Keyword flag(std::string_view word, Place<bool> field) {
  Keyword k = keyword(word, Keyword::Kind::Flag);
  k.flag = field;
  return k;
}
constexpr Keyword rule(std::string_view word, bool (*apply)(Settings&, const Parsed&)) {
  Keyword k = keyword(word, Keyword::Kind::Rule);
  k.rule = apply;
  return k;
}

// The line's first character chooses the keywords that start with it; of
// those, the first found anywhere in the keyword part acts, so the order
// below matters where one keyword holds another.
constexpr Keyword kKeywords[] = {
    text("AVG ", at<&Settings::avg>, field::kAvg, "CHARAVG "),
    rule("ASC-CHAR", applyAscChars),
    rule("BBSSYSTEM ", applyBbsSystem),
    upperText("BINK-STARTTEXT ", at<&Settings::logs, &Settings::Logs::binkStartText>, field::kLogText),
    upperText("BINK-ENDTEXT ", at<&Settings::logs, &Settings::Logs::binkEndText>, field::kLogText),
    upperCharacter("BINK-START ", at<&Settings::logs, &Settings::Logs::binkStart>),
    upperCharacter("BINK-END ", at<&Settings::logs, &Settings::Logs::binkEnd>),
    colour("CALLER ", at<&Settings::colours, &Settings::Colours::callerBars>),
    text("DEFINE ", at<&Settings::define>, field::kDefine),
    flag("DEBUG", at<&Settings::debug>),
    rule("DRIVE ", applyDrive),
    colour("HIGH ", at<&Settings::colours, &Settings::Colours::highlight>),
    text("HEADER ", at<&Settings::header>, field::kHeader),
    path("HTMLPATH ", at<&Settings::htmlPath>, field::kHtmlPath),
    text("IBM-DEFINE ", at<&Settings::ibmDefine>, field::kDefine),
    flag("IBM-ASCII ", at<&Settings::glyphs, &Settings::Glyphs::ibmAscii>),
    flag("IBM-ANSI ", at<&Settings::glyphs, &Settings::Glyphs::ibmAnsi>),
    rule("IBM-CHAR", applyIbmChars),
    rule("MAILSYSTEM ", applyMailSystem),
    path("MAILLOG ", at<&Settings::logs, &Settings::Logs::mail>, field::kMailLog),
    flag("MAILCHART ", at<&Settings::mailChart>),
    text("MAILHEADER ", at<&Settings::mailHeader>, field::kHeader),
    flag("MAILCHAR ", at<&Settings::glyphs, &Settings::Glyphs::mailChartCallerCells>),
    flag("MAIL ", at<&Settings::mail>),
    colour("MAILER ", at<&Settings::colours, &Settings::Colours::mailerBars>),
    colour("NORM ", at<&Settings::colours, &Settings::Colours::normal>),
    path("OPUS-LOGPATH ", at<&Settings::logs, &Settings::Logs::opus>, field::kOpusLogPath),
    text("OPUS-COMMAND ", at<&Settings::opusCommand>, field::kOpusLine),
    text("OPUS-WAIT ", at<&Settings::opusWait>, field::kOpusLine),
    upperText("OPUS-STARTTEXT ", at<&Settings::logs, &Settings::Logs::opusStartText>, field::kLogText),
    upperText("OPUS-ENDTEXT ", at<&Settings::logs, &Settings::Logs::opusEndText>, field::kLogText),
    upperCharacter("OPUS-START ", at<&Settings::logs, &Settings::Logs::opusStart>),
    upperCharacter("OPUS-END ", at<&Settings::logs, &Settings::Logs::opusEnd>),
    path("TEXTPATH ", at<&Settings::textPath>, field::kTextPath),
};

bool applyKeyword(Settings& s, const Keyword& keyword, const Parsed& p) {
  const std::string_view name = trimTrailingBlanks(keyword.word);
  switch (keyword.kind) {
    case Keyword::Kind::Text:
      storeText(keyword.text(s), p.value, keyword.maxLength, name, p);
      return true;
    case Keyword::Kind::UpperText:
      storeText(keyword.text(s), upperCase(p.value), keyword.maxLength, name, p);
      return true;
    case Keyword::Kind::Path:
      storeText(keyword.text(s), trimTrailingBlanks(p.value), keyword.maxLength, name, p);
      return true;
    case Keyword::Kind::UpperChar:
      setUpperChar(keyword.character(s), p.valueChar);
      return true;
    case Keyword::Kind::Flag:
      keyword.flag(s) = true;
      return true;
    case Keyword::Kind::Rule:
      return keyword.rule(s, p);
  }
  return false;
}

bool applyKeywordLine(Settings& s, const Parsed& p) {
  const std::string_view k = p.keywordPart;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word.front() != k.front() || !has(k, keyword.word)) continue;
    if (!keyword.unless.empty() && has(k, keyword.unless)) continue;
    return applyKeyword(s, keyword, p);
  }
  return false;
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

std::optional<std::string> applyControlLine(Settings& settings, std::string_view line, CutReport* cuts) {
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
    parsed.cuts = cuts;
    parsed.keywordPart = std::string_view(upper).substr(0, valuePos + 1);
    parsed.value = line.substr(valuePos);
    if (valuePos < line.size()) parsed.valueChar = line[valuePos];
    recognised = applyKeywordLine(settings, parsed);
  }
  if (recognised) return std::nullopt;
  return std::string(kUnknownCommand) + std::string(line);
}

ControlFileRead readControlLines(Settings& settings, ControlFileReport& report) {
  settings = Settings{};
  if (!platform::fileExists(kControlFileName)) return {};
  platform::InputFile file;
  int code = 0;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    code = file.open(kControlFileName);
    if (code == 0) break;
    platform::delayMs(kOpenPauseMs);
  }
  if (code != 0) return {code, code};

  ControlLineSplitter lines;
  auto apply = [&](std::string_view line) {
    if (std::optional<std::string> complaint = applyControlLine(settings, line, &report)) {
      report.unknownCommand(*complaint);
    }
  };
  char buffer[4096];
  std::size_t got = 0;
  do {
    // A failed read is a disk read error on the file, so that the failure
    // report names BUSYHOUR.CTL beside DOS's account of the failure.
    if (int cause = file.read(buffer, sizeof buffer, got)) return {platform::exit_code::kReadPastEnd, cause};
  } while (got > 0 && lines.feed(std::string_view(buffer, got), apply));
  lines.finish(apply);
  (void)file.close();
  return {};
}

namespace {

// The run shows each complaint with a bell; cut values pass without a word.
class RunControlReport final : public ControlFileReport {
 public:
  explicit RunControlReport(Reporter& reporter) : reporter_(reporter) {}
  void unknownCommand(std::string_view complaint) override { reporter_.complaint(complaint, /*bell=*/true); }
  void valueCut(const ValueCut&) override {}

 private:
  Reporter& reporter_;
};

}  // namespace

platform::Failure readControlFile(Settings& settings, Reporter& reporter) {
  platform::setSharingRetry(5, 10);
  RunControlReport report(reporter);
  if (int code = readControlLines(settings, report).code) return platform::failureOn(kControlFileName, code);
  installDriveMappings(settings);
  platform::setSharingRetry(3, 1);
  return {};
}
