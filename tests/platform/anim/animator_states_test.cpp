// The state machine: parameter-driven transitions, any-state transitions,
// triggers, exit times, play by name, the enabled flag, and what a game
// that names a parameter or state wrongly gets told.
#include <functional>
#include <optional>

#include "anim_test_support.h"

namespace bl::anim_test {
namespace {

// idle <-> walk on "Walk", walk <-> run on "Run", any -> death on "Dead",
// walk -> hurt on the trigger "Hit", hurt -> idle when its 0.25 s clip ends.
std::shared_ptr<AnimatorController> gait() {
  // exitTime counts in clip lengths, so 1 means the whole clip has played. The condition list is
  // empty, so time alone opens this transition: at 0.125 s a frame, the 0.25 s clip is through
  // after two frames and the next one moves on to idle.
  AnimTransition hurtEnds = transition("hurt", "idle", {});
  hurtEnds.exitTime = 1;
  return controller(
      {boolean("Walk"), boolean("Run"), boolean("Dead"), trigger("Hit")},
      {state("idle"), state("walk"), state("run"), state("death"), state("hurt", rampX(0.25f, 1))},
      {transition("idle", "walk", {{"Walk", true}}), transition("walk", "idle", {{"Walk", false}}),
       transition("walk", "run", {{"Run", true}}), transition("run", "walk", {{"Run", false}}),
       transition("any", "death", {{"Dead", true}}), transition("walk", "hurt", {{"Hit", true}}), hurtEnds});
}

class AnimatorStates : public AnimTest {};

// Runs each case on an object of its own, so no parameter, trigger or clip time carries over from
// the case before. Within a case the steps share one animator: a bool set in one step keeps its
// value in the later ones until a step sets it again.
TEST_F(AnimatorStates, ParametersDriveTransitions) {
  // The bools are set first, then the trigger, then the frames run, and only then is the state
  // compared. A change made between frames therefore shows after one frame at the earliest, which
  // is why "Walk true walks" needs a count of 1.
  struct Step {
    std::vector<std::pair<const char*, bool>> bools;
    // Sets the trigger "Hit" once, before the step's frames. It need not be taken in those frames:
    // set in idle, it is still waiting when walk is reached, and the frame after that goes to
    // hurt.
    bool hit = false;
    // The count matters where states follow each other. With Walk and Run both true, one frame
    // gives walk and a second gives run, because a step takes a single transition.
    int frames = 1;
    const char* expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In "a trigger is taken once" Walk stays true throughout, so after hurt and idle the object
  // walks again. The last four frames would not end in walk if the trigger were still set, since
  // walk would leave for hurt on the very next frame.
  const Case cases[] = {
      {"starts in the default state", {{{}, false, 3, "idle"}}},
      {"Walk true walks", {{{{"Walk", true}}, false, 1, "walk"}}},
      {"Walk false again stops",
       {{{{"Walk", true}}, false, 2, "walk"}, {{{"Walk", false}}, false, 1, "idle"}}},
      {"run is reached only through walk", {{{{"Run", true}}, false, 4, "idle"}}},
      {"one transition a step", {{{{"Walk", true}, {"Run", true}}, false, 1, "walk"}, {{}, false, 1, "run"}}},
      {"dead from any state, for good",
       {{{{"Walk", true}, {"Run", true}}, false, 2, "run"},
        {{{"Dead", true}}, false, 1, "death"},
        {{{"Dead", false}, {"Walk", false}}, false, 4, "death"}}},
      {"a trigger is taken once",
       {{{{"Walk", true}}, false, 1, "walk"},
        {{}, true, 1, "hurt"},
        {{}, false, 2, "idle"},
        {{}, false, 4, "walk"}}},
      {"a trigger waits for a state that can take it",
       {{{}, true, 3, "idle"}, {{{"Walk", true}}, false, 1, "walk"}, {{}, false, 1, "hurt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = engine.createObject("Walker", &stage->transform());
    Animator* a = animate(o, gait());
    for (const Step& step : c.steps) {
      for (const auto& [name, value] : step.bools) a->setBool(name, value);
      if (step.hit) a->setTrigger("Hit");
      runFrames(step.frames);
      EXPECT_EQ(a->currentState(), step.expected);
      EXPECT_TRUE(a->isInState(step.expected));
    }
    // Destroyed at once, so that the next case's frames do not run this animator as well.
    engine.destroyImmediate(o);
  }
  // Covers all cases together: a trigger that no transition can take yet, and a bool that leads
  // nowhere from the current state, are normal use and must not log an error.
  EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// "On" stays true, so the any-state condition holds in every frame. The clip climbs 8 units in 1
// s, or 1 unit a frame. Without permission to restart, four frames give x = 4; with it, each frame
// starts the clip anew and advances it by one frame, so x stays at 1.
TEST_F(AnimatorStates, AnyStateTransitionRestartsItsStateOnlyWhenAllowed) {
  for (bool toSelf : {false, true}) {
    SCOPED_TRACE(toSelf ? "may restart" : "may not restart");
    Object* o = engine.createObject("Thing", &stage->transform());
    AnimTransition again = transition("any", "spin", {{"On", true}});
    again.canTransitionToSelf = toSelf;
    Animator* a =
        animate(o, controller({boolean("On")}, {state("off"), state("spin", rampX(1, 8))}, {again}));
    a->setBool("On", true);
    runFrames(4);
    // Held at the start of its clip every step when it may restart itself.
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, toSelf ? 1 : 4);
    engine.destroyImmediate(o);
  }
}

// Shows that play() changes the state without waiting for a frame, and that only an explicit start
// time restarts a state already playing. The slide moves 1 unit a frame: two frames give 2, the
// plain repeat goes on to 3, and starting at 0.5 puts the clip at 4, so that the next frame gives
// 5.
TEST_F(AnimatorStates, PlayByName) {
  Animator* a = animate(person, controller({}, {state("idle"), state("slide", rampX(1, 8))}, {}));
  runFrames(1);
  EXPECT_TRUE(a->play("slide"));
  EXPECT_TRUE(a->isInState("slide"));  // current at once
  runFrames(2);
  EXPECT_FLOAT_EQ(x(), 2);
  EXPECT_TRUE(a->play("slide"));  // already playing: goes on
  runFrames(1);
  EXPECT_FLOAT_EQ(x(), 3);
  EXPECT_TRUE(a->play("slide", 0.5f));  // restarts half way
  runFrames(1);
  EXPECT_FLOAT_EQ(x(), 5);

  // A message with a string argument reaches the same play by name, so a sender needs no pointer
  // to the animator.
  person->sendMessage("Play", std::string("idle"));
  EXPECT_TRUE(a->isInState("idle"));
  EXPECT_FALSE(a->isInState("slide"));

  // An unknown name returns false on both calls but is logged only once, and the state that was
  // playing stays current. Logging each call would flood the log of a game that asks every frame.
  EXPECT_FALSE(a->play("sleep"));
  EXPECT_FALSE(a->play("sleep"));
  EXPECT_TRUE(a->isInState("idle"));
  std::vector<std::string> errors = logged(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(contains(errors[0], "'sleep'") && contains(errors[0], "'Stage/Person'")) << errors[0];
}

// Neither clip time nor pose may move while the animator is off. The slide makes 1 unit a frame,
// so eight disabled frames counted by mistake would show as 13 instead of 5 after switching on
// again.
TEST_F(AnimatorStates, DisabledAnimatorHoldsItsPoseAndState) {
  Animator* a = animate(person, controller({boolean("Go")}, {state("idle"), state("slide", rampX(2, 16))},
                                           {transition("idle", "slide", {{"Go", true}})}));
  a->setBool("Go", true);
  runFrames(4);
  EXPECT_FLOAT_EQ(x(), 4);
  a->setEnabled(false);
  runFrames(8);
  EXPECT_FLOAT_EQ(x(), 4);
  EXPECT_TRUE(a->isInState("slide"));
  a->setEnabled(true);
  runFrames(1);
  EXPECT_FLOAT_EQ(x(), 5);  // goes on where it stopped

  person->setActive(false);  // a switched-off object holds too
  runFrames(4);
  person->setActive(true);
  runFrames(1);
  // Five frames had counted before the object was switched off, and one counts after. Starting the
  // clip over on activation would give 1, and counting the inactive frames would give 10.
  EXPECT_FLOAT_EQ(x(), 6);
}

// Writing a parameter and acting on it are separate: the value is stored and readable at once, but
// transitions are weighed only in frames where the animator runs. The first enabled frame then
// takes idle to walk.
TEST_F(AnimatorStates, ParametersSetWhileDisabledCountOnceRunning) {
  Animator* a = animate(person, gait());
  a->setEnabled(false);
  a->setBool("Walk", true);
  EXPECT_TRUE(a->getBool("Walk"));
  runFrames(3);
  EXPECT_TRUE(a->isInState("idle"));
  a->setEnabled(true);
  runFrames(1);
  EXPECT_TRUE(a->isInState("walk"));
}

// The x position found before the slide began, 1, is what the object returns to, since rest does
// not drive it. The 0.5 s transition lasts four frames and starts from the value at the moment of
// leaving: after two frames x = 4 + (1 - 4) * 0.5 = 2.5. The slide itself no longer advances
// during this.
TEST_F(AnimatorStates, LeavingAStateGivesItsPropertiesBackOverTheTransition) {
  person->transform().setLocalPosition({1, 0, 0});
  Animator* a = animate(person, controller({boolean("Go")}, {state("rest"), state("slide", rampX(1, 8))},
                                           {transition("rest", "slide", {{"Go", true}}),
                                            transition("slide", "rest", {{"Go", false}}, 0.5f)}));
  a->setBool("Go", true);
  runFrames(4);
  EXPECT_FLOAT_EQ(x(), 4);
  a->setBool("Go", false);
  runFrames(2);  // half way home from 4 to 1
  EXPECT_FLOAT_EQ(x(), 2.5f);
  // The target state is current from the start of the transition, not from its end.
  EXPECT_TRUE(a->isInState("rest"));
  runFrames(2);
  EXPECT_FLOAT_EQ(x(), 1);
  person->transform().setLocalPosition({-3, 0, 0});  // given back: no longer the animator's
  // An animator still holding the property would write 1 again in these frames and undo the -3 set
  // from outside.
  runFrames(2);
  EXPECT_FLOAT_EQ(x(), -3);
}

// Both states hold a constant x, 0 and 8, so the blend weight can be read straight from the
// position. One frame of 0.125 s in a 0.5 s transition is a weight of 0.25, giving 2; after four
// frames the weight is 1 and the transition is over.
TEST_F(AnimatorStates, BlendsIntoTheNewStateFromThePoseItFinds) {
  Animator* a =
      animate(person, controller({boolean("Go")},
                                 {state("low", rampX(1, 0)),
                                  state("high", clip({curve("", AnimProperty::Position, {{0, {8, 0, 0}}})}))},
                                 {transition("low", "high", {{"Go", true}}, 0.5f)}));
  runFrames(1);
  a->setBool("Go", true);
  runFrames(1);
  EXPECT_TRUE(a->isInTransition());
  EXPECT_FLOAT_EQ(x(), 2);  // a quarter of the way from 0 to 8
  runFrames(3);
  EXPECT_FLOAT_EQ(x(), 8);
  EXPECT_FALSE(a->isInTransition());
}

// Each misuse is made twice and then a frame runs, yet exactly one error may result. The message
// has to name the wrong thing, and a failed call must leave the state machine where it was.
TEST_F(AnimatorStates, BadNamesAreReportedOnceNamingThemAndTheObject) {
  struct Case {
    const char* name;
    // Gets the animator by reference and is called twice on the same one, which is what shows that
    // repeats are not logged again.
    std::function<void(Animator&)> use;
    // Fragments that must all occur in the one message, in any order. Whole messages are not
    // compared, so their other wording may change.
    std::vector<const char*> mentions;
  };
  const Case cases[] = {
      {"unknown bool",
       [](Animator& a) { a.setBool("Wlak", true); },
       {"'Wlak'", "'Stage/Person'", "no parameter"}},
      {"unknown bool read", [](Animator& a) { EXPECT_FALSE(a.getBool("Wlak")); }, {"'Wlak'", "no parameter"}},
      {"bool used as a trigger",
       [](Animator& a) { a.setTrigger("Walk"); },
       {"'Walk'", "a bool, not a trigger"}},
      {"trigger used as a bool",
       [](Animator& a) { a.setBool("Hit", true); },
       {"'Hit'", "a trigger, not a bool"}},
      {"negative speed", [](Animator& a) { a.speed = -1; }, {"speed -1", "'Stage/Person'", "held"}},
      {"unknown trigger by message",
       [](Animator& a) { a.object().sendMessage("SetTrigger", std::string("Jump")); },
       {"'Jump'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The error count below is per case, so messages from the previous case have to go first.
    engine.log().clear();
    Animator* a = animate(person, gait());
    c.use(*a);
    c.use(*a);
    // The frame is needed for the speed case: assigning the field is no named call that could
    // complain, and the value is judged when the animator is run.
    runFrames(1);
    std::vector<std::string> errors = logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part : c.mentions) EXPECT_TRUE(contains(errors[0], part)) << errors[0];
    EXPECT_TRUE(a->isInState("idle"));  // nothing else changed
    engine.destroyImmediate(person);
    // The new object takes the same name and parent, because the expected messages contain the
    // path 'Stage/Person'. It also keeps the fixture's pointer valid for the next case.
    person = engine.createObject("Person", &stage->transform());
  }
}

// Covers two unusable set-ups: no controller, and a controller whose only layer has no states.
// Calls on them must return plain failure values, and two frames must run without repeating a
// complaint.
TEST_F(AnimatorStates, WithoutAUsableControllerNothingPlaysAndNothingBreaks) {
  Animator* none = animate(person, nullptr);
  none->setBool("Walk", true);
  EXPECT_FALSE(none->play("walk"));
  EXPECT_EQ(none->currentState(), "");

  auto unlinked = std::make_shared<AnimatorController>();
  unlinked->assetName = "broken";
  unlinked->layers.resize(1);  // a layer with no states: link() was never run, and would refuse it
  Object* other = engine.createObject("Other", &stage->transform());
  Animator* broken = animate(other, unlinked);
  runFrames(2);
  EXPECT_FALSE(broken->isInState("idle"));
  std::vector<std::string> errors = logged(LogLevel::Error);
  // Three in all: setBool and play on the animator without a controller log one each, in that
  // order, and the unlinked controller logs one. The count is asserted because the entries are
  // indexed next.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(contains(errors[0], "'Walk'") && contains(errors[0], "no controller")) << errors[0];
  EXPECT_TRUE(contains(errors[1], "'walk'")) << errors[1];
  EXPECT_TRUE(contains(errors[2], "'broken'") && contains(errors[2], "'Stage/Other'")) << errors[2];
}

// One clip has three curves, of which only the last can be applied. A path that leads to no object
// is an error, while an object with nothing to take its alpha is just a warning. Four frames log
// each of them once, and x still reaches 8 * 0.5 = 4.
TEST_F(AnimatorStates, MissingTargetsAreReportedAndTheRestStillPlays) {
  auto c = clip({curve("Nose", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}),
                 curve("", AnimProperty::ColorAlpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}),
                 curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {8, 0, 0}}})});
  animate(person, controller({}, {state("play", c)}, {}));
  runFrames(4);
  EXPECT_FLOAT_EQ(x(), 4);
  std::vector<std::string> errors = logged(LogLevel::Error);
  std::vector<std::string> warnings = logged(LogLevel::Warning);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(contains(errors[0], "'Nose'") && contains(errors[0], "not there")) << errors[0];
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(contains(warnings[0], "alpha") && contains(warnings[0], "nothing there takes it"))
      << warnings[0];
}

// Removes an animated child and a whole animated object between frames. The arm's curve then has
// no target, both while the swing plays on and while the transition back would restore the arm's
// rotation; neither may fail or log an error.
TEST_F(AnimatorStates, TargetsAndAnimatorsMayGoWhilePlaying) {
  Object* arm = child(person, "Arm");
  auto swing = clip({curve("Arm", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {90, 0, 0}}}),
                     curve("", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {8, 0, 0}}})},
                    true);
  Animator* a = animate(person, controller({boolean("Go")}, {state("rest"), state("swing", swing)},
                                           {transition("rest", "swing", {{"Go", true}}),
                                            transition("swing", "rest", {{"Go", false}}, 0.5f)}));
  Object* other = engine.createObject("Other", &stage->transform());
  animate(other, controller({}, {state("swing", rampX(1, 1))}, {}));
  a->setBool("Go", true);
  runFrames(2);
  engine.destroy(arm);
  engine.destroy(other);
  runFrames(2);
  a->setBool("Go", false);  // gives back a target that is gone
  // Six frames are 0.75 s, longer than the 0.5 s transition, so the giving back runs to its end.
  runFrames(6);
  EXPECT_TRUE(a->isInState("rest"));
  // Only the person's animator is left; the destroyed object's must have been dropped from the
  // system's count.
  EXPECT_EQ(engine.system<AnimatorSystem>()->runningCount(), 1u);
  EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// This engine is built without the test fixture and never has the animation module registered. The
