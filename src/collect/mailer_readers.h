// The reader of each mailer's log, by the mailer's kind: the one place the
// run and `--check` learn which mailers are read.
#pragma once

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_pass.h"
#include "config/settings.h"
#include "platform/clock.h"

// Brings BUSYHOUR.DAT up to date from the mailer's log as of `now`, leaving
// the record as it now stands.
using MailerLogReader = LogReading (*)(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                       const platform::Moment& now);

// None for a mailer whose log is not read (D'Bridge).
[[nodiscard]] MailerLogReader mailerLogReader(MailerSystem system);
