/*
 * Holds one constant table for the BBS kinds and one for the mailers, and answers lookups from
 * them. A lookup by enum uses its number as the row index, which the static_asserts guard at
 * compile time. A lookup by control file value tries a mailer's whole word first, then the letter,
 * and ends at the first row without a letter.
 */
#include "config/system_kinds.h"

#include "base/text.h"

namespace {

constexpr BbsConfigLayout kNoConfig = {nullptr, 0, 0, 0, nullptr};

constexpr BbsKind kBbsKinds[] = {
    {BbsSystem::QuickBbs,
     0,
     "QuickBBS",
     {"CONFIG.BBS", 9711, 422, 705, "Reading QuickBBS Configuration file."},
     {"ASC", "ANS"},
     false},
    {BbsSystem::RemoteAccess,
     'R',
     "Remote Access",
     {"CONFIG.RA", 3186, 812, 1297, "Reading RA Configuration file."},
     {"ASC", "ANS"},
     false},
    {BbsSystem::Opus, 'O', "OPUS", kNoConfig, {"BBS", "GBS"}, true},
};

constexpr MailerKind kMailerKinds[] = {
    {MailerSystem::FrontDoor, 0, {}, "FrontDoor", false},
    {MailerSystem::Binkley, 'B', {}, "Binkley", true},
    {MailerSystem::DBridge, 'D', {}, "D'Bridge", false},
    // binkd begins with the letter of Binkley: only the whole word names it.
    {MailerSystem::Binkd, 0, "BINKD", "binkd", false},
};

// Each table in the order of its enum, so that a kind is its row.
template <typename Kind, std::size_t N>
constexpr bool inEnumOrder(const Kind (&kinds)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(kinds[i].system) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(kBbsKinds));
static_assert(inEnumOrder(kMailerKinds));

// The kind whose letter `valueChar` is in any case, else the first without a
// letter.
template <typename Kind, std::size_t N>
auto ofLetter(const Kind (&kinds)[N], char valueChar) {
  // upperCase works on text, so the character is viewed as a string of length one.
  const char c = upperCase(std::string_view(&valueChar, 1))[0];
  const Kind* fallback = nullptr;
  for (const Kind& kind : kinds) {
    // Remembered without stopping, as a later row may still have the letter. Binkd has no letter
    // either, but FrontDoor comes before it and so stays the fallback. Each table needs one such
    // row, because the pointer is followed without a test.
    if (kind.letter == 0 && !fallback) fallback = &kind;
    if (kind.letter != 0 && kind.letter == c) return kind.system;
  }
  return fallback->system;
}

}  // namespace

std::span<const BbsKind> bbsKinds() { return kBbsKinds; }

std::span<const MailerKind> mailerKinds() { return kMailerKinds; }

const BbsKind& bbsKind(BbsSystem system) { return kBbsKinds[static_cast<std::size_t>(system)]; }

const MailerKind& mailerKind(MailerSystem system) { return kMailerKinds[static_cast<std::size_t>(system)]; }

BbsSystem bbsSystemOf(char valueChar) { return ofLetter(kBbsKinds, valueChar); }

MailerSystem mailerSystemOf(char valueChar, std::string_view value) {
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  const std::string word = upperCase(value);
  for (const MailerKind& kind : kMailerKinds) {
    // Rows without a word are passed over, else a value of blanks alone would equal their empty
    // word.
    if (!kind.word.empty() && kind.word == word) return kind.system;
  }
  return ofLetter(kMailerKinds, valueChar);
}
