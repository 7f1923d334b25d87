#pragma once
// Handles to engine objects that read as absent once the object is destroyed.
#include <cstddef>
#include <type_traits>

namespace bl {

// Shared between an engine object and every handle to it. The object clears
// `target` when it dies; the block itself lives until the last handle lets go.
struct Lifeline {
  void* target = nullptr;
  int refs = 0;
};

// Base of everything a Ref can point to (objects and components).
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();
  Lifeline* lifeline() const { return lifeline_; }

 private:
  Lifeline* lifeline_;
};

void retainLifeline(Lifeline* line);
void releaseLifeline(Lifeline* line);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { reset(object); }
  Ref(T& object) { reset(&object); }
  Ref(const Ref& other) : line_(other.line_), ptr_(other.ptr_) { retainLifeline(line_); }
  Ref(Ref&& other) noexcept : line_(other.line_), ptr_(other.ptr_) {
    other.line_ = nullptr;
    other.ptr_ = nullptr;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }
  ~Ref() { releaseLifeline(line_); }

  Ref& operator=(const Ref& other) {
    if (this != &other) {
      retainLifeline(other.line_);
      releaseLifeline(line_);
      line_ = other.line_;
      ptr_ = other.ptr_;
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      releaseLifeline(line_);
      line_ = other.line_;
      ptr_ = other.ptr_;
      other.line_ = nullptr;
      other.ptr_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* object) {
    reset(object);
    return *this;
  }

  // The object, or nullptr when it was never set or has been destroyed.
  T* get() const { return line_ && line_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  void reset(T* object) {
    Lifeline* line = object ? static_cast<const Tracked*>(object)->lifeline() : nullptr;
    retainLifeline(line);
    releaseLifeline(line_);
    line_ = line;
    ptr_ = object;
  }

  Lifeline* line_ = nullptr;
  T* ptr_ = nullptr;
};

}  // namespace bl
