// A rotated log compressed by gzip, read through the line reader. With the
// first byte's bit 0 clear the rest is a text, compressed here in one to
// three members (as `cat a.gz b.gz` joins them), with bit 1 one byte of the
// compressed file changed: undamaged, its lines must be exactly those of the
// plain text read through a buffer of the same size. With bit 0 set the rest
// is the compressed file itself. Whatever the bytes, the reader ends, with
// the end of the file or DOS's read fault (30), never anything else.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collect/line_reader.h"
#include "scratch_dir.h"

namespace {

constexpr std::uint16_t kSizes[] = {1, 2, 3, 7, 16, 255, 256, 32000};

std::string gzipMember(std::string_view text) {
  z_stream z{};
  FUZZ_CHECK(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK);
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  FUZZ_CHECK(deflate(&z, Z_FINISH) == Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Every line until the reader reports something else, and what that was.
LineReader::Result readAll(const char* name, std::uint16_t size, LineReader::Compression compression,
                           std::vector<std::string>& lines, int& code) {
  std::vector<char> buffer(size);
  LineReader reader;
  FUZZ_CHECK(reader.open(name, size, buffer.data(), buffer.size(), compression) == LineReader::Result::Ok);
  std::string line;
  LineReader::Result result;
  while ((result = reader.readLine(line)) == LineReader::Result::Ok) lines.push_back(line);
  code = reader.dosCode(result);
  // The end, or the fault, stays.
  FUZZ_CHECK(reader.readLine(line) == result);
  reader.close();
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.byte();
  const std::uint16_t bufferSize = kSizes[(mode >> 2) % 8];
  fuzz::enterScratchDir();
  std::string compressed;
  std::string_view text;
  std::size_t damageAt = 0;
  if ((mode & 1) == 0) {
    const std::uint8_t cut1 = input.byte();
    const std::uint8_t cut2 = input.byte();
    const std::uint8_t damage = input.byte();
    text = input.rest();
    // Members end at fractions of the text the two bytes give.
    std::size_t a = text.size() * cut1 / 256;
    std::size_t b = text.size() * cut2 / 256;
    if (a > b) std::swap(a, b);
    compressed = gzipMember(text.substr(0, a)) + gzipMember(text.substr(a, b - a)) + gzipMember(text.substr(b));
    if ((mode & 2) != 0) {
      damageAt = 1 + compressed.size() * damage / 256;
      compressed[damageAt - 1] = static_cast<char>(compressed[damageAt - 1] ^ (1 + (damage & 0x7F)));
    }
    fuzz::writeFile("TEST.LOG", text);
  } else {
    compressed = std::string(input.rest());
  }
  fuzz::writeFile("TEST.LOG.1.gz", compressed);
  std::vector<std::string> lines;
  int code = 0;
  const LineReader::Result result = readAll("TEST.LOG.1.gz", bufferSize, LineReader::Compression::Gzip, lines, code);
  FUZZ_CHECK(result == LineReader::Result::EndOfFile || (result == LineReader::Result::FileError && code == 30));
  if ((mode & 1) == 0 && damageAt == 0) {
    std::vector<std::string> plain;
    int plainCode = 0;
    FUZZ_CHECK(readAll("TEST.LOG", bufferSize, LineReader::Compression::None, plain, plainCode) ==
               LineReader::Result::EndOfFile);
    FUZZ_CHECK(result == LineReader::Result::EndOfFile);
    FUZZ_CHECK(lines == plain);
  }
  return 0;
}
