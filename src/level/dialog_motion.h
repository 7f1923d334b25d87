#pragma once
// Shared by the level scene's dialogs: how their panels slide, and a flag that
// stays set while a timed sequence runs (cleared however the sequence ends).
namespace busline {

inline constexpr float kDialogSlideDelay = 0.2f;     // s before a panel starts to move
inline constexpr float kDialogSlideSeconds = 0.55f;  // s a panel takes to slide in or out

class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace busline
