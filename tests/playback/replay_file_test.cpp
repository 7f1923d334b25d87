/*
 * Checks that a replay comes back from its encoding bit for bit, that damaged bytes are refused
 * with a message naming the damage, that files are tied to a game version, and which run replaces
 * the kept best. sampleReplay() supplies one filled recording that the other tests encode, cut,
 * flip or alter. The byte tests rely on the layout: 8 leading bytes, a 4-byte format number, a
 * 4-byte header size, a JSON header, then steps, poses, frame times and an 8-byte checksum. A
 * change to that layout or to the sample's list sizes has to be carried into their offsets.
 */
#include "playback/replay_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/app/state_hash.h"
#include "playback/replay_recorder.h"

namespace busline {
namespace {

// The values are picked to be hard to carry: the largest 32-bit seed, a 64-bit state too large for
// a signed integer or an exact double, a negative zero, and fractions with no exact binary form.
Replay sampleReplay() {
  Replay r;
  r.gameVersion = "0.1.0";
  r.scene = "Level";
  r.seed = 4294967295ul;
  r.randomState = 0xfedcba9876543210ull;
  r.fixedDt = 1.0 / 60;
  r.frames = 90;
  r.clock = {12.5, 12.48, 12.5, 0.0033333333333333, 0.016666668f, 1};
  r.loadedInFrame = true;
  // Sixty equal times and then thirty of another value make 90, matching `frames`, and are stored
  // as two runs. The offsets in the broken-bytes test count on exactly two.
  r.frameTimes.assign(60, 1.0 / 60);
  r.frameTimes.insert(r.frameTimes.end(), 30, 0.0213);
  r.flags = {{"levelNum", 3}, {"easyModeSelected", false}, {"levelObj", "Take the bus to Town"}};
  r.savedKeys = {{"Coins", 1200}, {"Unlocked Levels", 3}};
  r.runOverrides = {{"Car", 1}};
  r.completed = true;
  r.levelSeconds = 71.25f;
  r.endStateHash = "0123456789abcdef";
  r.events = {{ReplayEvent::Kind::Click, 24, 20, "Canvas/ObjectiveDialog/Dialog/OK", true},
              {ReplayEvent::Kind::StartTimer, 30, 25, ""}};
  r.steps = {{1, -0.0f, false, false}, {-1, 1, true, true}, {0.3333333f, -0.7f, false, true}};
  r.poses = {{{1004.5f, 2.25f, -31.125f}, {0, 0.7071068f, 0, 0.7071068f}}};
  return r;
}

// The bytes with their header replaced by `header` and the checksum made right again, as a
// careless editor would leave them.
std::string withHeader(const std::string& header) {
  const std::string good = encodeReplay(sampleReplay());
  // The size is stored with its lowest byte first. Each char is made unsigned before shifting,
  // since a negative char would spread its sign bit over the higher bytes.
  const uint32_t oldSize = static_cast<unsigned char>(good[12]) | static_cast<unsigned char>(good[13]) << 8 |
                           static_cast<unsigned char>(good[14]) << 16 |
                           static_cast<unsigned char>(good[15]) << 24;
  std::string out = good.substr(0, 12);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((header.size() >> (8 * i)) & 0xff));
  out += header;
  // Keeps what lies between the old header and the 8-byte checksum. The checksum is then computed
  // over everything before it; with a stale one, decoding would stop there and never reach the
  // header fault under test.
  out += good.substr(16 + oldSize, good.size() - 16 - oldSize - 8);
  bl::StateHasher h;
  h.addBytes(out.data(), out.size());
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((h.value() >> (8 * i)) & 0xff));
  return out;
}

