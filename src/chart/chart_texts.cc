/*
 * Turns the settings and statistics into the texts that the charts print. chartTexts sends each
 * header through withDayCount with the day count of its own chart, and the average label through
 * averageLabel.
 */
#include "chart/chart_texts.h"

ChartTexts chartTexts(const Settings& settings, const ChartOutput& output, const UsageStats& stats) {
  ChartTexts texts;
  texts.output = output;
  texts.avg = averageLabel(settings.avg);
  texts.header = withDayCount(settings.header, stats.bbsDays);
  bool mailerPlaceholder = settings.mailHeader.find(Settings::kDayPlaceholder) != std::string::npos;
  // A mailer header without the placeholder promises no day count, so it is kept even with mail
  // off.
  texts.mailHeader = !settings.mail && mailerPlaceholder ? std::string("- not available -")
                                                         : withDayCount(settings.mailHeader, stats.mailerDays);
  return texts;
}

std::string withDayCount(std::string_view header, int days) {
  std::string text(header);
  std::size_t at = text.find(Settings::kDayPlaceholder);
  if (at == std::string::npos) return text;
  text.replace(at, 1, std::to_string(days));
  // Cut after the insertion, because the number can be longer than the one character it replaces.
  if (text.size() > field::kHeader) text.resize(field::kHeader);
  return text;
}

std::string averageLabel(std::string_view avg) {
  std::string label(avg.substr(0, 4));
  label.resize(4, ' ');
  return label;
}
