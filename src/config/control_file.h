// BUSYHOUR.CTL: the sysop's settings, one keyword and value per line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/console.h"

inline constexpr std::string_view kControlFileName = "BUSYHOUR.CTL";

// Puts the defaults in place, then applies every line of BUSYHOUR.CTL in the
// current directory; complaints go to the console. Ends the run when the file
// exists but cannot be opened, or fails while it is read.
void readControlFile(Settings& settings, platform::Console& console);

// The lines of a DOS text file: CR LF, a bare LF or a bare CR ends a line, a
// Ctrl-Z ends the file, and a last line without a line end still counts.
// Each line keeps only its first 255 characters, all that a line can use.
[[nodiscard]] std::vector<std::string> splitControlLines(std::string_view bytes);

// Applies one line to `settings`. For a line that is not recognised the
// result is the complaint to show ("CTL, unknown command: " and the line
// without its leading blanks); otherwise nothing.
[[nodiscard]] std::optional<std::string> applyControlLine(Settings& settings, std::string_view line);
