// BUSYHOUR.CTL: the sysop's settings, one keyword and value per line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "config/settings.h"
#include "config/value_cut.h"
#include "platform/dos_error.h"

inline constexpr std::string_view kControlFileName = "BUSYHOUR.CTL";
// What the complaint about a line not recognised begins with.
inline constexpr std::string_view kUnknownCommand = "CTL, unknown command: ";

// What reading the control file tells besides the settings.
class ControlFileReport : public CutReport {
 public:
  // A line not recognised: the complaint ("CTL, unknown command: " and the
  // line without its leading blanks).
  virtual void unknownCommand(std::string_view complaint) = 0;

 protected:
  ~ControlFileReport() = default;
};

// How reading the control file ended: `code` is 0, or the exit code of a run
// that cannot go on, the DOS code of the open that failed (after its retries)
// or 100 (disk read error) for a read that failed; `cause` is the DOS code of
// the failed call itself.
struct ControlFileRead {
  int code = 0;
  int cause = 0;
};

// Puts the defaults in place, then applies every line of BUSYHOUR.CTL in the
// current directory, read a block at a time: a file of any size takes a few
// KB. Settings read before a failure stay in place.
[[nodiscard]] ControlFileRead readControlLines(Settings& settings, ControlFileReport& report);

// The run's reading: complaints go to the reporter, a failure is returned
// (on BUSYHOUR.CTL), and the DRIVE mappings are handed to the file layer.
[[nodiscard]] platform::Failure readControlFile(Settings& settings, Reporter& reporter);

// The lines of a DOS text file: CR LF, a bare LF or a bare CR ends a line, a
// Ctrl-Z ends the file, and a last line without a line end still counts.
// Each line keeps only its first 255 characters, all that a line can use.
[[nodiscard]] std::vector<std::string> splitControlLines(std::string_view bytes);

// Applies one line to `settings`. For a line that is not recognised the
// result is the complaint to show ("CTL, unknown command: " and the line
// without its leading blanks); otherwise nothing. A value stored cut is told
// to `cuts`.
[[nodiscard]] std::optional<std::string> applyControlLine(Settings& settings, std::string_view line,
                                                          CutReport* cuts = nullptr);
