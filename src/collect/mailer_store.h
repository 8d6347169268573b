// BUSYHOUR.DAT: the mailer's minutes per hour and where its log was left.
#pragma once

#include <string>
#include <string_view>

#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/console.h"

// Loads (or creates) the store and announces the mailer log.
void loadMailerStore(const Settings& settings, ActivityRecord& record, platform::Console& console);
// Replaces the store with `record`; ends the run on failure.
void saveMailerStore(const ActivityRecord& record);

// The first date of a record, "MM-DD-YY", from a 'dd mmm yy' date text.
std::string firstDateOf(std::string_view dateText);
// The first-date rule: `firstDate` from a 'dd mmm yy' date text, with the
// blank and the debug status line it writes.
void applyFirstDate(ActivityRecord& record, std::string_view dateText, const Settings& settings,
                    platform::Console& console);