// Returns the sample's header as JSON text with one field replaced, ready for withHeader(). It
// reads only the two low size bytes, which is enough while the header is under 65,536 bytes.
std::string headerWith(const char* field, const nlohmann::json& value) {
  const std::string good = encodeReplay(sampleReplay());
  const size_t size = static_cast<unsigned char>(good[12]) | static_cast<unsigned char>(good[13]) << 8;
  nlohmann::json header = nlohmann::json::parse(good.substr(16, size));
  header[field] = value;
  return header.dump();
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
  const Replay written = sampleReplay();
  Replay read;
  std::string error;
  ASSERT_TRUE(decodeReplay(encodeReplay(written), read, error)) << error;
  EXPECT_EQ(read.gameVersion, written.gameVersion);
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.randomState, written.randomState);
  EXPECT_EQ(read.fixedDt, written.fixedDt);
  EXPECT_EQ(read.frames, written.frames);
  EXPECT_EQ(read.loadedInFrame, written.loadedInFrame);
  EXPECT_EQ(read.flags, written.flags);
  EXPECT_EQ(read.savedKeys, written.savedKeys);
  EXPECT_EQ(read.runOverrides, written.runOverrides);
  EXPECT_EQ(read.levelSeconds, written.levelSeconds);
  EXPECT_EQ(read.endStateHash, written.endStateHash);
  EXPECT_EQ(read.events, written.events);
  // Bit for bit, or a replay drifts: the sign of a zero steer included.
  ASSERT_EQ(read.steps, written.steps);
  // Negative zero compares equal to zero, so an ordinary float comparison would not notice a lost
  // sign.
  EXPECT_TRUE(std::signbit(read.steps[0].steerValue));
  EXPECT_EQ(read.poses, written.poses);
  EXPECT_EQ(read.frameTimes, written.frameTimes);
  EXPECT_EQ(read.clock.physicsAccumulator, written.clock.physicsAccumulator);
  EXPECT_EQ(read.clock.fixedTime, written.clock.fixedTime);
  EXPECT_EQ(read.clock.smoothDeltaTime, written.clock.smoothDeltaTime);
}

