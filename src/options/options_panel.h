#pragma once
// The panel of the player's options, opened from the settings of the main
// menu and of a level: one row per option with its value, a switch button
// or - and + buttons, a button that takes the phone's present tilt as
// straight ahead, and a close button. Every change is saved at once and put
// into effect in the running scene.
//
// Rows are built from the option table when the panel is first shown; each
// row is named after its key ("Rows/Ghost/Flip", "Rows/Steer Sensitivity/Raise").
#include <string>
#include <vector>

#include "options/player_options.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "state/sfx.h"

namespace busline {

class OptionsPanel : public bl::Component {
 public:
  bl::Ref<Sfx> sfx;      // button sound; empty: the scene's first
  float rowHeight = 62;  // canvas units
  float fontSize = 30;   // canvas units per em

  // Button handlers, also named messages with the option's key as argument.
  void Flip(const std::string& key);
  void Raise(const std::string& key);
  void Lower(const std::string& key);
  void CalibrateTilt();
  void Show();
  void Hide();

  void onCreate() override;
  void onEnable() override;

  static void describe(bl::TypeBuilder<OptionsPanel>& t);

 private:
  struct Row {
    Option option;
    bl::Ref<bl::Text> value;
  };
  void buildRows();
  void change(const std::string& key, int steps, const char* what);
  void refresh();
  void applyEverywhere();
  bool known(const std::string& key, Option& option, const char* what);

  std::vector<Row> rows_;
};

}  // namespace busline
