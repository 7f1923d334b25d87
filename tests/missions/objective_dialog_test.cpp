/*
 * Checks the objective dialog and the typing of its text on simulated level time. makeDialog
 * builds the dialog with the objects its script refers to, wires them together and activates the
 * root last. The dialog tests then move the clock with run, call the script's click handlers
 * directly and read the outcome from the objects held in DialogScene. The Constants fields carry
 * state between test and script, so a test sets them before it builds the scene. The last test
 * drives AutoType without a dialog around it.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "missions/auto_type.h"
#include "missions/objective_dialog_script.h"
#include "platform/ui/text.h"

namespace busline {
namespace {

using test::LevelFixture;

struct DialogScene {
  ObjectiveDialogScript* script = nullptr;
  AutoType* typer = nullptr;
  bl::Text* text = nullptr;
  bl::Object* ok = nullptr;
  bl::Object* hud = nullptr;
  bl::Object* bus = nullptr;
  RecordingScript* recorder = nullptr;
};

// Counts two messages. The same type sits on both "Level Manager" and "InputManager", so each
// object keeps its own counters and a test must look at the right one.
class Probe : public bl::Component {
 public:
  int showItems = 0, resets = 0;
  void ShowItems() { ++showItems; }
  void Reset() { ++resets; }
  static void describe(bl::TypeBuilder<Probe>& t) {
    t.message("ShowItems", &Probe::ShowItems).message("Reset", &Probe::Reset);
  }
};

DialogScene makeDialog(LevelFixture& f) {
  DialogScene s;
  f.engine.types().add<Probe>("ObjectiveTestProbe");
  s.bus = f.makeBus();
  f.engine.createObject("Level Manager")->addComponent<Probe>();
  f.engine.createObject("InputManager")->addComponent<Probe>();
  bl::Object* rec = f.engine.createObject("Recorder");
  s.recorder = rec->addComponent<RecordingScript>();
  bl::Object* rewindScreen = f.engine.createObject("Rewind", nullptr, false);
  auto* rewind = rewindScreen->addComponent<RewindScript>();
  rewind->recordingScript = s.recorder;
  s.hud = f.engine.createObject("HUD", nullptr, false);
  bl::Object* o = f.engine.createObject("ObjectiveDialog", nullptr, false);
  bl::Object* panel = f.engine.createObject("Dialog", &o->transform(), false);
  panel->transform().setLocalPosition({0, -650, 0});
  bl::Object* textObject = f.engine.createObject("ObjText", &panel->transform());
  s.text = textObject->addComponent<bl::Text>();
  s.typer = textObject->addComponent<AutoType>();
  s.ok = f.engine.createObject("OK", &panel->transform(), false);
  s.script = o->addComponent<ObjectiveDialogScript>();
  s.script->dialog = panel;
  s.script->objText = s.text;
  s.script->okButton = s.ok;
  s.script->autoType = s.typer;
  s.script->gameplayUI = s.hud;
  s.script->rewindScript = rewind;
  // The root was created inactive, so the script has all its references by the time activation
  // reaches it.
  o->setActive(true);
  return s;
}

TEST(ObjectiveDialogTest, TypesTheLevelObjectiveInAboutTheTimeOfItsLetters) {
  LevelFixture f;
  Constants::levelNum = 1;  // "Take the bus to Town": 20 characters
  DialogScene s = makeDialog(f);
  const std::string objective = "Take the bus to Town";
  // 0.25 s wait, 0.2 + 0.55 s slide, then 20 x (one frame + 0.2 s), then 0.3 s until OK.
  const double typed = 0.25 + 0.75 + 20 * (0.2 + test::kLevelFrame);
  // The clock stops 0.4 s short of the expected end, and since a letter takes over 0.2 s, at least
  // one is still missing. The next 0.5 s lands 0.1 s past the end, inside the 0.3 s before OK
  // appears, and the last 0.4 s goes beyond that.
  f.run(typed - 0.4);
  EXPECT_LT(s.text->text().size(), objective.size());
  f.run(0.5);
  EXPECT_EQ(s.text->text(), objective);
  EXPECT_FALSE(s.ok->activeSelf());
  f.run(0.4);
  EXPECT_TRUE(s.ok->activeSelf());
}

TEST(ObjectiveDialogTest, TapsOnTheEmptyArea) {
  struct Case {
    const char* name;
    double tapAt;  // s after the dialog opens
    int taps;
    bool okAtOnce;
  };
  for (const Case c : {Case{"one tap while typing", 2, 1, false}, Case{"double tap while typing", 2, 2, true},
                       Case{"double tap during the slide-in", 0.5, 2, true}}) {
    LevelFixture f;
    Constants::levelNum = 1;
    DialogScene s = makeDialog(f);
    f.run(c.tapAt);
    // No frame runs between the taps or before the check, so OK has to appear within the second
    // call itself.
    for (int i = 0; i < c.taps; ++i) s.script->EmptyAreaClicked();
    EXPECT_EQ(s.ok->activeSelf(), c.okAtOnce) << c.name;
    f.run(8);
    // Typed once, never twice over.
    EXPECT_EQ(s.text->text(), Constants::levelObj) << c.name;
    EXPECT_TRUE(s.ok->activeSelf()) << c.name;
  }
}

TEST(ObjectiveDialogTest, OkHandsOverTheBusAndTheFirstOkShowsTheItems) {
  LevelFixture f;
  Constants::ignoreCollision = true;
  DialogScene s = makeDialog(f);
  f.run(1);
  s.script->OkClicked();
  EXPECT_FALSE(Constants::ignoreCollision);
  EXPECT_FALSE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_TRUE(s.hud->activeSelf());
  EXPECT_TRUE(s.recorder->isRecording());
  EXPECT_EQ(f.engine.find("InputManager")->getComponent<Probe>()->resets, 1);
  s.script->ShowObjective("Now Park the bus on the Sopt", {}, 0.1f);
  EXPECT_FALSE(s.hud->activeSelf());
  f.run(8);
  EXPECT_EQ(s.text->text(), "Now Park the bus on the Sopt");
  s.script->OkClicked();
  // Both OK clicks have happened by now, so a count of 1 shows that the second sent no further
  // ShowItems.
  EXPECT_EQ(f.engine.find("Level Manager")->getComponent<Probe>()->showItems, 1) << "only the first OK";
}

TEST(AutoTypeTest, ASecondTypeTextRestartsFromAnEmptyField) {
  LevelFixture f;
  bl::Object* o = f.engine.createObject("Typer");
  auto* text = o->addComponent<bl::Text>();
  auto* typer = o->addComponent<AutoType>();
  int completions = 0;
  typer->addOnComplete([&] { ++completions; });
  typer->TypeText("abcdef", text);
  f.run(0.5);
  typer->TypeText("xyz", text);
  f.run(3);
  EXPECT_EQ(text->text(), "xyz");
  // A first typing that was merely overtaken, not stopped, could still report its own end and
  // raise this to 2.
  EXPECT_EQ(completions, 1) << "the stopped typing completes nothing";
}

}  // namespace
}  // namespace busline
