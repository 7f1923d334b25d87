/*
 * Drives the frame and owns the objects it runs on. createObject stores each new object in
 * objects_ and links it to a parent or to one root list: scene, persistent or staging. Components
 * enter momentLists_ through registerComponent, go live through componentBecameLive, and wait in
 * pendingStart_ for their first-frame hook before forLiveComponents calls them. destroy only
 * queues; processDestroys frees the queue late in runFrame, when no hook walk of that frame is
 * under way. Freed components leave null slots in momentLists_, and compactComponents closes the
 * gaps once no walk is running.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

namespace bl {

// These three receive the engine while it is still being built. Members declared after them, such
// as the root lists and systems_, do not exist yet, so their constructors may keep the reference
// but not use those members.
Engine::Engine() : scheduler_(*this), scenes_(*this), templates_(*this) {}

// roots() returns a copy, so destroyImmediate can take roots off the real lists during the loop.
// Systems are then freed newest first, so one added later goes before those it was built on.
Engine::~Engine() {
  // Objects go first: their hooks may still talk to the systems.
  for (Object* root : roots()) destroyImmediate(root);
  while (!systems_.empty()) systems_.pop_back();
}

void Engine::addAssetFolder(const std::string& folder) {
  scenes_.addFolder(std::filesystem::path(folder) / "scenes");
  templates_.addFolder(std::filesystem::path(folder) / "templates");
}

// ---------------------------------------------------------------- frame

namespace {
// Each list index is the bit number of its flag, which lets registerComponent test 1 << m. The
// assertion keeps both in step: kFrameList is 1, so kEveryFrame must be 2.
constexpr int kPhysicsList = 0, kFrameList = 1, kAfterFrameList = 2;
static_assert(kEveryPhysicsStep == 1 << kPhysicsList && kEveryFrame == 1 << kFrameList &&
              kAfterEveryFrame == 1 << kAfterFrameList);
}  // namespace

template <class F>
void Engine::forLiveComponents(int moment, F&& f) {
  // Components added meanwhile wait for the next walk; freed ones leave a null slot until it ends.
  ++walkingComponents_;
  std::vector<Component*>& list = momentLists_[moment];
  // Fixing the count leaves out components appended by a hook. The list cannot shrink below it,
  // because compactComponents does nothing while walkingComponents_ is above zero.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Tested at each slot rather than up front, since an earlier hook in the same walk may have
    // disabled or freed this component.
    if (c && c->live_ && c->started_) f(*c);
  }
  --walkingComponents_;
}

void Engine::runFrame(double unscaledSeconds, double realtimeSeconds) {
  time_.beginFrame(unscaledSeconds, realtimeSeconds);
  for (auto& s : systems_) s->onBeginFrame();
  // Runs before the first-frame hooks, so components of a newly loaded scene get theirs before
  // this frame's physics and every-frame hooks.
  scenes_.applyPendingLoad();
  runFirstFrameSteps();
  // May run no times or several in one frame, depending on how much time has built up. Every-frame
  // hooks therefore cannot count on a physics step having happened.
  while (time_.nextPhysicsStep()) {
    forLiveComponents(kPhysicsList, [](Component& c) { c.everyPhysicsStep(); });
    for (auto& s : systems_) s->onPhysicsStep(Time::kPhysicsStep);
  }
  time_.endPhysicsSteps();
  forLiveComponents(kFrameList, [](Component& c) { c.everyFrame(); });
  scheduler_.resumeDueSequences();
  scheduler_.runDueCalls();
  for (auto& s : systems_) s->onFrameUpdate(time_.deltaTime());
  forLiveComponents(kAfterFrameList, [](Component& c) { c.afterEveryFrame(); });
  for (auto& s : systems_) s->onRender();
  scheduler_.resumeEndOfFrame();
  // Objects given to destroy() earlier in the frame keep receiving hooks until this point. It
  // comes after the end-of-frame sequences, so destroys they ask for are handled in this frame
  // too.
  processDestroys();
  for (auto& s : systems_) s->onEndFrame();
}

void Engine::runFirstFrameSteps() {
  // Objects made by a first-frame hook get theirs in the same pass.
  while (!pendingStart_.empty()) {
    // The queue is swapped out because onFirstFrame may enable or create components, which appends
    // to pendingStart_ and could move its storage mid-loop. The outer loop picks up those
    // additions.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even when the component is then skipped; otherwise componentBecameLive would take
      // it as still queued and it would never start after being enabled again.
      c->startQueued_ = false;
      if (c->started_ || !c->live_) continue;  // a disabled one starts when it is enabled
      c->started_ = true;
      c->onFirstFrame();
    }
  }
}

// ---------------------------------------------------------------- components

void Engine::registerComponent(Component& c, const std::type_info&) {
  // A component joins one list per bit set in callMoments_: with bits 0 and 2 set it enters the
  // physics and after-frame lists. Its position is kept in momentSlots_, so unlisting needs no
  // search.
  for (int m = 0; m < kCallMomentCount; ++m) {
    if (!(c.callMoments_ & (1 << m))) continue;
    c.momentSlots_[m] = static_cast<int>(momentLists_[m].size());
    momentLists_[m].push_back(&c);
  }
}

void Engine::unlistComponent(Component& c) {
  for (int m = 0; m < kCallMomentCount; ++m) {
    if (c.momentSlots_[m] < 0) continue;
    // The slot is nulled, not erased: erasing would shift the components behind it, making their
    // stored slots wrong and upsetting a walk in progress.
    momentLists_[m][c.momentSlots_[m]] = nullptr;
    c.momentSlots_[m] = -1;
    componentsHaveHoles_ = true;
  }
}

void Engine::componentBecameLive(Component& c) {
  if (!c.created_) {
    // Set before the hook so that a nested call cannot run onCreate twice. Creation does not
    // depend on being enabled or active; only the part below does.
    c.created_ = true;
    c.onCreate();
  }
  // Read after onCreate, so a component that disables itself there gets no onEnable. The
  // destroying_ test stops a hook from reviving a component that is being torn down.
  if (c.enabled_ && !c.live_ && !c.destroying_ && c.object_->activeInHierarchy()) {
    c.live_ = true;
    c.onEnable();
    // Switching off and on again before the first frame leaves a single queue entry, and a
    // component that has started is not queued again.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.emplace_back(c);
    }
  }
}

void Engine::componentStoppedLive(Component& c) {
  // Keeps hooks paired: onDisable runs only after live_ was set for onEnable, and just once even
  // if called repeatedly.
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
}

namespace {
bool messageNumbersInRange(const MessageArg& arg) {
  // NaN and infinities fail isfinite; the limit itself is accepted. A vector fails if any one of
  // its three parts does.
  auto ok = [](float v) { return std::isfinite(v) && std::fabs(v) <= detail::kMaxDataMagnitude; };
  if (const float* f = std::get_if<float>(&arg)) return ok(*f);
  if (const Vec3* v = std::get_if<Vec3>(&arg)) return ok(v->x) && ok(v->y) && ok(v->z);
  return true;
}
}  // namespace

bool Engine::callMethod(Component& c, std::string_view method, const MessageArg& arg) {
  // A component without type information is treated like one whose type lacks the method: both are
  // logged and return false.
  const MessageInfo* m = c.typeInfo() ? c.typeInfo()->message(method) : nullptr;
  if (!m) {
    log_.error("no method '" + std::string(method) + "' on '" + c.object().path() + "' (" + c.typeName() + ")");
    return false;
  }
  return callMethod(c, *m, arg);
}

bool Engine::callMethod(Component& c, const MessageInfo& method, const MessageArg& arg) {
  const MessageInfo* m = &method;
  // Only failures pay for the text.
  auto where = [&] { return "'" + m->name + "' on '" + c.object().path() + "' (" + c.typeName() + ")"; };
  ArgType given = argTypeOf(arg);
  // Numbers from scripts and other outside senders get the same bounds as numbers in data files:
  // a torque of 3.4e38 would otherwise turn the physics to NaN.
  if (!messageNumbersInRange(arg)) {
    log_.error("method " + where() + " was sent an out-of-range number (finite, at most " +
               std::to_string(static_cast<long long>(detail::kMaxDataMagnitude)) + " in size): ignored");
    return false;
  }
  if (given == m->arg) {
    m->call(c, arg);
    return true;
  }
  // The one conversion made: an int 3 sent to a float method arrives as 3.0f. A float sent to an
  // int method is refused, as that could drop its fraction.
  if (given == ArgType::Int && m->arg == ArgType::Float) {
    m->call(c, MessageArg(static_cast<float>(std::get<int>(arg))));
    return true;
  }
  log_.error("method " + where() + " takes " + argTypeName(m->arg) + ", was sent " + argTypeName(given));
  return false;
}

// ---------------------------------------------------------------- objects

Object* Engine::createObject(std::string name, Transform* parent, bool active) {
  auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* o = owned.get();
  // objects_ is the sole owner. Parents, root lists and callers hold plain pointers, and
  // destroyImmediate looks a pointer up here before it reads through it.
  objects_[o] = std::move(owned);
  structureChanged();
  o->activeSelf_ = active;
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
    // Children take over the parent's persistence, so an object added under a kept root counts as
    // persistent too.
    o->persistent_ = parent->object().persistent_;
    o->refreshActive(parent->object().activeInHierarchy());
  } else {
    addRoot(o);
    // A root on a staging list is refreshed with false, so it stays inactive in the hierarchy even
    // when created with active = true, until it moves to a live list.
    o->refreshActive(isLiveRootList(o->rootList_));
  }
  return o;
}

void Engine::addRoot(Object* o) {
  // Persistence wins over staging, and staging over the scene. rootList_ remembers the choice,
  // since staging_ may have changed by the time the root is removed.
  std::vector<Object*>* list = o->persistent_ ? &persistentRoots_ : (staging_ ? staging_ : &sceneRoots_);
  list->push_back(o);
  o->rootList_ = list;
}

void Engine::removeRoot(Object* o) {
  if (!o->rootList_) return;
  auto& list = *o->rootList_;
  // The newest roots go first most often (staging leftovers, clones): search from the back.
  auto it = std::find(list.rbegin(), list.rend(), o);
  // A reverse iterator's base() points one past its element, so stepping on first gives the
  // forward position of the same one. In [A, B, C] with o = C, this erases C and not the end.
  if (it != list.rend()) list.erase(std::next(it).base());
  o->rootList_ = nullptr;
}

void Engine::detachRoots(const std::vector<Object*>& leaving) {
  // One pass per list instead of one search and shift per object: loads and unloads of scenes
  // with hundreds of thousands of roots stay linear.
  std::vector<std::vector<Object*>*> lists;
  for (Object* o : leaving) {
    if (!o->rootList_) continue;
    if (std::find(lists.begin(), lists.end(), o->rootList_) == lists.end()) lists.push_back(o->rootList_);
    // Marking first lets the single erase pass recognise leaving roots by a flag. The marks are
    // cleared below, and the roots then belong to no list until the caller assigns one.
    o->leavingRootList_ = true;
  }
  for (std::vector<Object*>* list : lists) std::erase_if(*list, [](Object* o) { return o->leavingRootList_; });
  for (Object* o : leaving) {
    o->leavingRootList_ = false;
    o->rootList_ = nullptr;
  }
}

void Engine::destroyRoots(const std::vector<Object*>& roots) {
  // Newest first: each root is then found at the back of its list and taken off without a shift,
  // and every root not yet destroyed stays findable for the hooks that run meanwhile.
  std::vector<Object*> doomed = roots;
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) destroyImmediate(*it);
}

void Engine::adoptRoot(Object* root) {
  // Children have no root list, so only parentless objects are moved. Afterwards the target list
  // decides the active state: a staging list switches the root off in the hierarchy.
  if (root->parent()) return;
  removeRoot(root);
  addRoot(root);
  root->refreshActive(isLiveRootList(root->rootList_));
}

void Engine::setSceneRoots(const std::vector<Object*>& roots) {
  // `roots` is usually the staging list that removeRoot erases from: walk a copy.
  std::vector<Object*> moving = roots;
  // Must come before the loop, because it resets rootList_. Roots already in sceneRoots_ that are
  // not among these stay there; this call appends and does not replace.
  detachRoots(moving);
  for (Object* o : moving) {
    sceneRoots_.push_back(o);
    o->rootList_ = &sceneRoots_;
  }
}

void Engine::keepAcrossLoads(Object* object) {
  if (!object) return;
  Object* root = &object->transform().root().object();
  if (root != object) log_.warning("'" + object->path() + "' is kept across loads with its root '" + root->name() + "'");
  // The whole tree is marked, inactive objects included, because createObject copies the flag from
  // the direct parent and addRoot reads it from the object itself.
  root->visit(true, [](const Object& o) {
    const_cast<Object&>(o).persistent_ = true;
    return true;
  });
  // Read before the move: a staged root is inactive just because its list is not live, so it has
  // to be refreshed once it sits on the persistent list.
  bool wasActive = root->activeInHierarchy();
  removeRoot(root);
  persistentRoots_.push_back(root);
  root->rootList_ = &persistentRoots_;
  if (!wasActive) root->refreshActive(true);
}

std::vector<Object*> Engine::roots() const {
  std::vector<Object*> out = sceneRoots_;
  out.insert(out.end(), persistentRoots_.begin(), persistentRoots_.end());
  return out;
}

void Engine::destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    // Asked at game time 10 with a delay of 2, the entry falls due at 12. The object is not marked
    // as destroying until then, so an immediate destroy can still overtake it.
    delayedDestroys_.push_back({Ref<Object>(object), time_.timePrecise() + delaySeconds});
    return;
  }
  if (object->destroying_) return;
  // Marking the subtree makes later requests for this object or its descendants return early
  // instead of queueing again.
  object->visit(true, [](const Object& o) {
    const_cast<Object&>(o).destroying_ = true;
    return true;
  });
  pendingObjectDestroys_.emplace_back(object);
}

void Engine::destroy(Component* component) {
  // Asking twice queues twice, but harmlessly: once the first entry frees the component, the
  // second reference is empty and processDestroys skips it.
  if (component) pendingComponentDestroys_.emplace_back(component);
}

void Engine::processDestroys() {
  double now = time_.timePrecise();
  for (auto& d : delayedDestroys_) {
    // kDueSlack lets an entry that misses its due time by a rounding error go now instead of a
    // frame later. The destroy call has no delay, so it feeds the pending queue below and does not
    // grow the list being walked.
    if (d.object && now + Time::kDueSlack >= d.due) {
      destroy(d.object.get());
      d.object = nullptr;
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
  // Hooks run here may ask for more destroys; they are handled in the same pass.
  for (size_t i = 0; i < pendingComponentDestroys_.size() || i < pendingObjectDestroys_.size(); ++i) {
    if (i < pendingComponentDestroys_.size()) {
      // Copied out of the vector, because a hook that asks for another destroy can reallocate it.
      // Both sizes are read again on every turn, which is how such late requests are reached.
      Ref<Component> c = pendingComponentDestroys_[i];
      if (c) freeComponent(c.get());
    }
    if (i < pendingObjectDestroys_.size()) {
      Ref<Object> o = pendingObjectDestroys_[i];
      if (o) destroyImmediate(o.get());
    }
  }
  pendingComponentDestroys_.clear();
  pendingObjectDestroys_.clear();
  compactComponents();
}

void Engine::freeComponent(Component* c) {
  if (c->destroying_) return;
  // Set before any hook, so that onDisable or onDestroy destroying the same component again
  // returns at once.
  c->destroying_ = true;
  structureChanged();
  componentStoppedLive(*c);
  if (c->created_) c->onDestroy();
  scheduler_.stopOwnedBy(*c);
  scheduler_.cancelInvoke(*c, "");
  unlistComponent(*c);
  auto& list = c->object_->components_;
  // Erasing the owning pointer frees the component, so this has to be the last step. The component
  // must still be in its object's list.
  list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
}

void Engine::destroyImmediate(Object* object) {
  // Looks up the address without reading through it, so a pointer to an object already freed is
  // turned away.
  if (!object || !objects_.count(object)) return;
  structureChanged();
  std::vector<Object*> subtree;
  object->visit(true, [&](const Object& o) {
    subtree.push_back(const_cast<Object*>(&o));
    return true;
  });
  // The teardown goes in passes over the subtree: mark, disable, onDestroy, unlink, free. No
  // memory is released until all these hooks have run, so they can still reach other objects of
  // the subtree.
  for (Object* o : subtree) o->destroying_ = true;
  for (Object* o : subtree) {
    scheduler_.stopOnObject(*o);
    // By index: a disable hook may add components.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // Keeps componentBecameLive from enabling it again, and makes freeComponent return early if
      // the component also waits in the destroy queue.
      c->destroying_ = true;
      componentStoppedLive(*c);
    }
    o->activeInHierarchy_ = false;
  }
  for (Object* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_) c->onDestroy();
    }
  }
  if (object->parent()) {
    object->transform_.detachFromParent();
  } else {
    removeRoot(object);
  }
  // Goes backwards through the visit order. Each component leaves the scheduler and the hook lists
  // before components_.clear() frees it, so neither keeps a dangling pointer.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Object* o = *it;
    for (auto& c : o->components_) {
      scheduler_.stopOwnedBy(*c);
      scheduler_.cancelInvoke(*c, "");
      unlistComponent(*c);
    }
    o->components_.clear();
    o->transform_.children_.clear();
    objects_.erase(o);
  }
}

// Turns [A, null, C] into [A, C] and changes C's slot from 2 to 1. When a walk blocks it,
// componentsHaveHoles_ stays set and a later call does the work.
void Engine::compactComponents() {
  // A hook may unload the scene while the frame walks the list by index; the end of the frame compacts.
  if (!componentsHaveHoles_ || walkingComponents_ > 0) return;
  componentsHaveHoles_ = false;
  for (int m = 0; m < kCallMomentCount; ++m) {
    std::vector<Component*>& list = momentLists_[m];
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->momentSlots_[m] = static_cast<int>(i);
  }
}

void Engine::notifySceneUnload() {
  for (auto& s : systems_) s->onSceneUnload();
}

void Engine::unloadScene() {
  notifySceneUnload();
  // Persistent roots are untouched. Systems hear about the unload once while the objects still
  // exist and once after they are gone.
  destroyRoots(sceneRoots_);
  compactComponents();
  for (auto& s : systems_) s->onSceneUnloaded();
}

// ---------------------------------------------------------------- finding

namespace {
bool pathMatches(const Object& o, const std::vector<std::string_view>& parts, bool fromRoot) {
  const Object* cur = &o;
  // Compares from the last part upwards. For A/B/C, "B/C" matches, but "/B/C" does not: A is left
  // over, and a path from the root must end with no parent remaining.
  for (size_t i = parts.size(); i-- > 0;) {
    if (!cur || cur->name() != parts[i]) return false;
    cur = cur->parent();
  }
  return !fromRoot || cur == nullptr;
}
}  // namespace

Object* Engine::find(std::string_view nameOrPath) const {
  bool fromRoot = nameOrPath.starts_with("/");
  if (fromRoot) nameOrPath.remove_prefix(1);
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The <= lets the last part through and gives an empty name one empty part, so parts.back()
  // below is always valid. "A/B" yields A at 0 and B at 2, then stops at 4.
  while (start <= nameOrPath.size()) {
    size_t slash = nameOrPath.find('/', start);
    if (slash == std::string_view::npos) slash = nameOrPath.size();
    parts.push_back(nameOrPath.substr(start, slash - start));
    start = slash + 1;
  }
  Object* found = nullptr;
  for (Object* root : roots()) {
    // Inactive objects are passed over. Returning false ends the visit at the first match, so
    // hierarchy order decides between equal names.
    root->visit(false, [&](const Object& o) {
      if (o.name() == parts.back() && pathMatches(o, parts, fromRoot)) found = const_cast<Object*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

Object* Engine::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  for (Object* root : roots()) {
    root->visit(false, [&](const Object& o) {
      if (o.tag() == tag) found = const_cast<Object*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* root : roots()) {
    root->visit(false, [&](const Object& o) {
      if (o.tag() == tag) out.push_back(const_cast<Object*>(&o));
      return true;
    });
  }
  return out;
}

// ---------------------------------------------------------------- templates and clones

Object* Engine::instantiate(std::string_view templatePath, Transform* parent) {
  LoadContext ctx(*this, "instantiate('" + std::string(templatePath) + "')");
  bool wantActive = true;
  Object* root = templates_.build(templatePath, ctx, &wantActive);
  if (!root) {
    for (const auto& e : ctx.errors()) log_.error(e.describe());
    log_.error("object template '" + std::string(templatePath) + "' could not be made");
    return nullptr;
  }
  root->setName(root->name() + "(Clone)");
  if (parent) root->transform().setParent(parent, false);
  // Switched on last, so hooks that run on activation see the final name and parent.
  root->setActive(wantActive);
  return root;
}

Object* Engine::cloneTree(const Object& original, Transform* parent, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
  // The copy's root starts inactive whatever the original is, which holds the whole tree inactive
  // while it is filled. Descendants keep their own active flag, to take effect when the root is
  // switched on.
  Object* copy = createObject(original.name(), parent, parent ? original.activeSelf() : false);
  copy->setTag(original.tag());
  copy->setLayer(original.layer());
  copy->transform().setLocalPose(original.transform().localPosition(), original.transform().localRotation());
  copy->transform().setLocalScale(original.transform().localScale());
  map.add(&original, copy);
  for (const auto& c : original.components()) {
    if (c->destroying_) continue;
    const TypeInfo* info = c->typeInfo();
    if (!info || !info->create) {
      log_.warning("'" + original.path() + "': a component of an unregistered type is not cloned");
      continue;
    }
    std::unique_ptr<Component> made = info->create();
    made->enabled_ = c->enabled_;
    // typeid on a reference to a polymorphic object gives its actual type, not Component.
    const Component& originalComponent = *c;
    Component* raw = copy->attach(std::move(made), typeid(originalComponent));
    map.add(c.get(), raw);
    pairs.emplace_back(c.get(), raw);
  }
  for (Transform* child : original.transform().children()) cloneTree(child->object(), &copy->transform(), map, pairs);
  return copy;
}

Object* Engine::clone(const Object& original, Transform* parent) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  Object* copy = cloneTree(original, nullptr, map, pairs);
  // Fields are copied only once the whole tree exists and the map is complete; otherwise a
  // reference to a sibling cloned later would find no counterpart. cloneTree pairs only components
  // that have type information, so it is not tested again.
  for (auto& [from, to] : pairs) {
    for (const FieldInfo& f : from->typeInfo()->fields) f.copy(*from, *to, map);
  }
  copy->setName(original.name() + "(Clone)");
  if (parent) {
    copy->transform().setParent(parent, false);
  } else {
    // Without a parent the copy is a root, so it takes the original's world pose; the local pose
    // set by cloneTree would misplace a copy of a nested object.
    copy->transform().setPose(original.transform().position(), original.transform().rotation());
  }
  // Comes after fields, name and placement, so the copy's onEnable hooks find them in place.
  copy->setActive(original.activeSelf());
  return copy;
}

}  // namespace bl
