/*
 * Checks the kind tables from both sides: which kind a control file value leads to, and what the
 * row of a kind holds.
 */
#include "config/system_kinds.h"

#include <gtest/gtest.h>

// Q and x are the letter of no row, so both end at QuickBBS.
TEST(SystemKinds, BbsSystemByTheFirstCharacterOfItsValue) {
  const struct {
    char valueChar;
    BbsSystem system;
  } cases[] = {
      {'O', BbsSystem::Opus},         {'o', BbsSystem::Opus},     {'R', BbsSystem::RemoteAccess},
      {'r', BbsSystem::RemoteAccess}, {'Q', BbsSystem::QuickBbs}, {'x', BbsSystem::QuickBbs},
  };
  for (const auto& c : cases) EXPECT_EQ(bbsSystemOf(c.valueChar), c.system) << c.valueChar;
}

// "binkdx" is not the whole word, so its b decides for Binkley. Blanks at the end are dropped
// before the comparison but a tab is not, which makes "binkd" with a tab Binkley as well.
TEST(SystemKinds, MailerSystemByItsWholeValueElseItsFirstCharacter) {
  const struct {
    const char* value;
    MailerSystem system;
  } cases[] = {
      {"FrontDoor", MailerSystem::FrontDoor}, {"x", MailerSystem::FrontDoor},      {"Binkley", MailerSystem::Binkley},
      {"b", MailerSystem::Binkley},           {"D'Bridge", MailerSystem::DBridge}, {"binkd", MailerSystem::Binkd},
      {"BINKD   ", MailerSystem::Binkd},      {"binkdx", MailerSystem::Binkley},   {"binkd\t", MailerSystem::Binkley},
  };
  for (const auto& c : cases) EXPECT_EQ(mailerSystemOf(c.value[0], c.value), c.system) << c.value;
}

TEST(SystemKinds, EachRowItsNameConfigurationAndChartExtensions) {
  EXPECT_EQ(bbsKind(BbsSystem::QuickBbs).name, "QuickBBS");
  // fileName is a C string: STREQ compares its characters, where EQ would compare addresses.
  EXPECT_STREQ(bbsKind(BbsSystem::RemoteAccess).config.fileName, "CONFIG.RA");
  EXPECT_EQ(bbsKind(BbsSystem::Opus).config.fileName, nullptr);
  EXPECT_EQ(bbsKind(BbsSystem::Opus).chartExtensions[1], "GBS");
  EXPECT_EQ(bbsKind(BbsSystem::RemoteAccess).chartExtensions[0], "ASC");
  EXPECT_EQ(mailerKind(MailerSystem::DBridge).name, "D'Bridge");
  EXPECT_EQ(mailerKind(MailerSystem::Binkd).name, "binkd");
  EXPECT_TRUE(mailerKind(MailerSystem::Binkley).binkTexts);
  // Binkd shares its first letter with Binkley but not the session texts.
  EXPECT_FALSE(mailerKind(MailerSystem::Binkd).binkTexts);
}
