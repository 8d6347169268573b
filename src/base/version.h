// The version the program shows in its banner, its charts and its last line.
#pragma once

#include <string>

inline constexpr char kVersion[] = "2.10";
inline constexpr char kVersionDate[] = "04/25/90";
inline constexpr char kVersionTime[] = "14:00";

// 'BUSYHOUR Version 2.10 dated 04/25/90 14:00'
std::string versionLine();
