#pragma once
// A readout for the UI gallery scene, so that its widgets show what they do
// without game code: it counts what data calls tell it (clicks, pointer
// events) or keeps the value it is given (a slider's), and shows that number
// through `format` (see number_format.h), after its label, in the Text on its
// object:
//
//   {"target": "@/Canvas/Clicks", "method": "Add", "arg": 1}
//   {"target": "@/Canvas/Volume Value", "method": "ShowValue"}        (a slider's value)
//   {"target": "@/Canvas/Pad Readout", "method": "Note", "arg": "down"}
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {

class UiDemoCounter : public Component {
 public:
  std::string format = "{0:#,##0}";
  bool showValue = false;    // show `value` rather than `count`
  bool showAtStart = true;   // false keeps the text given in data until the first call
  int count = 0;
  float value = 0;
  std::string label;  // shown before the number; Note sets it to the event

  void Add(int amount);
  void ShowValue(float v);
  void Note(std::string event);

  // The text as it is shown now.
  std::string shownText() const;

  void onFirstFrame() override {
    if (showAtStart) show();
  }
  static void describe(TypeBuilder<UiDemoCounter>& t);

 private:
  void show();
  bool reportedNoText_ = false;
};

}  // namespace bl
