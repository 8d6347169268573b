// The kinds of BBS and of mailer the program knows, one row each: the letter
// or word the control file names it by, the name it is shown by, and what a
// run and `--check` do for it. A mailer added is a row here and its reader
// in collect/mailer_readers.cc; a BBS kind is a row here alone.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "config/settings.h"

// The configuration file of a BBS kind and where its first record keeps the
// two fields the program reads.
struct BbsConfigLayout {
  const char* fileName;  // none: the kind has no configuration file
  std::size_t recordSize;
  std::size_t textPathOffset;
  std::size_t systemNameOffset;
  const char* status;
};

struct BbsKind {
  BbsSystem system;
  char letter;  // BBSSYSTEM's value character, upper-cased; 0 for the kind any other value gives
  std::string_view name;
  BbsConfigLayout config;
  std::array<std::string_view, 2> chartExtensions;  // of the plain and of the ANSI screen
  // Its log (OPUS-LOGPATH) is counted into TIMELOG.OPS, which stands in for
  // TIMELOG.BBS, and its charts end with OPUS-WAIT and OPUS-COMMAND.
  bool ownActivityLog;
};

struct MailerKind {
  MailerSystem system;
  char letter;            // MAILSYSTEM's value character, upper-cased; 0 for the kind any other value gives
  std::string_view word;  // a whole value that names the kind whatever its letter, upper case
  std::string_view name;
  bool binkTexts;  // its sessions are told by BINK-START, BINK-STARTTEXT, BINK-END and BINK-ENDTEXT
};

// Every row, in the order of the enum.
[[nodiscard]] std::span<const BbsKind> bbsKinds();
[[nodiscard]] std::span<const MailerKind> mailerKinds();

[[nodiscard]] const BbsKind& bbsKind(BbsSystem system);
[[nodiscard]] const MailerKind& mailerKind(MailerSystem system);

// The kind a BBSSYSTEM value names by its first character.
[[nodiscard]] BbsSystem bbsSystemOf(char valueChar);
// The kind a MAILSYSTEM value names: the whole value (without the blanks it
// ends in), else its first character.
[[nodiscard]] MailerSystem mailerSystemOf(char valueChar, std::string_view value);
