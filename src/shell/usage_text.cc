/*
 * Builds the help text from fixed passages and from the tables of BBS and mailer kinds, so that a
 * row added there changes the help too. Small helpers gather names from the tables, listed joins
 * them into a phrase, and filled breaks the paragraphs that hold them into lines. buildUsageText
 * joins the pieces in the order they are printed, and usageText keeps the result for all later
 * calls.
 */
#include "shell/usage_text.h"

#include <string>
#include <vector>

#include "collect/mailer_readers.h"
#include "config/system_kinds.h"

namespace {

// The paragraphs that name the kinds are filled to this width, as the rest
// of the text is written.
constexpr std::size_t kWidth = 78;

// "A", "A or B", "A, B or C".
std::string listed(const std::vector<std::string>& names) {
  // Each name after the first brings its own joint, so one name stands alone and no names give an
  // empty string.
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

// The words of `text` in lines of at most kWidth characters, the first line
// beginning with `first`, every other one with `indent`.
std::string filled(std::string_view first, std::string_view indent, std::string_view text) {
  std::string out;
  std::string line(first);
  // Tells a line that holds only its prefix from one with words; the prefix may be blanks, so the
  // line's length would not show it. A word too long for any line is still placed, alone after the
  // prefix, and the loop goes on.
  bool lineHasWord = false;
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    // After the last word there is no blank: npos + 1 would wrap to 0, nothing would be removed
    // and the loop would not end.
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    // The 1 is the blank between: a line of 70 takes a word of 7 (78), while a word of 8 (79)
    // begins a new line.
    if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
      out += line + '\n';
      line = indent;
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  // The last line is still unwritten here, so the result ends in a line feed even when the text is
  // empty.
  return out + line + '\n';
}

std::vector<std::string> bbsNames() {
  std::vector<std::string> names;
  for (const BbsKind& kind : bbsKinds()) names.emplace_back(kind.name);
  return names;
}

// Only the mailers whose logs a run reads.
std::vector<std::string> mailerNames() {
  std::vector<std::string> names;
  for (const MailerKind& kind : mailerKinds()) {
    // The same question checkSetup asks before it looks at a mailer's log, so the help and the
    // check agree on which mailers count.
    if (mailerLogReader(kind.system)) names.emplace_back(kind.name);
  }
  return names;
}

// "CONFIG.BBS (QuickBBS)" for each kind with a configuration file.
std::vector<std::string> configFiles() {
  std::vector<std::string> files;
  for (const BbsKind& kind : bbsKinds()) {
    // The name is null for a kind without such a file, and no string can be made from null.
    if (kind.config.fileName) files.push_back(std::string(kind.config.fileName) + " (" + std::string(kind.name) + ")");
  }
  return files;
}

// The kinds whose own log is counted into TIMELOG.OPS.
std::vector<std::string> ownLogNames() {
  std::vector<std::string> names;
  for (const BbsKind& kind : bbsKinds()) {
    // The same flag makes checkSetup look at the kind's own log and store instead of TIMELOG.BBS.
    if (kind.ownActivityLog) names.emplace_back(kind.name);
  }
  return names;
}

// The base brings its own dot: HBAR. gives "HBAR.ASC and HBAR.ANS", and a lone dot gives just the
// extensions.
std::string chartNames(std::string_view base, const BbsKind& kind) {
  return std::string(base) + std::string(kind.chartExtensions[0]) + " and " + std::string(base) +
         std::string(kind.chartExtensions[1]);
}

// The extensions of the kinds whose charts are named otherwise than the
// first kind's: " (.BBS and .GBS on OPUS)".
std::string otherExtensions() {
  // The table must have at least one row. The first kind equals itself in the loop below and so is
  // left out.
  const BbsKind& first = bbsKinds().front();
  std::string out;
  for (const BbsKind& kind : bbsKinds()) {
    if (kind.chartExtensions == first.chartExtensions) continue;
    // The bracket opens with the first kind that differs and closes only if one did; further kinds
    // follow after a semicolon.
    out += out.empty() ? " (" : "; ";
    out += chartNames(".", kind) + " on " + std::string(kind.name);
  }
  return out.empty() ? out : out + ")";
}

std::string buildUsageText() {
  const std::string mailers = listed(mailerNames());
  const std::string ownLogs = listed(ownLogNames());
  const BbsKind& first = bbsKinds().front();
  std::string text =
      "Usage: busyhour [-C DIR] [-c | -p] [-q] [--no-cache]\n"
      "       busyhour --show FILE...\n"
      "       busyhour --help | --version\n"
      "\n";
  // Words are split at blanks, names included, so "Remote Access" may end up on two lines.
  text += filled("", "",
                 "Works out how busy a BBS (" + listed(bbsNames()) + ", with the mailer " + mailers +
                     ") has been in each hour of the day, averaged over all the days since its statistics began, and "
                     "writes the result as bar-chart screens for its callers.");
  text +=
      "\n"
      "Run it in the BBS's directory (or name it with -C), as often as the charts\n"
      "are to be brought up to date. Its settings come from BUSYHOUR.CTL there.\n"
      "\n";
  // Both prefixes are eight characters wide, so that continued lines stand under the first word.
  text += filled("Reads:  ", "        ",
                 "BUSYHOUR.CTL (optional), " + listed(configFiles()) + ", TIMELOG.BBS, the " + mailers + " log, the " +
                     ownLogs + " log.");
  text += filled("Writes: ", "        ",
                 "BUSYHOUR.DAT (mailer activity), TIMELOG.OPS (" + ownLogs +
                     " activity), and in the BBS's text directory " + chartNames("HBAR.", first) +
                     ", with MAILCHART also " + chartNames("HBARMAIL.", first) + otherExtensions() + ".");
  // This passage does not go through filled: its lines are broken by hand and must themselves stay
  // within 79 columns.
  text +=
      "\n"
      "  -C DIR, --directory DIR\n"
      "                 run in DIR instead of the current directory\n"
      "  -c, --check    read the setup as a run does, write nothing, and list every\n"
      "                 problem found; exit code 0 when there is none, else 1\n"
      "  -p, --preview  the whole run, writing nothing to disk, then the charts it\n"
      "                 would write shown here\n"
      "  -q, --quiet    nothing on standard output; failures still go to standard\n"
      "                 error (for cron)\n"
      "  --no-cache     read every log from its start, and leave the cache of where\n"
      "                 the last run stopped reading it as it is\n"
      "  --show FILE... show chart files here, code page 437 as UTF-8: in colour on\n"
      "                 a terminal, plain otherwise; nothing else is read or written\n"
      "  -h, --help     show this text and exit (also /?)\n"
      "  -V, --version  show the version line and exit\n"
      "\n"
      "Short options combine: -qc, -qC DIR. An option not known, or -c with -p, is\n"
      "refused with exit code 2, before anything is read or written. Other\n"
      "arguments are ignored, with a line saying so.\n"
      "\n"
      "A failed run also writes one line on standard error: 'busyhour: ', what went\n"
      "wrong, and the exit code.\n"
      "\n"
      "The manual is busyhour(1) (\"man busyhour\"); an example control file that\n"
      "explains every keyword comes with it, BUSYHOUR.CTL.example.\n";
  return text;
}

}  // namespace

std::string_view usageText() {
  // Built at the first call and kept until the process ends; the view returned points into it, so
  // a plain local string would leave callers with a dangling view.
  static const std::string text = buildUsageText();
  return text;
}
