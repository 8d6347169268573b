#include "collect/gzip_input.h"

#include <zlib.h>

#include "platform/dos_error.h"
#include "platform/exit_code.h"

namespace {
// Compressed bytes read at a time. The rest of the memory is zlib's: its
// window of 32 KB and a few KB of state.
constexpr std::size_t kInputSize = 32768;
// gzip's header and trailer around the deflate data, and no other format.
constexpr int kGzipOnly = 16 + MAX_WBITS;
constexpr int kSeekError = 25;
constexpr int kNotEnoughMemory = 8;
}  // namespace

struct GzipInput::Stream {
  z_stream z{};
};

GzipInput::GzipInput() = default;

GzipInput::~GzipInput() { (void)close(); }

int GzipInput::fail(int code, int errorClass) {
  failed_ = platform::recordDosError({code, errorClass});
  return failed_;
}

int GzipInput::open(std::string_view name) {
  (void)close();
  if (int code = file_.open(name)) return code;
  if (!input_) input_ = std::make_unique<unsigned char[]>(kInputSize);
  stream_ = std::make_unique<Stream>();
  if (inflateInit2(&stream_->z, kGzipOnly) != Z_OK) {
    stream_.reset();
    (void)file_.close();
    return fail(kNotEnoughMemory, platform::dos_class::kOutOfResource);
  }
  return 0;
}

int GzipInput::fill() {
  std::size_t got = 0;
  if (int code = file_.read(input_.get(), kInputSize, got)) {
    failed_ = code;
    return code;
  }
  stream_->z.next_in = input_.get();
  stream_->z.avail_in = static_cast<uInt>(got);
  inputEnded_ = got == 0;
  return 0;
}

int GzipInput::read(void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (!stream_) return platform::exit_code::kFileNotOpen;
  if (failed_ != 0) return failed_;
  z_stream& z = stream_->z;
  z.next_out = static_cast<Bytef*>(buffer);
  // The line reader's reads are far below what zlib counts in one go.
  z.avail_out = static_cast<uInt>(size);
  while (z.avail_out != 0) {
    if (z.avail_in == 0 && !inputEnded_) {
      if (int code = fill()) return code;
    }
    if (memberEnded_) {
      // After a complete member the file may end, or hold another member.
      if (z.avail_in == 0) break;
      if (inflateReset(&z) != Z_OK) return fail(platform::exit_code::kReadFault, platform::dos_class::kInternal);
      memberEnded_ = false;
    }
    if (z.avail_in == 0) {
      // The file ends inside a member: cut short.
      return fail(platform::exit_code::kReadFault, platform::dos_class::kBadFormat);
    }
    const int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      memberEnded_ = true;
    } else if (result == Z_MEM_ERROR) {
      return fail(kNotEnoughMemory, platform::dos_class::kOutOfResource);
    } else if (result != Z_OK) {
      // Not gzip, damaged, or a dictionary gzip never uses.
      return fail(platform::exit_code::kReadFault, platform::dos_class::kBadFormat);
    }
  }
  got = size - z.avail_out;
  return 0;
}

int GzipInput::seek(std::uint64_t position) {
  (void)position;
  if (!stream_) return platform::exit_code::kFileNotOpen;
  return platform::recordDosError({kSeekError, platform::dos_class::kApplicationError});
}

int GzipInput::close() {
  if (!stream_) return platform::exit_code::kFileNotOpen;
  inflateEnd(&stream_->z);
  stream_.reset();
  memberEnded_ = false;
  inputEnded_ = false;
  failed_ = 0;
  return file_.close();
}