TEST(ReplayFile, RefusesBrokenBytesSayingWhatIsWrong) {
  const std::string good = encodeReplay(sampleReplay());
  // The offsets are counted back from the end: the checksum, two 12-byte frame time runs, a 4-byte
  // field and one 28-byte pose, then another 4-byte field and three 9-byte steps.
  const size_t framesStart = good.size() - 8 - 2 * 12;
  const size_t posesStart = framesStart - 4 - 28;
  const size_t stepsStart = posesStart - 4 - 3 * 9;
  // Flips one bit and leaves the checksum alone, so the checksum is what has to catch it.
  auto flipped = [&](size_t at) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x10);
    return bad;
  };
  // These copies are encoded normally and so carry a matching checksum; only the decoder's checks
  // on the values can refuse them.
  Replay outOfRange = sampleReplay();
  outOfRange.steps[1].motorInput = 2;
  Replay notANumber = sampleReplay();
  notANumber.steps[2].steerValue = std::nanf("");
  Replay framesLost = sampleReplay();
  framesLost.frameTimes.resize(80);
  Replay badFrameTime = sampleReplay();
  // Changing frame 70 splits the second run: 60 times of 1/60 are run 0, ten of 0.0213 are run 1,
  // and the negative one is run 2, the number the message must give.
  badFrameTime.frameTimes[70] = -0.01;
  Replay lostPose = sampleReplay();
  lostPose.poses[0].position.y = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // The later format keeps its old checksum yet must be reported as "format 2", so the format is
  // judged before the checksum. The saved coin value is 2^32 + 2, which would turn into 2 if it
  // were cut to 32 bits.
  const Case cases[] = {
      {"empty", "", "not a replay"},
      {"another kind of file", "{\"t\": 0, \"do\": \"quit\"}\n", "not a replay"},
      {"cut in the magic's wake", good.substr(0, 10), "cut short"},
      {"cut in the header", good.substr(0, 40), "cut short"},
      {"cut in the steps", good.substr(0, stepsStart + 5), "cut short"},
      {"cut in the poses", good.substr(0, posesStart + 10), "cut short"},
      {"cut in the frame times", good.substr(0, framesStart + 3), "cut short"},
      {"cut in the checksum", good.substr(0, good.size() - 1), "cut short"},
      {"bytes after the end", good + "x", "bytes after its end"},
      {"a flipped header byte", flipped(30), "checksum does not match"},
      {"a flipped step byte", flipped(stepsStart + 2), "checksum does not match"},
      {"a flipped checksum byte", flipped(good.size() - 3), "checksum does not match"},
      {"a later format", good.substr(0, 8) + std::string("\x02\0\0\0", 4) + good.substr(12), "format 2"},
      {"a step out of range", encodeReplay(outOfRange), "step 1 holds a value out of range"},
      {"a step that is not a number", encodeReplay(notANumber), "step 2 holds a value out of range"},
      {"a pose that is not a number", encodeReplay(lostPose), "pose 0 is not a number"},
      {"frame times missing", encodeReplay(framesLost), "80 frame times for its 90 frames"},
      {"a frame time below zero", encodeReplay(badFrameTime), "frame times (run 2)"},
      {"a clock running backwards", withHeader(headerWith("clock", {{"time", -1}})), "\"clock.time\""},
      {"a header that is not JSON", withHeader("{\"scene\": "), "header is not valid JSON"},
      {"negative frames", withHeader(headerWith("frames", -5)), "\"frames\""},
      {"a load moment that is not true or false", withHeader(headerWith("loadedInFrame", 1)),
       "\"loadedInFrame\""},
      {"a saved value that does not fit", withHeader(headerWith("savedKeys", {{"Coins", 4294967298ll}})),
       "\"savedKeys.Coins\""},
      {"an unknown event",
       withHeader(headerWith("events", {{{"do", "teleport"}, {"frame", 1}, {"step", 1}}})),
       "\"events[0].do\""},
      {"a click without a button",
       withHeader(headerWith("events", {{{"do", "click"}, {"frame", 1}, {"step", 1}}})),
       "\"events[0].path\""},
  };
  for (const Case& c : cases) {
    Replay read;
    std::string error;
    EXPECT_FALSE(decodeReplay(c.bytes, read, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayFile, FilesAreWrittenWholeAndOtherVersionsRefusedByName) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "busline-replay-file-test" / "replays";
  // Clears what an earlier run may have left, which also means writeReplayFile has to create both
  // folder levels itself.
  std::filesystem::remove_all(folder.parent_path());
  const std::filesystem::path file = folder / "level01-easy-last.replay";
  std::string error;
  ASSERT_TRUE(writeReplayFile(file, sampleReplay(), error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  Replay read;
  EXPECT_TRUE(readReplayFile(file, "0.1.0", read, error)) << error;
  EXPECT_FALSE(readReplayFile(file, "0.2.0", read, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("recorded by version 0.1.0"), std::string::npos) << error;

  // Removes half of the 8-byte checksum, so the recording itself is whole but the file still
  // counts as cut short.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 4);
  EXPECT_FALSE(readReplayFile(file, "0.1.0", read, error));
  EXPECT_NE(error.find(file.string() + " is refused: it is cut short"), std::string::npos) << error;
  EXPECT_FALSE(readReplayFile(folder / "none.replay", "0.1.0", read, error));
  EXPECT_NE(error.find("none.replay is not a readable file"), std::string::npos) << error;
  std::filesystem::remove_all(folder.parent_path());
}

// Against a kept 300 seconds, 290 wins and an equal 300 does not. An unfinished run never wins,
// even at 10 seconds or with nothing kept.
TEST(ReplayFile, OnlyAFasterCompletedRunBecomesTheBest) {
  auto run = [](bool completed, float seconds) {
    Replay r;
    r.completed = completed;
    r.levelSeconds = seconds;
    return r;
  };
  const Replay kept = run(true, 300);
  // Its 0 seconds would beat any time if only times were compared, so a completed run of 500 must
  // win because this one was not completed.
  const Replay keptUnfinished = run(false, 0);
  struct Case {
    Replay run;
    const Replay* kept;
    bool best;
  };
  const Case cases[] = {
      {run(true, 290), &kept, true},           {run(true, 300), &kept, false},
      {run(true, 310), &kept, false},          {run(false, 10), &kept, false},
      {run(true, 500), nullptr, true},         {run(false, 0), nullptr, false},
      {run(true, 500), &keptUnfinished, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(beatsKeptBest(c.run, c.kept), c.best) << c.run.completed << " " << c.run.levelSeconds;
  }
}

}  // namespace
}  // namespace busline
