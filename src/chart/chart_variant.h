// The forms a chart is written in: the plain screen (.ASC, or .BBS on OPUS),
// the ANSI one (.ANS, .GBS), and with HTMLPATH the web page.
#pragma once

#include <cstdint>

enum class ChartVariant : std::uint8_t { Plain = 0, Ansi = 1, WebPage = 2 };
