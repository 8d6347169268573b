/*
 * Starts from a std::string, because + cannot join two character arrays.
 */
#include "base/version.h"

std::string versionLine() {
  return std::string("BUSYHOUR Version ") + kVersion + " dated " + kVersionDate + " " + kVersionTime;
}
