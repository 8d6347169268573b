// A value longer than the field that holds it, which the program stores cut,
// as the DOS program did: said to whoever asks (`--check`), never an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ValueCut {
  std::string what;       // the setting: "TEXTPATH", "DRIVE C:", "TEXTPATH as the charts' directory"
  std::string value;      // the whole value as given
  std::size_t field = 0;  // how many characters of it are kept
};

class CutReport {
 public:
  virtual void valueCut(const ValueCut& cut) = 0;

 protected:
  ~CutReport() = default;
};
