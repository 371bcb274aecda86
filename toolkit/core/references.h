// Who keeps what alive in the toolkit.
//
// A parent owns its children and a view owns its control, through Ref. Whatever only remembers an object (hover,
// capture, focus, timers, animations) holds a Weak, which reads as null once the object is gone. Whoever calls a
// handler holds a Ref until it returns, so a handler may remove its own view.
#pragma once

#include <utility>

class Counted;
class WeakLink;

// A virtual base, so that a class with several roles still has one list of those who point at it.
class WeakTarget {
 public:
  WeakTarget() = default;
  WeakTarget(const WeakTarget&) = delete;
  WeakTarget& operator=(const WeakTarget&) = delete;

  // What has to be held to keep this object whole during a call, if anything can.
  virtual Counted* Keeper() { return nullptr; }

 protected:
  ~WeakTarget() { ClearWeakReferences(); }
  void ClearWeakReferences();

 private:
  friend class WeakLink;
  WeakLink* first_link_ = nullptr;
};

class WeakLink {
 public:
  WeakLink(const WeakLink&) = delete;
  WeakLink& operator=(const WeakLink&) = delete;

 protected:
  WeakLink() = default;
  ~WeakLink() { Unlink(); }

  bool IsLinked() const { return points_here_ != nullptr; }

  void Link(WeakTarget& target) {
    points_here_ = &target.first_link_;
    next_ = std::exchange(target.first_link_, this);
    if (next_) next_->points_here_ = &next_;
  }

  void Unlink() {
    if (!IsLinked()) return;
    if (next_) next_->points_here_ = points_here_;
    *std::exchange(points_here_, nullptr) = next_;
  }

 private:
  friend class WeakTarget;
  WeakLink** points_here_ = nullptr;
  WeakLink* next_ = nullptr;
};

inline void WeakTarget::ClearWeakReferences() {
  while (first_link_) first_link_->Unlink();
}

template <typename T>
class Weak : private WeakLink {
 public:
  Weak() = default;
  Weak(T* object) { *this = object; }  // NOLINT: stands in for a pointer.
  Weak(const Weak& other) : Weak(other.Get()) {}

  Weak& operator=(const Weak& other) {
    if (this != &other) *this = other.Get();
    return *this;
  }
  Weak& operator=(T* object) {
    Unlink();
    object_ = object;
    if (object) Link(*object);
    return *this;
  }

  T* Get() const { return IsLinked() ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  operator T*() const { return Get(); }  // NOLINT

 private:
  T* object_ = nullptr;
};

// An object on the heap that is deleted with its last Ref.
class Counted : public virtual WeakTarget {
 public:
  Counted* Keeper() override { return this; }

  void AddRef() { ++count_; }

  void Release() {
    if (--count_ != 0) return;
    count_ = 1;  // A Ref taken and dropped by a destructor must not delete the object again.
    ClearWeakReferences();
    delete this;
  }

 protected:
  virtual ~Counted() = default;

 private:
  int count_ = 0;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object) {  // NOLINT: stands in for a pointer.
    if (object_) object_->AddRef();
  }
  Ref(const Weak<T>& weak) : Ref(weak.Get()) {}  // NOLINT
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  // The analyzer cannot see the count that other owners hold, so it may take the release of any Ref for the last
  // one, and the release of a second Ref to the same object for a use after free.
  ~Ref() {
    if (object_) object_->Release();  // NOLINT(clang-analyzer-cplusplus.NewDelete)
  }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  operator T*() const { return object_; }  // NOLINT

 private:
  T* object_ = nullptr;
};

// Calls `call(object)`; an object that is counted, or is a control, lasts until that returns.
template <typename T, typename Call>
void CallHeld(T& object, Call call) {
  const Ref<Counted> held = object.Keeper();
  call(object);
}
