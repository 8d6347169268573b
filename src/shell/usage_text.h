// What `busyhour --help` prints.
#pragma once

#include <string_view>

// Lines of plain ASCII, each ending in a line feed, none wider than 79.
[[nodiscard]] std::string_view usageText();
