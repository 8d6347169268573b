// The first record of CONFIG.BBS and CONFIG.RA with any bytes in it, length
// bytes of up to 255 included: only the two fields are taken, never more than
// their maximum, never from outside the record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/bbs_config.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (BbsSystem system : {BbsSystem::QuickBbs, BbsSystem::RemoteAccess}) {
    const BbsConfigLayout& layout = bbsConfigLayout(system);
    // A record of exactly its size on the heap, so that a read past its end
    // is caught. Short inputs are spread over the two fields.
    std::vector<std::uint8_t> record(layout.recordSize);
    if (size >= layout.recordSize) {
      std::memcpy(record.data(), data, layout.recordSize);
    } else {
      std::size_t half = size / 2;
      std::memcpy(record.data() + layout.textPathOffset, data, half);
      std::size_t room = layout.recordSize - layout.systemNameOffset;
      std::memcpy(record.data() + layout.systemNameOffset, data + half, size - half < room ? size - half : room);
    }
    BbsConfigFields fields = decodeBbsConfig(layout, record.data());
    FUZZ_CHECK(fields.textPath.size() <= 66);
    FUZZ_CHECK(fields.systemName.size() <= 60);
    FUZZ_CHECK(fields.textPath.size() == (record[layout.textPathOffset] < 66 ? record[layout.textPathOffset] : 66u));
    FUZZ_CHECK(std::memcmp(fields.textPath.data(), record.data() + layout.textPathOffset + 1, fields.textPath.size()) ==
               0);
    FUZZ_CHECK(std::memcmp(fields.systemName.data(), record.data() + layout.systemNameOffset + 1,
                           fields.systemName.size()) == 0);
  }
  return 0;
}
