/*
 * Feeds argument lists to parseCommandLine and checks what comes back: filled-in options when the
 * list is good, or an error text when it is not. One test passes a long valid list and reads the
 * typed values, and one checks that an option can set a second value along with its own. The last
 * runs a table of bad lists, covering single values first and then combinations that contradict
 * each other. No engine is started; the parser's result is all that is looked at.
 */
#include "platform/app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
  auto r = bl::parseCommandLine({"--headless",
                                 "--render",
                                 "--screenshot",
                                 "shot.png@2.5",
                                 "--scene",
                                 "Level",
                                 "--level",
                                 "3",
                                 "--mode=pro",
                                 "--bus",
                                 "2",
                                 "--frames",
                                 "120",
                                 "--fixed-dt",
                                 "0.01",
                                 "--seed",
                                 "7",
                                 "--script",
                                 "s.jsonl",
                                 "--autopilot",
                                 "--data-dir",
                                 "/tmp/x",
                                 "--device-memory-mb",
                                 "2000",
                                 "--report",
                                 "-"});
  // Asserted first, since the options mean nothing once parsing has failed.
  ASSERT_EQ(r.error, "");
  const bl::CommandLine& o = r.options;
  EXPECT_TRUE(o.headless && o.render && o.autopilot);
  ASSERT_EQ(o.screenshots.size(), 1u);
  EXPECT_EQ(o.screenshots[0].file, "shot.png");
  EXPECT_DOUBLE_EQ(o.screenshots[0].time, 2.5);
  EXPECT_EQ(o.scene, "Level");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.mode, "pro");
  EXPECT_EQ(o.bus, 2);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.01);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.deviceMemoryMb, 2000);
  EXPECT_EQ(o.report, "-");
}

// The number after --monkey is stored twice, as the monkey's own setting and as the run's seconds.
// That is why giving --seconds as well is refused in the table below.
TEST(CommandLine, MonkeySetsTheRunsLength) {
  auto r = bl::parseCommandLine({"--headless", "--monkey", "90", "--monkey-log", "m.jsonl", "--seed", "4"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.monkey, 90.0);
  EXPECT_EQ(r.options.seconds, 90.0);
  EXPECT_EQ(r.options.monkeyLog, "m.jsonl");
}

TEST(CommandLine, NamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message is given, so the parser may put more text around it.
    std::string error;
  };
  // Numbers must be used up whole and lie in range: "3x", a level of 0 and "nan" are all bad
  // values. The --replay rows include --headless where the other option might otherwise be refused
  // for a different reason. With --seed=3 the message names just the option, without its value.
  const std::vector<Case> cases = {
      {{"--nope"}, "unknown option '--nope'"},
      {{"--level"}, "option --level needs a value"},
      {{"--level", "0"}, "bad value '0' for --level"},
      {{"--level", "3x"}, "bad value '3x' for --level"},
      {{"--fixed-dt", "0"}, "bad value '0' for --fixed-dt"},
      {{"--seconds", "-1"}, "bad value '-1' for --seconds"},
      {{"--seconds", "nan"}, "bad value 'nan' for --seconds"},
      {{"--screenshot", "shot.png"}, "bad value 'shot.png' for --screenshot"},
      {{"--scene", "../etc/passwd"}, "bad value '../etc/passwd' for --scene"},
      {{"--headless=yes"}, "option --headless takes no value"},
      {{"--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
      {{"--render"}, "--render goes with --headless"},
      {{"--headless", "--screenshot", "a.png@1"}, "--screenshot in a headless run needs --render"},
      {{"--headless", "--bench", "city", "--report", "r.json"},
       "--bench prints its figures and writes no report"},
      {{"--headless", "--bench", "city", "--script", "s.jsonl"}, "--bench runs its own input"},
      {{"--replay", "r.replay", "--level", "2"}, "--level cannot take effect with --replay"},
      {{"--replay", "r.replay", "--seed=3"}, "--seed cannot take effect with --replay"},
      {{"--headless", "--replay", "r.replay", "--seconds", "5"},
       "--seconds cannot take effect with --replay"},
      {{"--headless", "--replay", "r.replay", "--autopilot"}, "--autopilot cannot take effect with --replay"},
      {{"--replay", ""}, "empty --replay"},
      {{"--headless", "--replay", "r.replay", "--monkey", "5"}, "--monkey cannot take effect with --replay"},
      {{"--monkey", "0"}, "bad value '0' for --monkey"},
      {{"--monkey", "10", "--seconds", "5"}, "--monkey S sets the run's length"},
      {{"--monkey", "10", "--script", "s.jsonl"}, "--monkey makes its own input"},
      {{"--monkey-log", "m.jsonl"}, "--monkey-log goes with --monkey"},
  };
  for (const Case& c : cases) {
    auto r = bl::parseCommandLine(c.args);
    // A list accepted by mistake leaves no message containing the expected part, so it fails here
    // too.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
  }
}

}  // namespace
