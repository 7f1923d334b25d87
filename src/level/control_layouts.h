#pragma once
// Switching the shown control layout, as the in-level settings panel and the
// pause menu both do: the old layout off, the new one on, the choice saved.
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

// `layout` is 1-based; `shown` is the layout on now and becomes `layout`. False (with an error naming
// `who`) when there is no such layout, and nothing changes.
bool switchControlLayout(bl::Engine& engine, const std::string& who, const std::vector<bl::Ref<bl::Object>>& layouts,
                         int& shown, int layout);

}  // namespace busline
