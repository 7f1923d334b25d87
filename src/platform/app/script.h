#pragma once
// Timed input for headless runs: JSON lines, each {"t": seconds, "do": action, ...}.
//   {"t": 1, "do": "key", "key": "up", "state": "down"}           state: down | up
//   {"t": 1, "do": "pointer", "phase": "down", "x": 100, "y": 200, "id": 0}   phase: down | drag | up
//   {"t": 1, "do": "click", "path": "Canvas/Pause/OK"}
//   {"t": 1, "do": "activate", "path": "Canvas/Dialog", "active": true}  switches an object on or off
//   {"t": 1, "do": "message", "path": "Bus", "method": "SetSteer", "arg": 0.5}
//   {"t": 1, "do": "sample", "path": "Bus", "component": "CarControl", "field": "Speed"}
//   {"t": 9, "do": "quit"}
// The argument of a message is a bool, a number (whole numbers are ints), a
// string, [x, y, z], or "@path" for an object. Times are seconds of the run's
// unscaled clock (headless: frames times the frame time), so a paused or slowed
// game does not push the script back; an action runs before the first frame
// that starts at or after its time. Samples: see sample_reader.h.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bl {

class Engine;
class Object;

struct ScriptAction {
  double time = 0;  // s of unscaled run time
  std::string kind;
  nlohmann::json data;
  int line = 0;
};

class Script {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024 * 1024;

  // Reads the file; false with `error` naming the file and line when it is broken.
  bool load(const std::string& file, std::string& error);
  bool parse(const std::string& text, const std::string& file, std::string& error);

  struct Hooks {
    std::function<void(const std::string& key, bool down)> key;
    std::function<void(int id, const std::string& phase, float x, float y)> pointer;
    std::function<bool(Object& target)> click;  // false when the object cannot be clicked
  };
  // Runs every action due by `now` (s of unscaled run time). Returns false once "quit" ran.
  bool runDue(double now, Engine& engine, const Hooks& hooks);
  const nlohmann::json& samples() const { return samples_; }
  bool finished() const { return next_ >= actions_.size(); }

 private:
  void run(const ScriptAction& action, double now, Engine& engine, const Hooks& hooks);
  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  nlohmann::json samples_ = nlohmann::json::array();
  std::string file_;
};

// True once the run's clock `now` (s) has reached `time`: a relative slack, since frame starts
// are sums of the frame time and come a little off the exact times.
inline bool timeReached(double now, double time) {
  return time <= now + 1e-9 * (now > 1 ? now : 1.0);
}

// An object by path from a root ("Canvas/Pause/OK"), active or not.
Object* findObjectByPath(Engine& engine, const std::string& path);

}  // namespace bl
