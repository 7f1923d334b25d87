#pragma once
// What the monkey can touch: the elements on screen that take pointers now,
// each with the points inside it where a tap really lands on it (another
// element in front, a mask or the screen's edge may hide the rest).
#include <functional>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace bl {

class Engine;
class Object;

struct MonkeyTarget {
  enum class Kind { Button, Slider, Other };  // Other: pedals, the steering wheel, any pointer handler
  Object* object = nullptr;
  Kind kind = Kind::Other;
  std::vector<Vec2> points;  // px from the bottom-left of the screen, each landing on the object
  Vec2 low, high;            // px, the object's rectangle on screen, clipped to the screen
  float weight = 1;
};

// True when an enabled pointer handler on the object accepts pointers now.
bool takesPointersNow(const Object& object);

// Every active element of the root canvases that has an enabled pointer handler accepting
// pointers and a point that lands on it, front to back order not implied. `weight` (may be
// empty) gives each its weight; those weighted 0 or less are left out.
std::vector<MonkeyTarget> findMonkeyTargets(Engine& engine, const std::function<float(Object&)>& weight);

}  // namespace bl
