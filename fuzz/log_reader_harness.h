// One pass of a log reader over a fuzzed log, the way a run makes it: the log
// and the reader's store in a directory of their own, the console a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/reporter.h"
#include "config/settings.h"

namespace fuzz {

// The input is a flag byte, then (when its bit 1 is set) the 65 bytes of a
// store to start from, or (bit 2) a store cut short to the length the next
// byte gives, and then the log. Bit 0 turns on debug mode, bit 3 empties the
// start text. `pass` runs the reader with `settings` naming the log
// "MAILER.LOG" (and the OPUS log "OPUS.LOG"). Afterwards the store must be
// one whole record again, no temporary file may be left, and its resume
// point must not have moved back.
void runLogReader(const std::uint8_t* data, std::size_t size, const std::string& storeName,
                  const std::function<void(Settings&, Reporter&)>& pass);

}  // namespace fuzz
