// bbsfile: writes the binary files of a small BBS from their record layouts,
// for the tests and the sample directories. It shares no code with busyhour's
// readers, so that a test compares the program against the layouts, not
// against itself.
//
//   bbsfile config-bbs FILE [--textpath T] [--name N] [--textpath-length L] [--name-length L]
//   bbsfile config-ra  FILE [same options]
//   bbsfile timelog    FILE [--start MM-DD-YY] [--minutes LIST]
//   bbsfile store      FILE [--first MM-DD-YY] [--date N] [--time N] [--minutes LIST]
//   bbsfile dump       FILE      (a store, as text)
//
// Every kind also takes --size N to cut (or pad with zeros) the file to N
// bytes, and --fill B to start from bytes of value B instead of zeros.
// LIST is "hour=minutes,hour=minutes,..." (hours 0 to 23, minutes 0 to 65535).
// Strings are written as given, one byte per character (code page 437).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "bbsfile: %s\n", why);
  std::exit(2);
}

struct Options {
  std::map<std::string, std::string> values;
  bool has(const std::string& k) const { return values.count(k) != 0; }
  std::string get(const std::string& k, const std::string& dflt = "") const {
    auto it = values.find(k);
    return it == values.end() ? dflt : it->second;
  }
  long number(const std::string& k, long dflt) const {
    return has(k) ? std::strtol(get(k).c_str(), nullptr, 10) : dflt;
  }
};

void putString(std::vector<std::uint8_t>& rec, std::size_t offset, const std::string& text, std::size_t maxLength,
               long lengthByte) {
  std::size_t n = text.size() < maxLength ? text.size() : maxLength;
  rec[offset] = static_cast<std::uint8_t>(lengthByte >= 0 ? lengthByte : static_cast<long>(n));
  for (std::size_t i = 0; i < text.size() && offset + 1 + i < rec.size(); ++i) {
    rec[offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
  }
}

void putLe(std::vector<std::uint8_t>& rec, std::size_t offset, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) rec[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putMinutes(std::vector<std::uint8_t>& rec, std::size_t offset, const std::string& list) {
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::size_t comma = list.find(',', pos);
    std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    std::size_t eq = item.find('=');
    if (eq == std::string::npos) usage("minutes are hour=value pairs");
    long hour = std::strtol(item.substr(0, eq).c_str(), nullptr, 10);
    long value = std::strtol(item.substr(eq + 1).c_str(), nullptr, 10);
    if (hour < 0 || hour > 23) usage("hour outside 0 to 23");
    putLe(rec, offset + 2 * static_cast<std::size_t>(hour), static_cast<std::uint32_t>(value), 2);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
}

void writeFile(const std::string& name, std::vector<std::uint8_t> rec, const Options& opt) {
  if (opt.has("--size")) rec.resize(static_cast<std::size_t>(opt.number("--size", 0)), 0);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) usage("cannot create the file");
  if (!rec.empty() && std::fwrite(rec.data(), 1, rec.size(), f) != rec.size()) usage("write failed");
  if (std::fclose(f) != 0) usage("close failed");
}

int dump(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) usage("cannot open the file");
  std::uint8_t rec[65];
  std::size_t got = std::fread(rec, 1, sizeof rec, f);
  std::fclose(f);
  if (got < sizeof rec) usage("shorter than one record");
  auto le = [&](int off, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | rec[off + i];
    return v;
  };
  int len = rec[0] > 8 ? 8 : rec[0];
  std::printf("first=%.*s date=%d time=%d minutes=", len, reinterpret_cast<const char*>(rec + 1),
              static_cast<std::int32_t>(le(9, 4)), static_cast<std::int32_t>(le(13, 4)));
  const char* sep = "";
  for (int h = 0; h < 24; ++h) {
    std::uint32_t m = le(17 + 2 * h, 2);
    if (m != 0) {
      std::printf("%s%d=%u", sep, h, m);
      sep = ",";
    }
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) usage("usage: bbsfile KIND FILE [options]");
  std::string kind = argv[1];
  std::string file = argv[2];
  Options opt;
  for (int i = 3; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) usage("options are --name value");
    opt.values[argv[i]] = argv[i + 1];
    ++i;
  }
  if (kind == "dump") return dump(file);

  auto fill = static_cast<std::uint8_t>(opt.number("--fill", 0));
  if (kind == "config-bbs" || kind == "config-ra") {
    bool ra = kind == "config-ra";
    std::vector<std::uint8_t> rec(ra ? 3186 : 9711, fill);
    putString(rec, ra ? 812 : 422, opt.get("--textpath"), ra ? 255 : 66, opt.number("--textpath-length", -1));
    putString(rec, ra ? 1297 : 705, opt.get("--name"), ra ? 255 : 60, opt.number("--name-length", -1));
    writeFile(file, rec, opt);
  } else if (kind == "timelog") {
    std::vector<std::uint8_t> rec(71, fill);
    putString(rec, 0, opt.get("--start"), 8, opt.number("--start-length", -1));
    for (int h = 0; h < 24; ++h) putLe(rec, 9 + 2 * h, 0, 2);
    putMinutes(rec, 9, opt.get("--minutes"));
    writeFile(file, rec, opt);
  } else if (kind == "store") {
    std::vector<std::uint8_t> rec(65, fill);
    putString(rec, 0, opt.get("--first"), 8, opt.number("--first-length", -1));
    putLe(rec, 9, static_cast<std::uint32_t>(opt.number("--date", 0)), 4);
    putLe(rec, 13, static_cast<std::uint32_t>(opt.number("--time", 0)), 4);
    for (int h = 0; h < 24; ++h) putLe(rec, 17 + 2 * h, 0, 2);
    putMinutes(rec, 17, opt.get("--minutes"));
    writeFile(file, rec, opt);
  } else {
    usage("unknown kind");
  }
  return 0;
}
