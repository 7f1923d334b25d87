// Quality tiers: which one a device gets, and how the render module applies them.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/quality_tier.h"
#include "platform/render/render_module.h"
#include "platform/render/render_world.h"

namespace bl {
namespace {

// Checks how a device profile maps to a tier name, that the tier table is ordered by cost, and
// what a world ends up with after the render module is registered. The first two tests call free
// functions alone. The other two fill in RenderSettings, register the module on a new engine and
// read the outcome back from its RenderWorld, so settings must be complete before registration.
TEST(QualityTier, FitsTheDevice) {
  struct Case {
    const char* name;
    DeviceProfile device;
    const char* tier;
  };
  // An empty profile gets the top tier, so missing facts do not lower it. A software renderer or a
  // slow frame each cost a step: llvmpipe alone is medium, with a 40 frame it is low, and low is
  // the floor.
  const std::vector<Case> cases{
      {"unknown device", {}, "high"},
      {"big GPU", {8192, "Mali-G710", 0}, "high"},
      {"software renderer", {16384, "llvmpipe (LLVM 15.0.6, 256 bits)", 0}, "medium"},
      {"SwiftShader", {16384, "Google SwiftShader", 0}, "medium"},
      {"mid-range phone", {2048, "Adreno (TM) 610", 0}, "medium"},
      {"low-memory phone", {1024, "Adreno (TM) 306", 0}, "low"},
      {"slow start-up frame", {8192, "Mali-G52", 40}, "medium"},
      {"software renderer that measured slow", {16384, "llvmpipe", 40}, "low"},
      {"low memory and slow never goes below low", {512, "softpipe", 90}, "low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseQualityTier(c.device), c.tier);
  }
}

TEST(QualityTier, TiersGetDearerInOrder) {
  const std::vector<std::string>& names = qualityTierNames();
  // The loop relies on this exact order, comparing each tier with the one before it, so a mismatch
  // ends the test here.
  ASSERT_EQ(names, (std::vector<std::string>{"low", "medium", "high"}));
  for (size_t i = 1; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const QualitySettings cheaper = *qualityTier(names[i - 1]), dearer = *qualityTier(names[i]);
    EXPECT_LE(cheaper.antiAliasing, dearer.antiAliasing);
    EXPECT_LE(cheaper.shadowResolution, dearer.shadowResolution);
    EXPECT_LE(cheaper.shadowDistance, dearer.shadowDistance);
    // 0 is the camera's own far plane: the furthest of all.
    EXPECT_TRUE(dearer.drawDistance == 0 ||
                (cheaper.drawDistance > 0 && cheaper.drawDistance <= dearer.drawDistance));
  }
  // An unknown name gives an empty result, which callers must check before dereferencing.
  EXPECT_FALSE(qualityTier("ultra"));
  EXPECT_FALSE(isSoftwareRenderer("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
}

TEST(QualityTier, TheRenderModuleAppliesTheChosenOrNamedTier) {
  struct Case {
    const char* name;
    std::string asked;
    int memoryMb;
    const char* tier;
    int errors;
  };
  // A named tier wins over what memory would suggest: medium holds even with 16384 MB. An unknown
  // name falls back to the automatic choice and logs one error quoting it.
  const std::vector<Case> cases{
      {"chosen from memory", "auto", 1024, "low", 0},
      {"named", "medium", 16384, "medium", 0},
      {"unknown name: chosen instead, and said", "ultra", 16384, "high", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RenderSettings settings;
    settings.qualityTier = c.asked;
    settings.deviceMemoryMb = c.memoryMb;
    // Set by the caller beforehand, this must survive the tier's own values being applied.
    settings.quality.targetFrameRate = 30;
    registerRenderModule(engine, settings);
    RenderWorld& world = *RenderWorld::find(engine);
    EXPECT_EQ(world.qualityTierName(), c.tier);
    EXPECT_EQ(world.quality().shadowResolution, qualityTier(c.tier)->shadowResolution);
    EXPECT_EQ(world.quality().targetFrameRate, 30) << "pacing is not picture quality";
    ASSERT_EQ(engine.log().count(LogLevel::Error), c.errors);
    if (c.errors) {
      EXPECT_NE(engine.log().entries().back().text.find("'ultra'"), std::string::npos);
    }
  }
}

TEST(QualityTier, SettingsGivenOneByOneAreKeptAndATierCanBeSwitchedTo) {
  Engine engine;
  RenderSettings settings;
  // No tier is asked for here, so the individually changed fields are kept and the world reports
  // "custom".
  settings.quality.antiAliasing = 2;
  settings.quality.shadowDistance = 12;
  registerRenderModule(engine, settings);
  RenderWorld& world = *RenderWorld::find(engine);
  EXPECT_EQ(world.qualityTierName(), "custom");
  EXPECT_EQ(world.quality().antiAliasing, 2);
  EXPECT_EQ(world.quality().shadowDistance, 12);

  // Switching to a tier replaces the hand-set values: antiAliasing goes from 2 to 0.
  EXPECT_TRUE(world.setQualityTier("low"));
  EXPECT_EQ(world.qualityTierName(), "low");
  EXPECT_EQ(world.quality().antiAliasing, 0);
  // Names must match exactly, including case and spaces; a refused name leaves the current tier in
  // place.
  EXPECT_FALSE(world.setQualityTier("Low "));
  EXPECT_EQ(world.qualityTierName(), "low");
}

}  // namespace
}  // namespace bl
