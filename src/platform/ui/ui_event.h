#pragma once
// Listeners added in code to a UI event (a click, a value change). A listener
// may be tied to an owner object: it is skipped once the owner is destroyed,
// so what an object subscribes dies with it. Listeners may add and remove
// listeners while the event runs; those changes count from the next run.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace bl {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for remove().
  int add(Listener listener) { return add(Ref<Object>(), false, std::move(listener)); }
  int add(const Ref<Object>& owner, Listener listener) { return add(owner, true, std::move(listener)); }
  void remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  void invoke(Args... args) const {
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
      if (e.owned && !e.owner) continue;
      if (e.listener) e.listener(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Ref<Object> owner;
    bool owned;
    Listener listener;
  };
  int add(const Ref<Object>& owner, bool owned, Listener listener) {
    const int id = nextId_++;
    entries_.push_back({id, owner, owned, std::move(listener)});
    return id;
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace bl