// component can still be added and given a controller, and three frames produce a single error.
TEST(AnimatorWithoutModule, SaysSoOnceAndDoesNothing) {
  Engine bare;
  bare.log().setPrintLevel(LogLevel::Error);
  Object* o = bare.createObject("Lonely");
  o->addComponent<Animator>()->setController(controller({}, {state("still")}, {}));
  for (int i = 0; i < 3; ++i) bare.runFrame(kFrame);
  // Asserted, because the first log entry is read next and there must be one.
  ASSERT_EQ(bare.log().count(LogLevel::Error), 1);
  EXPECT_TRUE(contains(bare.log().entries()[0].text, "not registered")) << bare.log().entries()[0].text;
}

}  // namespace
}  // namespace bl::anim_test

namespace bl::anim_test {
namespace {

// The readout gives parameter values as they are now, without a frame having run: Run is already
// true, and the trigger is left out although it is set. It is registered as a readout and not as a
// field, so looking it up as a field finds nothing.
TEST_F(AnimatorStates, ShowsItsBoolParametersForInspectionButNotItsTriggers) {
  Animator* a = animate(person, gait());
  a->setBool("Run", true);
  a->setTrigger("Hit");
  const ReadoutInfo* bools = engine.types().find<Animator>()->readout("bools");
  ASSERT_NE(bools, nullptr);
  EXPECT_EQ(bools->read(*a), (Json{{"Walk", false}, {"Run", true}, {"Dead", false}}));
  EXPECT_EQ(engine.types().find<Animator>()->field("bools"), nullptr) << "working state is not loadable from data";
}

}  // namespace
}  // namespace bl::anim_test
