// Named messages: delivered to every component of the object that registered the method.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Sends messages by method name to an object and checks which components ran, with which value,
// and what was reported. The methods registered in `describe` are the ones that can be reached,
// and each writes its name and argument to the shared log. The count returned by `sendMessage` is
// compared with those lines, so delivery is checked from both sides. An argument that does not fit
// is refused before the method is called and leaves an error in the engine's log instead.
class Receiver : public Probe {
 public:
  void Ping() { record("Ping"); }
  void SetFlag(bool on) { record("SetFlag " + std::string(on ? "true" : "false")); }
  void SetCount(int n) { record("SetCount " + std::to_string(n)); }
  // `std::to_string` prints six decimals, so 2.5 is logged as "2.500000".
  void SetSpeed(float v) { record("SetSpeed " + std::to_string(v)); }
  void SetLabel(const std::string& text) { record("SetLabel " + text); }
  // Logs x and z but not y, so {1, 2, 3} gives "1.000000 3.000000".
  void SetTarget(Vec3 v) { record("SetTarget " + std::to_string(v.x) + " " + std::to_string(v.z)); }
  // A null object is a valid argument and is logged as "none".
  void SetOther(Object* o) { record("SetOther " + (o ? o->name() : std::string("none"))); }
  void Hide() {
    // Recorded before the object is switched off, so this line comes ahead of the disable hooks.
    record("Hide");
    object().setActive(false);
  }
  static void describe(TypeBuilder<Receiver>& t) {
    t.message("Ping", &Receiver::Ping)
        .message("SetFlag", &Receiver::SetFlag)
        .message("SetCount", &Receiver::SetCount)
        .message("SetSpeed", &Receiver::SetSpeed)
        .message("SetLabel", &Receiver::SetLabel)
        .message("SetTarget", &Receiver::SetTarget)
        .message("SetOther", &Receiver::SetOther)
        .message("Hide", &Receiver::Hide);
  }
};

// A second type on the same object that answers only Ping.
class Echo : public Component {
 public:
  void Ping() {
    // This type is not a probe and has no `record`, so it looks up the log and puts the object's
    // name in front itself. Without a log in the engine it does nothing.
    if (auto* log = engine().system<HookLog>()) log->add(object().name() + ":Echo Ping");
  }
  static void describe(TypeBuilder<Echo>& t) { t.message("Ping", &Echo::Ping); }
};

class Messages : public CoreTest {
 protected:
  Messages() {
    engine.types().add<Receiver>("Receiver");
    engine.types().add<Echo>("Echo");
    target = make("T");
    // The order of adding is the order of delivery, so "Ping" is expected before "Echo Ping". The
    // marker between them registers no message and must be passed over.
    target->addComponent<Receiver>();
    target->addComponent<Marker>();
    target->addComponent<Echo>();
    other = make("Other");
    log.take();
  }
  Object* target;
  Object* other;
};

