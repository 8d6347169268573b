#include "config/control_file.h"

void readControlFile(Settings& settings, platform::Console& console) {
  settings = Settings{};
  console.setColor(14);
}
