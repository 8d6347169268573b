/*
 * Checks the file and record size chosen for two kinds of BBS, and the decoding of both fields
 * from records built in memory.
 */
#include "config/bbs_config.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills the bytes beyond the given lengths as well, so that a decode ignoring a length byte would
// return too many characters.
std::vector<std::uint8_t> record(const BbsConfigLayout& layout, std::uint8_t pathLength, char pathChar,
                                 std::uint8_t nameLength, char nameChar) {
  std::vector<std::uint8_t> bytes(layout.recordSize, 0);
  bytes[layout.textPathOffset] = pathLength;
  // Stops short of the name's length byte, which comes after the path.
  for (int i = 1; i <= 255 && layout.textPathOffset + i < layout.systemNameOffset; ++i) {
    bytes[layout.textPathOffset + i] = static_cast<std::uint8_t>(pathChar);
  }
  bytes[layout.systemNameOffset] = nameLength;
  for (int i = 1; i <= 255; ++i) bytes[layout.systemNameOffset + i] = static_cast<std::uint8_t>(nameChar);
  return bytes;
}

TEST(BbsConfig, TheKindChoosesTheFile) {
  EXPECT_STREQ(bbsConfigLayout(BbsSystem::RemoteAccess).fileName, "CONFIG.RA");
  EXPECT_EQ(bbsConfigLayout(BbsSystem::RemoteAccess).recordSize, 3186u);
  EXPECT_STREQ(bbsConfigLayout(BbsSystem::QuickBbs).fileName, "CONFIG.BBS");
  EXPECT_EQ(bbsConfigLayout(BbsSystem::QuickBbs).recordSize, 9711u);
}

TEST(BbsConfig, FieldsAtTheirOffsetsCutToTheirLengths) {
  // Lengths above the limits of 66 and 60 are cut to them, and a length of 0 gives an empty text.
  struct Case {
    BbsSystem system;
    std::uint8_t pathLength, nameLength;
    std::size_t wantPath, wantName;
  } cases[] = {
      {BbsSystem::QuickBbs, 12, 21, 12, 21},     {BbsSystem::QuickBbs, 66, 60, 66, 60},
      {BbsSystem::QuickBbs, 200, 255, 66, 60},   {BbsSystem::RemoteAccess, 0, 0, 0, 0},
      {BbsSystem::RemoteAccess, 79, 80, 66, 60}, {BbsSystem::RemoteAccess, 255, 61, 66, 60},
  };
  for (const Case& c : cases) {
    const BbsConfigLayout& layout = bbsConfigLayout(c.system);
    auto bytes = record(layout, c.pathLength, 'p', c.nameLength, 'n');
    BbsConfigFields fields = decodeBbsConfig(layout, bytes.data());
    // Different letters for path and name show up a field read from the other's place.
    EXPECT_EQ(fields.textPath, std::string(c.wantPath, 'p'));
    EXPECT_EQ(fields.systemName, std::string(c.wantName, 'n'));
  }
}

}  // namespace
