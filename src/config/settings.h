// The one record of every setting of a run, with the built-in defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class BbsSystem : std::uint8_t { QuickBbs = 0, RemoteAccess = 1, Opus = 2 };
enum class MailerSystem : std::uint8_t { FrontDoor = 0, Binkley = 1, DBridge = 2, Binkd = 3 };

[[nodiscard]] std::string_view displayName(BbsSystem system);
[[nodiscard]] std::string_view displayName(MailerSystem system);

// Texts hold code page 437 bytes. Every text field is cut to its maximum
// length, written once in `field` below, when stored; assign through
// `setText` to keep that rule in one place.
struct Settings {
  static constexpr char kEsc = 27;
  static constexpr char kDayPlaceholder = 6;

  bool debug = false;
  BbsSystem bbsSystem = BbsSystem::QuickBbs;
  MailerSystem mailSystem = MailerSystem::FrontDoor;
  bool mail = false;
  bool mailChart = false;
  std::string textPath;
  std::string htmlPath;  // where the charts' web pages go; none when empty
  std::string header =
      std::string("Average Percentage of System Usage by Hour for the Last ") + kDayPlaceholder + " Days";
  std::string mailHeader =
      std::string("Average Percentage of Mailer Usage by Hour for the Last ") + kDayPlaceholder + " Days";
  std::string define = "M,m = Mailer       C,c = Human Caller";
  std::string ibmDefine = "\xBA,\xD2 = Mailer       \xDB,\xDC = Human Caller";
  std::string avg = "Avg";
  // The ANSI colour sequences of the ANSI screens.
  struct Colours {
    std::string highlight = std::string(1, kEsc) + "[1;33m";   // HIGH: the title and the line of values
    std::string normal = std::string(1, kEsc) + "[0;36m";      // NORM: the other texts
    std::string callerBars = std::string(1, kEsc) + "[1;37m";  // CALLER: the callers' part of the bars
    std::string mailerBars = std::string(1, kEsc) + "[0;37m";  // MAILER: the mailer's part of the bars
    bool operator==(const Colours&) const = default;
  } colours;
  // The logs read and the marks and words that tell a session's start and
  // end in the Binkley and OPUS logs.
  struct Logs {
    std::string mail;  // MAILLOG: the mailer's log
    std::string opus;  // OPUS-LOGPATH: OPUS's own log
    char binkStart = '#';
    std::string binkStartText = "BINK CONNECT";  // upper case
    char binkEnd = '*';
    std::string binkEndText = "BINK END";  // upper case
    char opusStart = '#';
    std::string opusStartText = "BINK CONNECT";  // upper case
    char opusEnd = '\0';
    std::string opusEndText = "OPUS";  // upper case
    bool operator==(const Logs&) const = default;
  } logs;
  // The characters the charts are drawn with, and which screen takes which.
  struct Glyphs {
    bool ibmAscii = false;              // IBM-ASCII: the plain screen in the IBM characters
    bool ibmAnsi = false;               // IBM-ANSI: the ANSI screen in the IBM characters
    bool mailChartCallerCells = false;  // MAILCHAR: the ANSI mailer chart's bars in the caller cells

    char ascCharCLo = 'c';
    char ascCharCHi = 'C';
    char ascCharMLo = 'm';
    char ascCharMHi = 'M';
    char ascCharMdl = '-';
    char ascCharAvg = '>';

    char ibmCharCLo = '\xDC';
    char ibmCharCHi = '\xDB';
    char ibmCharCaLo = '\xDC';
    char ibmCharCaHi = '\xDB';
    char ibmCharMLo = '\xD2';
    char ibmCharMHi = '\xBA';
    char ibmCharMaLo = '\xD2';
    char ibmCharMaHi = '\xD7';
    char ibmCharMdl = '\xC4';
    char ibmCharAvg = '\xAF';
    bool operator==(const Glyphs&) const = default;
  } glyphs;
  std::string opusWait;
  std::string opusCommand;

  // DRIVE: the directory each DOS drive letter stands for, A to Z; empty
  // where a letter is not mapped.
  std::array<std::string, 26> drives;

  bool operator==(const Settings&) const = default;
};

// Field lengths, named after the fields they limit.
namespace field {
inline constexpr std::size_t kMailLog = 96;
inline constexpr std::size_t kOpusLogPath = 79;
inline constexpr std::size_t kTextPath = 79;
inline constexpr std::size_t kHtmlPath = 79;
inline constexpr std::size_t kHeader = 79;
inline constexpr std::size_t kDefine = 70;
inline constexpr std::size_t kAvg = 4;
inline constexpr std::size_t kColour = 15;
inline constexpr std::size_t kLogText = 50;
inline constexpr std::size_t kOpusLine = 80;
inline constexpr std::size_t kOutputExt = 3;
inline constexpr std::size_t kOutputDir = 66;
inline constexpr std::size_t kSystemName = 60;  // of the BBS, in its configuration
inline constexpr std::size_t kDrive = 128;
}  // namespace field

// Hands the DRIVE mappings to the file layer, which applies them to every
// name the program opens from then on.
void installDriveMappings(const Settings& settings);

// Stores `value` into `target`, cut to `maxLength` bytes.
void setText(std::string& target, std::string_view value, std::size_t maxLength);
