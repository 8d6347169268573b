// DOS drive letters on a system that has none, or whose drives are not the
// BBS's: the sysop maps a letter to a directory (DRIVE in BUSYHOUR.CTL), and
// every name that begins with that letter and ":" is found below it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `letter` in either case; an empty directory removes the mapping.
void mapDrive(char letter, std::string_view directory);
void clearDriveMappings();
// The directory drive `letter` stands for; empty when it is not mapped.
std::string_view driveMapping(char letter);

// The drive letter `name` begins with ("C:..." gives 'C'), or 0.
char driveLetterOf(std::string_view name);

// `name` with a mapped drive replaced by its directory: "C:\QBBS\TXT\" with
// C: mapped to "/srv/c" gives "/srv/c/QBBS\TXT\". Any other name unchanged.
std::string applyDriveMappings(std::string_view name);

// True where the system itself has drive letters (Windows), so that an
// unmapped letter still means something.
bool systemHasDriveLetters();

// The letter of an unmapped drive that `name` begins with, on a system
// without drive letters of its own; 0 otherwise.
char unmappedDriveOf(std::string_view name);

}  // namespace platform
