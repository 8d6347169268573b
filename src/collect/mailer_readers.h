// The reader of each mailer's log, by the mailer's kind: the one place the
// run and `--check` learn which mailers are read.
#pragma once

#include "collect/activity_record.h"
#include "collect/log_pass.h"
#include "config/settings.h"
#include "platform/console.h"

// Brings BUSYHOUR.DAT up to date from the mailer's log, leaving the record
// as it now stands.
using MailerLogReader = LogReading (*)(const Settings& settings, ActivityRecord& record, platform::Console& console);

// None for a mailer whose log is not read (D'Bridge).
[[nodiscard]] MailerLogReader mailerLogReader(MailerSystem system);
