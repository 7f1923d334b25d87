#pragma once
// Adds the user interface to an engine: the UiSystem (after input, so that
// it routes this frame's pointers), the component types Canvas, RectTransform
// (the "rect" of a data node), Image, RawImage, Text, Button, Slider,
// PointerEvents, Mask, SpriteRenderer and SpriteMask, and the asset kinds
// "sprite" and "font". Register input and render first.
namespace bl {

class Engine;

void registerUiModule(Engine& engine);

}  // namespace bl
