// Small components and helpers shared by the core tests. Components reach the
// recording log through their engine, so hooks that run inside addComponent
// (creation, enable) are recorded too.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bl {
inline std::ostream& operator<<(std::ostream& o, Vec3 v) {
  return o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace bl

namespace bl::test {

using Lines = std::vector<std::string>;

// Records hooks as "Object:hook" and, when asked, the systems' moments of the frame.
class HookLog : public EngineSystem {
 public:
  Lines lines;
  bool systemMoments = false;

  void add(std::string line) { lines.push_back(std::move(line)); }
  void onPhysicsStep(float) override { moment("physics"); }
  void onFrameUpdate(float) override { moment("tweens"); }
  void onRender() override { moment("render"); }
  void onEndFrame() override { moment("end"); }

  // The hooks one object recorded, without its name.
  Lines of(const std::string& object) const {
    Lines out;
    std::string prefix = object + ":";
    for (const auto& l : lines) {
      if (l.starts_with(prefix)) out.push_back(l.substr(prefix.size()));
    }
    return out;
  }
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  Lines take() {
    Lines out;
    out.swap(lines);
    return out;
  }

 private:
  void moment(const char* name) {
    if (systemMoments) add(name);
  }
};

// Records every hook. `on[hook]` runs right after the hook is recorded.
class Probe : public Component {
 public:
  std::map<std::string, std::function<void(Probe&)>> on;

  void onCreate() override { hook("create"); }
  void onEnable() override { hook("enable"); }
  void onDisable() override { hook("disable"); }
  void onFirstFrame() override { hook("first"); }
  void everyFrame() override { hook("frame"); }
  void afterEveryFrame() override { hook("after"); }
  void everyPhysicsStep() override { hook("physics"); }
  void onDestroy() override { hook("destroy"); }

  void record(const std::string& what) {
    if (auto* log = engine().system<HookLog>()) log->add(object().name() + ":" + what);
  }
  static void describe(TypeBuilder<Probe>&) {}

 private:
  void hook(const char* name) {
    record(name);
    auto it = on.find(name);
    if (it != on.end() && it->second) {
      auto action = it->second;  // the action may replace itself
      action(*this);
    }
  }
};

// Holds a marker value so component queries can tell instances apart.
class Marker : public Component {
 public:
  int id = 0;
  static void describe(TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};

// One engine with the test types registered and a hook log.
struct World {
  World() : log(engine.addSystem<HookLog>()) {
    engine.log().setPrintLevel(LogLevel::Error);
    engine.types().add<Probe>("Probe");
    engine.types().add<Marker>("Marker");
  }

  void frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) engine.runFrame(seconds);
  }
  Object* make(const std::string& name, Object* parent = nullptr, bool active = true) {
    return engine.createObject(name, parent ? &parent->transform() : nullptr, active);
  }
  Probe* probe(const std::string& name, Object* parent = nullptr, bool active = true) {
    return make(name, parent, active)->addComponent<Probe>();
  }
  // A line in the log of `object` that marks a point in the test's script.
  void mark(const std::string& object, const std::string& what) { log.add(object + ":@" + what); }
  // Every warning and error logged so far, one per line, for failure output.
  std::string logged() {
    std::string out;
    for (const auto& e : engine.log().entries())
      out += std::string(logLevelName(e.level)) + ": " + e.text + "\n";
    return out;
  }
  // The first logged warning or error that contains every one of `parts`, or "".
  std::string loggedWith(const std::vector<std::string>& parts) {
    for (const auto& e : engine.log().entries()) {
      bool all = true;
      for (const auto& p : parts) all = all && e.text.find(p) != std::string::npos;
      if (all) return e.text;
    }
    return "";
  }

  Engine engine;
  HookLog& log;
};

class CoreTest : public ::testing::Test, public World {};

inline Lines without(Lines lines, const std::string& hook) {
  std::erase(lines, hook);
  return lines;
}

inline std::filesystem::path fixtureAssets() {
  return std::filesystem::path(BUSLINE_TEST_DIR) / "platform/core/fixtures/assets";
}

// A folder under the system's temporary folder, removed with its contents at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("busline-core-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace bl::test
