// A console sink that keeps what was written, for tests and for tools that
// want the transcript of a run as text.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

class StringSink : public ConsoleSink {
 public:
  bool write(std::string_view utf8) override {
    text.append(utf8);
    return true;
  }
  std::string text;
};

}  // namespace platform
