/*
 * Checks that the state hash follows the values fed into it and nothing incidental. One test
 * compares single hashers filled through hashOf; the other registers contributors on an engine and
 * checks that the combined hash changes when the state they read changes, and comes back when that
 * state does.
 */
#include "platform/app/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"

namespace {

// Lambdas without captures convert to this function pointer, so each call works on a fresh hasher.
uint64_t hashOf(void (*feed)(bl::StateHasher&)) {
  bl::StateHasher h;
  feed(h);
  return h.value();
}

TEST(StateHash, EqualValuesHashAlikeAndNeighboursDoNot) {
  // Zero's two signs and NaN's many patterns mean the same state; strings keep their boundaries.
  EXPECT_EQ(hashOf([](bl::StateHasher& h) { h.addFloat(0.0f); }),
            hashOf([](bl::StateHasher& h) { h.addFloat(-0.0f); }));
  EXPECT_EQ(hashOf([](bl::StateHasher& h) { h.addFloat(std::nanf("1")); }),
            hashOf([](bl::StateHasher& h) { h.addFloat(-std::numeric_limits<float>::quiet_NaN()); }));
  EXPECT_NE(hashOf([](bl::StateHasher& h) { h.addFloat(1.0f); }),
            hashOf([](bl::StateHasher& h) { h.addFloat(std::nextafter(1.0f, 2.0f)); }));
  // Both sides feed the letters a, b, c in that order, so only the string boundary can tell them
  // apart.
  EXPECT_NE(hashOf([](bl::StateHasher& h) {
              h.addString("ab");
              h.addString("c");
            }),
            hashOf([](bl::StateHasher& h) {
              h.addString("a");
              h.addString("bc");
            }));
  // The FNV-1a 64 reference value of "a".
  EXPECT_EQ(hashOf([](bl::StateHasher& h) { h.addBytes("a", 1); }), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(bl::hashText(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
}

TEST(StateHash, ContributorsGoInTheirOrderAndAReplacedOneCountsOnce) {
  bl::Engine engine;
  EXPECT_EQ(bl::stateHash(engine), bl::StateHasher().value());
  float speed = 3;
  bl::StateHashContributors& list = bl::StateHashContributors::of(engine);
  list.add("speed", [&](bl::Engine&, bl::StateHasher& h) { h.addFloat(speed); });
  list.add("level", [](bl::Engine&, bl::StateHasher& h) { h.addInt(2); });
  const uint64_t first = bl::stateHash(engine);
  speed = 4;
  EXPECT_NE(bl::stateHash(engine), first);
  speed = 3;
  // Adding under a name already in the list replaces that entry in place: the hash matches the
  // first one and "speed" still comes before "level".
  list.add("speed", [&](bl::Engine&, bl::StateHasher& h) { h.addFloat(speed); });
  EXPECT_EQ(bl::stateHash(engine), first);
  const std::vector<bl::StateHashContributors::Part> parts = list.parts(engine);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].name, "speed");
  EXPECT_EQ(parts[1].name, "level");
  EXPECT_NE(parts[0].hash, parts[1].hash);
}

}  // namespace
