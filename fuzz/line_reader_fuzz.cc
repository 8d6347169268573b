// A log file with any bytes in it, read through buffers of several sizes so
// that lines, CR LF pairs and a final Ctrl-Z fall across block boundaries.
// Every line is compared with a plain model of DOS text lines; a second mode
// mixes character reads, seeks and positions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collect/line_reader.h"
#include "scratch_dir.h"

namespace {

constexpr std::uint16_t kSizes[] = {1, 2, 3, 7, 16, 255, 256, 32000};
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;

// The file's data block by block as the reader gets it: a short last block
// loses a final Ctrl-Z.
std::vector<std::string_view> blocksOf(std::string_view file, std::size_t size) {
  std::vector<std::string_view> blocks;
  for (std::size_t at = 0; at < file.size(); at += size) {
    std::string_view block = file.substr(at, size);
    if (block.size() < size && block.back() == kCtrlZ) block.remove_suffix(1);
    if (block.empty()) break;
    blocks.push_back(block);
  }
  return blocks;
}

struct ModelLine {
  std::string text;
  std::uint32_t nextPos;  // the position after the CR; 0 for a last line without one
};

// A line is what stands before its CR. Each stretch of it that opens in a
// new block (the first one included) loses a leading LF; the whole is cut to
// 255 characters. A last line without a CR counts unless it is empty.
std::vector<ModelLine> modelLines(std::string_view file, std::size_t size) {
  std::vector<ModelLine> lines;
  std::string line;
  std::size_t offset = 0;
  for (std::string_view block : blocksOf(file, size)) {
    std::size_t i = 0;
    bool stretchStart = true;
    while (i < block.size()) {
      if (stretchStart) {
        stretchStart = false;
        if (block[i] == kLf) {
          ++i;
          continue;
        }
      }
      if (block[i] == kCr) {
        lines.push_back({line, static_cast<std::uint32_t>(offset + i + 1)});
        line.clear();
        stretchStart = true;
      } else {
        if (line.size() < LineReader::kMaxLine) line += block[i];
      }
      ++i;
    }
    offset += size;
  }
  if (!line.empty()) lines.push_back({line, 0});
  return lines;
}

void compareWithModel(std::string_view file, std::uint16_t size) {
  std::vector<char> buffer(size);
  LineReader reader;
  FUZZ_CHECK(reader.open("TEST.LOG", size, buffer.data()) == LineReader::Result::Ok);
  const std::vector<ModelLine> expected = modelLines(file, size);
  std::string line;
  for (const ModelLine& want : expected) {
    FUZZ_CHECK(reader.readLine(line) == LineReader::Result::Ok);
    FUZZ_CHECK(line == want.text);
    if (want.nextPos != 0) FUZZ_CHECK(reader.getPos() == want.nextPos);
  }
  FUZZ_CHECK(reader.readLine(line) == LineReader::Result::EndOfFile);
  FUZZ_CHECK(reader.readLine(line) == LineReader::Result::EndOfFile);
  reader.close();
  reader.close();
}

// What `seek` must answer for `position`, and the byte found there.
LineReader::Result expectedSeek(std::string_view file, std::size_t size, std::uint32_t position) {
  const std::vector<std::string_view> blocks = blocksOf(file, size);
  const std::size_t block = position / size;
  if (block >= blocks.size()) return LineReader::Result::EndOfFile;
  return position % size < blocks[block].size() ? LineReader::Result::Ok : LineReader::Result::BeyondEnd;
}

void mixedOperations(fuzz::Input& input, std::string_view file, std::uint16_t size) {
  std::vector<char> buffer(size);
  LineReader reader;
  FUZZ_CHECK(reader.seek(0) == LineReader::Result::NotOpen);
  FUZZ_CHECK(reader.open("TEST.LOG", size, buffer.data()) == LineReader::Result::Ok);
  const int operations = input.byte() % 32;
  std::string line;
  for (int i = 0; i < operations; ++i) {
    const std::uint8_t op = input.byte();
    const std::uint32_t arg = static_cast<std::uint32_t>(input.byte() | (input.byte() << 8));
    switch (op % 4) {
      case 0: {
        const LineReader::Result code = reader.readLine(line);
        FUZZ_CHECK(code == LineReader::Result::Ok || code == LineReader::Result::EndOfFile);
        if (code == LineReader::Result::Ok) FUZZ_CHECK(line.size() <= LineReader::kMaxLine);
        break;
      }
      case 1: {
        char ch = 0;
        const LineReader::Result code = reader.readChar(ch);
        FUZZ_CHECK(code == LineReader::Result::Ok || code == LineReader::Result::EndOfFile);
        break;
      }
      case 2: {
        const auto position = static_cast<std::uint32_t>(arg % (file.size() + 2 * size + 1));
        const LineReader::Result code = reader.seek(position);
        FUZZ_CHECK(code == expectedSeek(file, size, position));
        if (code == LineReader::Result::Ok) {
          FUZZ_CHECK(reader.getPos() == position);
          char ch = 0;
          FUZZ_CHECK(reader.readChar(ch) == LineReader::Result::Ok);
          FUZZ_CHECK(ch == file[position]);
          FUZZ_CHECK(reader.getPos() == position + 1);
        }
        break;
      }
      default:
        (void)reader.getPos();
        break;
    }
  }
  reader.close();
  FUZZ_CHECK(reader.seek(0) == LineReader::Result::NotOpen);
  FUZZ_CHECK(reader.open("TEST.LOG", 0, buffer.data()) == LineReader::Result::BufferSizeZero);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.byte();
  const std::uint16_t bufferSize = kSizes[mode % 8];
  const bool mixed = (mode & 8) != 0;
  fuzz::Input operations(data, 0);
  std::string_view file;
  if (mixed) {
    // The operations come first, the file is the rest.
    const std::string_view ops = input.bytes(1 + 3 * 32);
    operations = fuzz::Input(reinterpret_cast<const std::uint8_t*>(ops.data()), ops.size());
  }
  file = input.rest();
  fuzz::enterScratchDir();
  fuzz::writeFile("TEST.LOG", file);
  if (mixed) {
    mixedOperations(operations, file, bufferSize);
  } else {
    compareWithModel(file, bufferSize);
  }
  return 0;
}