TEST_F(Messages, ArgumentsReachEveryComponentThatRegisteredTheMethod) {
  struct Case {
    const char* method;
    MessageArg arg;
    int received;
    Lines expected;
  };
  // In C++ a pointer converts to bool by a built-in conversion, which is preferred to building a
  // `std::string` from it. The literal and the plain pointer are in the table because they could
  // end up as `true` that way.
  const std::vector<Case> cases = {
      {"Ping", {}, 2, {"Ping", "Echo Ping"}},
      {"SetFlag", true, 1, {"SetFlag true"}},
      {"SetCount", 7, 1, {"SetCount 7"}},
      {"SetSpeed", 2.5f, 1, {"SetSpeed 2.500000"}},
      {"SetSpeed", 3, 1, {"SetSpeed 3.000000"}},  // a whole number is accepted where a float is taken
      {"SetLabel", std::string("stop 4"), 1, {"SetLabel stop 4"}},
      {"SetLabel", "quoted", 1, {"SetLabel quoted"}},  // a string literal is a string, not a bool
      {"SetTarget", Vec3{1, 2, 3}, 1, {"SetTarget 1.000000 3.000000"}},
      {"SetOther", Ref<Object>(other), 1, {"SetOther Other"}},
      {"SetOther", other, 1, {"SetOther Other"}},  // a plain pointer is an object, not a bool
      {"SetOther", Ref<Object>(), 1, {"SetOther none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Emptied before each send, so leftovers of a failed case cannot spoil the next one.
    log.take();
    EXPECT_EQ(target->sendMessage(c.method, c.arg), c.received);
    Lines expected;
    for (const auto& e : c.expected) expected.push_back("T:" + e);
    EXPECT_EQ(log.take(), expected);
  }
  EXPECT_EQ(engine.log().entries().size(), 0u) << logged();
}

TEST_F(Messages, WrongArgumentsAndMissingReceiversAreReported) {
  struct Case {
    const char* method;
    MessageArg arg;
    bool requireReceiver;
    size_t errors;
    std::vector<std::string> error;  // parts of the error logged
  };
  // A whole number fits a float, but 2.5 is refused for an int, as it would lose its fraction.
  // "Ping" with a string gives two errors, one for each component that registered it. 3.4e38 is
  // still a finite float, so the range check refuses more than NaN and infinity, and a single bad
  // part is enough to refuse a vector.
  const std::vector<Case> cases = {
      {"SetCount", 2.5f, false, 1, {"SetCount", "'T'", "Receiver", "takes int", "was sent float"}},
      {"SetFlag", 1, false, 1, {"SetFlag", "takes bool", "was sent int"}},
      {"SetLabel", {}, false, 1, {"SetLabel", "takes string", "was sent none"}},
      {"Ping", std::string("x"), false, 2, {"Ping", "Echo", "takes none", "was sent string"}},
      {"Nobody", {}, false, 0, {}},
      {"Nobody", {}, true, 1, {"Nobody", "'T'", "no receiver"}},
      // Absurd numbers from a script would turn a wheel's torque, and then the physics, to NaN.
      {"SetSpeed", 3.4e38f, false, 1, {"SetSpeed", "'T'", "out-of-range number"}},
      {"SetSpeed", std::numeric_limits<float>::quiet_NaN(), false, 1, {"SetSpeed", "out-of-range number"}},
      {"SetTarget", Vec3{0, std::numeric_limits<float>::infinity(), 0}, false, 1, {"SetTarget", "out-of-range"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    engine.log().clear();
    log.take();
    target->sendMessage(c.method, c.arg, c.requireReceiver);
    // A refused argument must not reach the method, so nothing is logged by the components.
    EXPECT_EQ(log.take(), Lines{});
    EXPECT_EQ(engine.log().entries().size(), c.errors) << logged();
    if (!c.error.empty()) {
      EXPECT_NE(loggedWith(c.error), "") << logged();
    }
  }
}

TEST_F(Messages, InactiveObjectsReceiveNothing) {
  struct Case {
    const char* name;
    void (*prepare)(Object& target);
  };
  const std::vector<Case> cases = {
      {"deactivated itself", [](Object& t) { t.setActive(false); }},
      {"below an inactive parent",
       [](Object& t) {
         Object* parent = t.engine().createObject("Parent", nullptr, false);
         // T keeps its own active flag and becomes inactive only through its new parent.
         t.transform().setParent(&parent->transform());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.engine.types().add<Receiver>("Receiver");
    Object* t = w.make("T");
    t->addComponent<Receiver>();
    c.prepare(*t);
    // Taken after the preparation, which logs disable hooks of its own.
    w.log.take();
    EXPECT_EQ(t->sendMessage("Ping"), 0);
    EXPECT_EQ(t->sendMessage("SetCount", 3), 0);
    EXPECT_EQ(w.log.take(), Lines{});
    EXPECT_EQ(w.engine.log().entries().size(), 0u) << w.logged();
    // An inactive object counts as having no receiver. That passes silently by default and becomes
    // an error once a receiver is required.
    t->sendMessage("Ping", {}, true);
    EXPECT_NE(w.loggedWith({"Ping", "no receiver"}), "") << w.logged();
  }
}

// Only the object's state blocks delivery; the component's enabled flag does not.
TEST_F(Messages, DisabledComponentsStillReceive) {
  target->getComponent<Receiver>()->setEnabled(false);
  log.take();
  EXPECT_EQ(target->sendMessage("SetCount", 1), 1);
  EXPECT_EQ(log.take(), Lines{"T:SetCount 1"});
}

TEST_F(Messages, AReceiverThatDeactivatesItsObjectStopsTheDelivery) {
  Object* o = make("H");
  o->addComponent<Receiver>();
  o->addComponent<Receiver>();
  log.take();
  // Both components registered "Hide", but the first one deactivates the object, so the second is
  // skipped and the count is 1.
  EXPECT_EQ(o->sendMessage("Hide"), 1);
  // Deactivating calls the disable hooks of the components, and those lines are not the subject
  // here.
  EXPECT_EQ(without(log.take(), "H:disable"), Lines{"H:Hide"});
}

TEST_F(Messages, BroadcastReachesTheActiveSubtree) {
  Object* child = make("C", target);
  child->addComponent<Receiver>();
  Object* off = make("Off", target, false);
  off->addComponent<Receiver>();
  log.take();
  // The count adds up the receivers of the whole subtree, one on T and one on C. T comes before
  // its child, and Off is skipped because it is inactive.
  EXPECT_EQ(target->broadcastMessage("SetCount", 5), 2);
  EXPECT_EQ(log.take(), (Lines{"T:SetCount 5", "C:SetCount 5"}));
}

}  // namespace
}  // namespace bl::test
