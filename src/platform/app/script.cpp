/*
 * Turns JSON lines into a list of actions sorted by time and plays them against the engine.
 * Loading reads the file and passes its text to parsing, which checks each line's shape and
 * refuses the script at the first bad one. After that, runDue is called with a rising clock and
 * moves a cursor along the list, sending each due action to a hook, to an object found by path, or
 * to the sample list. Since shapes are checked up front, the dispatch reads required keys without
 * testing them again. Paths and message arguments depend on the live scene, so they are resolved
 * when the action runs, and failures are logged.
 */
#include "platform/app/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/app/sample_reader.h"
#include "platform/core/engine.h"

namespace bl {

using Json = nlohmann::json;

namespace {

// This table says which keys are allowed, not which are required: "id" and "arg" may be left out.
// A new action needs an entry here, its checks in checkAction and a branch in run.
const std::map<std::string, std::set<std::string>>& actionKeys() {
  static const std::map<std::string, std::set<std::string>> keys = {
      {"key", {"key", "state"}},
      {"pointer", {"phase", "x", "y", "id"}},
      {"click", {"path"}},
      {"message", {"path", "method", "arg"}},
      {"sample", {"path", "component", "field"}},
      {"activate", {"path", "active"}},
      {"quit", {}},
  };
  return keys;
}

// Returns the problem, or an empty string when the line is well formed. The caller must already
// have checked that "do" is a string.
std::string checkAction(const Json& j) {
  const std::string kind = j["do"].get<std::string>();
  auto it = actionKeys().find(kind);
  if (it == actionKeys().end()) return "unknown action '" + kind + "'";
  for (const auto& [key, value] : j.items()) {
    // A misspelt key is refused rather than ignored, so "feild" in a sample is reported with its
    // line. "t" and "do" belong to every action and are therefore not in the table.
    if (key != "t" && key != "do" && !it->second.count(key)) return "unknown key '" + key + "' for " + kind;
  }
  // contains has to come first: operator[] on a const Json is undefined for a missing key.
  auto needString = [&](const char* key) { return j.contains(key) && j[key].is_string(); };
  if (kind == "key") {
    if (!needString("key")) return "a key action needs \"key\"";
    if (!needString("state") || (j["state"] != "down" && j["state"] != "up"))
      return "\"state\" is down or up";
  } else if (kind == "pointer") {
    if (!needString("phase") || (j["phase"] != "down" && j["phase"] != "drag" && j["phase"] != "up")) {
      return "\"phase\" is down, drag or up";
    }
    if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
      return "a pointer needs x and y";
    if (j.contains("id") && !j["id"].is_number_integer()) return "\"id\" is a whole number";
  } else if (kind == "click") {
    if (!needString("path")) return "a click needs \"path\"";
  } else if (kind == "activate") {
    if (!needString("path") || !j.contains("active") || !j["active"].is_boolean()) {
      return "an activate needs \"path\" and \"active\" (true or false)";
    }
  } else if (kind == "message") {
    if (!needString("path") || !needString("method")) return "a message needs \"path\" and \"method\"";
  } else if (kind == "sample") {
    if (!needString("path") || !needString("component") || !needString("field")) {
      return "a sample needs \"path\", \"component\" and \"field\"";
    }
  }
  return "";
}

// The order of the tests matters. is_number is also true for whole numbers, so the integer test
// comes before it: 2 is sent as an int, 2.0 as a float. Likewise the "@" test comes before the
// plain string, so text starting with "@" is always taken as an object path.
bool toMessageArg(const Json& j, Engine& engine, MessageArg& out, std::string& error) {
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer())
    out = j.get<int>();
  else if (j.is_number())
    out = j.get<float>();
  else if (j.is_string() && j.get<std::string>().starts_with("@")) {
    Object* o = findObjectByPath(engine, j.get<std::string>().substr(1));
    if (!o) {
      error = "no object at " + j.get<std::string>();
      return false;
    }
    out = Ref<Object>(o);
  } else if (j.is_string())
    out = j.get<std::string>();
  else if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    out = Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  } else {
    error = "a message argument is a bool, number, string, [x, y, z] or \"@path\"; got " + j.dump();
    return false;
  }
  return true;
}

}  // namespace

