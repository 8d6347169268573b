/*
 * Looks up display names in the kind tables, cuts texts as they are stored and hands over the
 * drive letters.
 */
#include "config/settings.h"

#include "config/system_kinds.h"
#include "platform/drive_map.h"

std::string_view displayName(BbsSystem system) { return bbsKind(system).name; }

std::string_view displayName(MailerSystem system) { return mailerKind(system).name; }

void setText(std::string& target, std::string_view value, std::size_t maxLength) {
  target.assign(value.substr(0, maxLength));
}

void installDriveMappings(const Settings& settings) {
  // Cleared first, so that no mapping of an earlier call survives.
  platform::clearDriveMappings();
  for (std::size_t i = 0; i < settings.drives.size(); ++i) {
    platform::mapDrive(static_cast<char>('A' + i), settings.drives[i]);
  }
}
