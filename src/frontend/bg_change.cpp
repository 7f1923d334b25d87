#include "frontend/bg_change.h"

#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace busline {

void BgChange::describe(bl::TypeBuilder<BgChange>& t) {
  t.field("bgs", &BgChange::bgs)
      .field("bgs1", &BgChange::bgs1)
      .field("num", &BgChange::num)
      .message("ChangeBg", &BgChange::ChangeBg)
      .message("ChangeBg1", &BgChange::ChangeBg1);
}

// The index is shared with the other list and may be set from data, so it is
// checked against this list before use.
void BgChange::ChangeBg() {
  if (bgs.empty()) return;
  num = num + 1 < static_cast<int>(bgs.size()) && num >= 0 ? num + 1 : 0;
  if (auto* image = object().getComponent<bl::Image>()) image->sprite = bgs[static_cast<size_t>(num)];
}

void BgChange::ChangeBg1() {
  if (bgs1.empty()) return;
  const int count = static_cast<int>(bgs1.size());
  if (num >= 0 && num < count && bgs1[static_cast<size_t>(num)])
    bgs1[static_cast<size_t>(num)]->setActive(false);
  num = num + 1 < count && num >= 0 ? num + 1 : 0;
  if (bgs1[static_cast<size_t>(num)]) bgs1[static_cast<size_t>(num)]->setActive(true);
}

}  // namespace busline
