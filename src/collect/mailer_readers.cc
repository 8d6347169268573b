/*
 * Maps a mailer kind to the function that reads its log; the caller must test for null before
 * calling it.
 */
#include "collect/mailer_readers.h"

#include "collect/binkd_log.h"
#include "collect/binkley_log.h"
#include "collect/frontdoor_log.h"

MailerLogReader mailerLogReader(MailerSystem system) {
  switch (system) {
    case MailerSystem::FrontDoor:
      return readFrontDoorLog;
    case MailerSystem::Binkley:
      return readBinkleyLog;
    case MailerSystem::DBridge:
      return nullptr;
    case MailerSystem::Binkd:
      return readBinkdLog;
  }
  // Reached only by a value no case lists.
  return readFrontDoorLog;
}
