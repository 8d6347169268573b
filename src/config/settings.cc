#include "config/settings.h"

#include "platform/drive_map.h"

std::string_view displayName(BbsSystem system) {
  switch (system) {
    case BbsSystem::RemoteAccess:
      return "Remote Access";
    case BbsSystem::Opus:
      return "OPUS";
    case BbsSystem::QuickBbs:
      break;
  }
  return "QuickBBS";
}

std::string_view displayName(MailerSystem system) {
  switch (system) {
    case MailerSystem::Binkley:
      return "Binkley";
    case MailerSystem::DBridge:
      return "D'Bridge";
    case MailerSystem::Binkd:
      return "binkd";
    case MailerSystem::FrontDoor:
      break;
  }
  return "FrontDoor";
}

void setText(std::string& target, std::string_view value, std::size_t maxLength) {
  target.assign(value.substr(0, maxLength));
}

void installDriveMappings(const Settings& settings) {
  platform::clearDriveMappings();
  for (std::size_t i = 0; i < settings.drives.size(); ++i) {
    platform::mapDrive(static_cast<char>('A' + i), settings.drives[i]);
  }
}
