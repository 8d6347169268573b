/*
 * Writes a debug line that leaves colour 14 in force, whatever was set before.
 */
#include "shell/status.h"

void showStatus(platform::Console& console, const Settings& settings, std::string_view text) {
  if (!settings.debug) return;
  console.setColor(3);
  console.writeLine(text);
  console.setColor(14);
}
