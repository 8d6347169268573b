// The temporary files of replacements in progress, so that a run that ends
// early leaves none behind.
#pragma once

#include <string>

namespace platform {

void registerTempFile(const std::string& name);
void forgetTempFile(const std::string& name);
void removeTempFiles();

}  // namespace platform
