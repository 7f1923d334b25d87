/*
 * Types a message into a text field letter by letter, with an optional sound, and then runs the
 * registered callbacks. TypeText starts a sequence that does the work; StopTyping only clears a
 * flag which that sequence checks.
 */
#include "missions/auto_type.h"

#include "level/dialog_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void AutoType::describe(bl::TypeBuilder<AutoType>& t) {
  t.field("letterPause", &AutoType::letterPause)
      .field("completeDelay", &AutoType::completeDelay)
      .readout("typing", [](const AutoType& a) { return a.running_; })
      .message("StopTyping", &AutoType::StopTyping);
}

void AutoType::onFirstFrame() {
  if (!audio) audio = object().getComponent<bl::AudioSource>();
}

// A run still going is stopped first, or two sequences would write into the same field. The
// stopped run doesn't reach its callbacks.
void AutoType::TypeText(std::string text, bl::Ref<bl::Text> field) {
  if (running_) stopSequence(sequence_);
  message = std::move(text);
  textField = std::move(field);
  if (textField) textField->setText("");
  canType = true;
  sequence_ = startSequence(typeLetters());
}

// Ends the typing before the next letter. The text stays partly typed, and completeDelay and the
// callbacks still follow.
void AutoType::StopTyping() {
  canType = false;
}

// The id only counts up, so a removed one isn't handed out again.
int AutoType::addOnComplete(std::function<void()> callback) {
  OnComplete.emplace_back(nextCallbackId_, std::move(callback));
  return nextCallbackId_++;
}

void AutoType::removeOnComplete(int id) {
  std::erase_if(OnComplete, [id](const auto& entry) { return entry.first == id; });
}

bl::Sequence AutoType::typeLetters() {
  const RunningFlag running(running_);
  if (!audio) audio = object().getComponent<bl::AudioSource>();
  for (char c : message) {
    if (!canType) break;
    if (textField) textField->setText(textField->text() + c);
    if (audio && audio->clip) audio->playOneShot(audio->clip);
    // Guarantees at least one frame per letter, even with a letterPause of 0.
    co_await bl::nextFrame();
    co_await bl::waitSeconds(letterPause);
  }
  co_await bl::waitSeconds(completeDelay);
  // A copy: a callback may add or remove callbacks.
  const auto callbacks = OnComplete;
  for (const auto& [id, callback] : callbacks) callback();
}

}  // namespace busline
