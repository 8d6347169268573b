// The texts the statistics put into the chart screens' titles and labels.
#pragma once

#include <string>
#include <string_view>

// `header` with its first day-count placeholder (character 6) replaced by
// `days`, cut to 79 characters; a header without one is left alone.
std::string withDayCount(std::string_view header, int days);

// The average label, exactly 4 characters: cut, or padded with blanks.
std::string averageLabel(std::string_view avg);
