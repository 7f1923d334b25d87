#pragma once
// Clips and controllers as JSON, and back.
//
// Clip:       {"length": s, "loop": b, "curves": [{"path": "LeftLeg", "property": "rotation",
//              "interpolation": "linear|step|smooth", "relative": b, "axes": "y",
//              "keys": [{"t": s, "v": [x, y, z] | [u, v] | alpha}]}]}
//          or {"generator": "walkCycle", "params": {...WalkCycleSettings...}}
// Controller: {"parameters": [{"name": "Walk", "type": "bool|trigger", "default": b}],
//              "layers": [{"name", "defaultState", "states": [...], "transitions": [...]}]}
//             or the one layer's keys at the top instead of "layers". A state is
//              {"name", "clip": "animclip:NAME" | {clip} , "speed"}; a transition
//              {"from": state|"any", "to", "when": {"Walk": true}, "exitTime", "duration",
//               "canTransitionToSelf"}.
// Unknown keys and wrong types are errors naming the place in the file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_clip.h"
#include "platform/anim/anim_controller.h"
#include "platform/core/load_context.h"

namespace bl {

// Finds a clip by asset name (without "animclip:"); nullptr with `error` set when there is none.
using ClipLookup = std::function<std::shared_ptr<AnimClip>(const std::string& name, std::string& error)>;

// nullptr when anything was wrong; every problem goes to `errors`.
std::shared_ptr<AnimClip> clipFromJson(const nlohmann::json& json, const std::string& file,
                                       std::vector<LoadError>& errors);
std::shared_ptr<AnimatorController> controllerFromJson(const nlohmann::json& json, const std::string& file,
                                                       const ClipLookup& clips,
                                                       std::vector<LoadError>& errors);

nlohmann::json clipToJson(const AnimClip& clip);
// Clips with an asset name are written by reference, others inline.
nlohmann::json controllerToJson(const AnimatorController& controller);

}  // namespace bl
