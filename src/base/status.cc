/*
 * Leaves colour 14 set after the line, whatever colour was in force before.
 */
#include "base/status.h"

void showStatus(platform::Console& console, bool debug, std::string_view text) {
  if (!debug) return;
  console.setColor(3);
  console.writeLine(text);
  console.setColor(14);
}
