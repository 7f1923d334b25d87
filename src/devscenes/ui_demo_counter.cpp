/*
 * Each message changes the stored count, value or label, picks through showValue which number is
 * displayed, and then rewrites the Text on the same object. The string is built from the fields
 * alone, so shownText also works without a Text.
 */
#include "devscenes/ui_demo_counter.h"

#include "platform/core/engine.h"
#include "platform/ui/number_format.h"
#include "platform/ui/text.h"

namespace bl {

void UiDemoCounter::Add(int amount) {
  count += amount;
  // ShowValue leaves the count alone, so counting resumes where it stopped.
  showValue = false;
  show();
}

void UiDemoCounter::ShowValue(float v) {
  value = v;
  showValue = true;
  show();
}

void UiDemoCounter::Note(std::string event) {
  label = std::move(event);
  ++count;
  showValue = false;
  show();
}

std::string UiDemoCounter::shownText() const {
  // Under the default format, the label "down" with a count of 3 gives "down 3".
  const std::string number =
      showValue ? formatNumber(format, static_cast<double>(value)) : formatNumber(format, count);
  return label.empty() ? number : label + " " + number;
}

void UiDemoCounter::show() {
  Text* text = object().getComponent<Text>();
  if (!text) {
    // Reported once per component, since show may run on every click or pointer event.
    if (!reportedNoText_) engine().log().error("UiDemoCounter on '" + object().path() + "' has no Text to show in");
    reportedNoText_ = true;
    return;
  }
  text->setText(shownText());
}

void UiDemoCounter::describe(TypeBuilder<UiDemoCounter>& t) {
  t.field("format", &UiDemoCounter::format)
      .field("showValue", &UiDemoCounter::showValue)
      .field("showAtStart", &UiDemoCounter::showAtStart)
      .field("count", &UiDemoCounter::count)
      .field("value", &UiDemoCounter::value)
      .field("label", &UiDemoCounter::label)
      .message("Add", &UiDemoCounter::Add)
      .message("ShowValue", &UiDemoCounter::ShowValue)
      .message("Note", &UiDemoCounter::Note);
}

}  // namespace bl
