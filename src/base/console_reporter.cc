/*
 * Turns what a run reports into writes, colour changes and cursor moves on one console. Account
 * text is written without setting a colour, so it relies on the coloured parts putting colour 14
 * back. A pass takes progressPlace() once and hands that same place to showCounter() and finally
 * to endProgress().
 */
#include "base/console_reporter.h"

namespace {
constexpr int kAccount = 14;
constexpr int kComplaint = 12;
constexpr int kDebug = 3;
}  // namespace

// The console applies a colour only to what is written in it, so each part
// sets its colour and leaves the account's behind it at no cost.
void ConsoleReporter::notice(std::string_view text) { console_.write(text); }

void ConsoleReporter::noticeLine(std::string_view text) { console_.writeLine(text); }

void ConsoleReporter::complaint(std::string_view text, bool bell) {
  console_.setColor(kComplaint);
  if (bell) console_.bell();
  console_.writeLine(text);
  console_.setColor(kAccount);
}

void ConsoleReporter::debugLine(std::string_view text, bool endLine) {
  console_.setColor(kDebug);
  if (endLine) {
    console_.writeLine(text);
  } else {
    console_.write(text);
  }
  console_.setColor(kAccount);
}

Reporter::Place ConsoleReporter::progressPlace() const { return {console_.column(), console_.row()}; }

void ConsoleReporter::showCounter(Place place, std::string_view digits) {
  console_.moveTo(place.column, place.row);
  console_.write(digits);
}

void ConsoleReporter::trace(const std::vector<std::string>& lines) {
  const int column = console_.column();
  const int row = console_.row();
  // From row 5 the cursor goes to row 7, the bare line end moves it on, and the first line lands
  // on row 8.
  console_.moveTo(1, row + 2);
  console_.setColor(kDebug);
  console_.writeLine();
  for (const std::string& line : lines) console_.writeLine(line);
  console_.setColor(kAccount);
  console_.moveTo(column, row);
}

void ConsoleReporter::endProgress(Place place) {
  // For a place at column 20 the point goes to column 19. The clearing follows the line end, so it
  // spares the line with the point.
  console_.moveTo(place.column - 1, place.row);
  console_.write(".");
  console_.writeLine();
  console_.clearToEndOfLine();
}
