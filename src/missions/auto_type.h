#pragma once
// A typewriter: fills a UI text one character at a time, with its own click
// per character, then calls its completion callbacks.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class AutoType : public bl::Component {
 public:
  float letterPause = 0.2f;    // s between characters
  float completeDelay = 0.3f;  // s after the last character until the callbacks

  // Starts typing `message` into `textField` from an empty text; typing already
  // running is stopped, so two calls never interleave their characters.
  void TypeText(std::string message, bl::Ref<bl::Text> textField);
  // Stops at the next character; the callbacks still run completeDelay later.
  void StopTyping();

  int addOnComplete(std::function<void()> callback);  // returns an id for removal
  void removeOnComplete(int id);

  bool typing() const { return running_; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<AutoType>& t);

 private:
  bl::Sequence typeLetters();

  std::string message;
  bl::Ref<bl::Text> textField;
  bl::Ref<bl::AudioSource> audio;
  bool canType = false;
  std::vector<std::pair<int, std::function<void()>>> OnComplete;
  int nextCallbackId_ = 1;
  bl::SequenceId sequence_{};
  bool running_ = false;
};

}  // namespace busline