// Matches the first segment against the roots and leaves the rest to Transform::find:
// "Canvas/Pause/OK" looks for a root "Canvas", then for "Pause/OK" below it. When several roots
// share the name, one without the rest of the path is passed over and the next is tried. Without a
// slash, the first root of that name is returned. Null means nothing matched.
Object* findObjectByPath(Engine& engine, const std::string& path) {
  std::string_view p = path;
  if (p.starts_with("/")) p.remove_prefix(1);
  size_t slash = p.find('/');
  std::string_view first = p.substr(0, slash);
  for (Object* root : engine.roots()) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().find(p.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

bool Script::load(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  // The error_code overloads report file system trouble through `error` instead of throwing.
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "the script " + file + " does not exist";
    return false;
  }
  // A device or a folder would read as endless input or as nothing at all.
  if (!fs::is_regular_file(status)) {
    error = "the script " + file + " is not a regular file";
    return false;
  }
  // The limit is inclusive: a file of exactly 16777216 bytes is accepted. It is checked before
  // reading because the whole text is held in memory.
  if (auto size = fs::file_size(file, ec); ec || size > kMaxFileBytes) {
    error = "the script " + file + " is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the script " + file;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file, error);
}

// Starts the list and the cursor afresh but keeps the samples already taken.
bool Script::parse(const std::string& text, const std::string& file, std::string& error) {
  file_ = file;
  actions_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted too, so the number in a message matches the one in an
    // editor.
    ++number;
    std::string_view trimmed = line;
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast. Trimming also empties a line holding only a carriage return, which is then
    // skipped.
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
      trimmed.remove_prefix(1);
    if (trimmed.empty() || trimmed.starts_with("//") || trimmed.starts_with("#")) continue;
    std::string where = file + ":" + std::to_string(number) + ": ";
    Json j;
    try {
      j = Json::parse(trimmed);
    } catch (const Json::exception& e) {
      error = where + "not valid JSON: " + e.what();
      return false;
    }
    if (!j.is_object() || !j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) {
      error = where + "each line is an object with a time \"t\" of 0 or more (seconds)";
      return false;
    }
    if (!j.contains("do") || !j["do"].is_string()) {
      error = where + "each line names its action in \"do\"";
      return false;
    }
    if (std::string problem = checkAction(j); !problem.empty()) {
      error = where + problem;
      return false;
    }
    actions_.push_back({j["t"].get<double>(), j["do"].get<std::string>(), j, number});
  }
  // Lines may stand in any order in the file, while runDue relies on rising times. The sort is
  // stable so that a key's down and up at the same time run in the order written.
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
  return true;
}

// A long frame can make several actions due at once, so this loops: with actions at 1.0, 1.1 and
// 2.0 and a clock of 1.5, the first two run now.
bool Script::runDue(double now, Engine& engine, const Hooks& hooks) {
  while (next_ < actions_.size() && timeReached(now, actions_[next_].time)) {
    // The cursor moves on before the action runs, so no action runs twice. Actions sorted after a
    // "quit" are left undone by this call.
    const ScriptAction& action = actions_[next_++];
    if (action.kind == "quit") return false;
    run(action, now, engine, hooks);
  }
  return true;
}

void Script::run(const ScriptAction& action, double now, Engine& engine, const Hooks& hooks) {
  const Json& j = action.data;
  std::string where = file_ + ":" + std::to_string(action.line) + ": ";
  Log& log = engine.log();
  if (action.kind == "key") {
    // Hooks may be unset, as when the engine has no Input system; the action then passes without
    // an error.
    if (hooks.key) hooks.key(j["key"].get<std::string>(), j["state"] == "down");
    return;
  }
  if (action.kind == "pointer") {
    if (hooks.pointer) {
      hooks.pointer(j.value("id", 0), j["phase"].get<std::string>(), j["x"].get<float>(),
                    j["y"].get<float>());
    }
    return;
  }
  // The kinds that get this far all have a "path" that was checked as a string during parsing;
  // "quit" is handled in runDue.
  Object* target = findObjectByPath(engine, j["path"].get<std::string>());
  if (!target) {
    log.error(where + "no object at path '" + j["path"].get<std::string>() + "'");
    return;
  }
  if (action.kind == "activate") {
    target->setActive(j["active"].get<bool>());
    return;
  }
  if (action.kind == "click") {
    if (!hooks.click || !hooks.click(*target))
      log.error(where + "'" + target->path() + "' cannot be clicked");
  } else if (action.kind == "message") {
    MessageArg arg;
    std::string error;
    // A message without "arg" is treated like one with null and carries the empty std::monostate
    // value.
    if (!toMessageArg(j.contains("arg") ? j["arg"] : Json(), engine, arg, error)) {
      log.error(where + error);
      return;
    }
    target->sendMessage(j["method"].get<std::string>(), arg, true);
  } else if (action.kind == "sample") {
    std::string type = j["component"].get<std::string>();
    std::string fieldName = j["field"].get<std::string>();
    std::string error;
    Json value = readSample(*target, type, fieldName, error);
    if (!error.empty()) log.error(where + error);
    // A failed sample is still recorded, so a reader of the samples finds an entry for it. "t" is
    // the clock when the sample ran, which can be a little later than the time the script asked
    // for.
    samples_.push_back({{"t", now},
                        {"gameTime", engine.time().timePrecise()},
                        {"path", target->path()},
                        {"component", type},
                        {"field", fieldName},
                        {"value", value}});
  }
}

}  // namespace bl
