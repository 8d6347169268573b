/*
 * Puts a day count into a title and fits the average label to its width.
 */
#include "chart/chart_titles.h"

#include "config/settings.h"

std::string withDayCount(std::string_view header, int days) {
  std::string text(header);
  std::size_t at = text.find(Settings::kDayPlaceholder);
  if (at == std::string::npos) return text;
  // "50" makes a full 79-character header 80 long, hence the cut after it.
  text.replace(at, 1, std::to_string(days));
  if (text.size() > field::kHeader) text.resize(field::kHeader);
  return text;
}

std::string averageLabel(std::string_view avg) {
  std::string label(avg.substr(0, 4));
  label.resize(4, ' ');
  return label;
}
