#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

TEST(InformationRequest, OnlyAnExactFirstArgumentCounts) {
  using R = InformationRequest;
  struct Case {
    std::vector<const char*> arguments;
    R expected;
  } cases[] = {
      {{}, R::None},
      {{"--help"}, R::Help},
      {{"--version"}, R::Version},
      {{"--help", "--version"}, R::Help},
      {{"--version", "x"}, R::Version},
      {{"x", "--help"}, R::None},
      {{"--HELP"}, R::None},
      {{"-h"}, R::None},
      {{"/?"}, R::None},
      {{"--help="}, R::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(informationRequest(c.arguments), c.expected)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
  }
}
