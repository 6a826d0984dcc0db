#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

TEST(Log, SinkReceivesFormattedLinesAndRestoresPrevious) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](const std::string& line) { lines.push_back(line); });
  Log("plain");
  Logf("%s has %d items, %.1f full", "box", 3, 0.5);
  // A long line must not be cut at some internal buffer size.
  std::string longWord(5000, 'x');
  Logf("%s!", longWord.c_str());
  LogSink mine = SetLogSink(std::move(previous));

  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "plain");
  EXPECT_EQ(lines[1], "box has 3 items, 0.5 full");
  EXPECT_EQ(lines[2], longWord + "!");
  EXPECT_TRUE(static_cast<bool>(mine));
}

}  // namespace
}  // namespace eng
