#pragma once
// Clicks an object the way a tap landing on it would: its button (or the
// pointer handlers at or above it) gets a press, a release and a click, at
// the middle of its rectangle. The headless runner's "click" action uses it.
namespace bl {

class Engine;
class Object;

// False, with nothing done, when the object is inactive or nothing at or
// above it takes pointers (no handler, or a button that is not interactable).
bool clickObject(Engine& engine, Object& object);

}  // namespace bl
