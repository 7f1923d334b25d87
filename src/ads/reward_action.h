#pragma once
// What to do when the player has earned a reward, held with the handle of
// whoever asked for it: it runs at most once, and not at all once its owner
// is gone (a screen that has since been unloaded).
#include <functional>
#include <string>

#include "platform/core/ref.h"

namespace busline {

class RewardAction {
 public:
  RewardAction() = default;
  // `owner` null: nobody to outlive (the action keeps nothing that can go away).
  RewardAction(const bl::Tracked* owner, std::string ownerName, std::function<void()> action)
      : owner_(const_cast<bl::Tracked*>(owner)),
        owned_(owner != nullptr),
        ownerName_(std::move(ownerName)),
        action_(std::move(action)) {}

  bool held() const { return static_cast<bool>(action_); }
  bool ownerGone() const { return owned_ && !owner_; }
  const std::string& ownerName() const { return ownerName_; }
  // Takes the action out, leaving nothing stored.
  std::function<void()> take() {
    std::function<void()> out = std::move(action_);
    *this = RewardAction();
    return out;
  }

 private:
  bl::Ref<bl::Tracked> owner_;
  bool owned_ = false;
  std::string ownerName_;
  std::function<void()> action_;
};

}  // namespace busline
