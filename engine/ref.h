// Intrusive reference counting shared by every engine object.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Base of every counted object. A new object has a count of 1 and belongs to whoever made it;
// autorelease() hands that reference to the frame's pool, which releases it when the frame
// ends (so an object that nobody retained lives until the end of the frame).
// Memory of every Ref-derived object is zero-filled before its constructor runs.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  // Drops one reference; deletes the object at zero. Releasing more than retained logs and
  // does nothing.
  void release();
  // Gives one reference to the autorelease pool; returns this.
  Ref* autorelease();
  unsigned referenceCount() const { return refCount_; }

  static void* operator new(std::size_t size);
  static void operator delete(void* p);

 protected:
  Ref();
  virtual ~Ref();

 private:
  unsigned refCount_;
};

// The pool drained by the director at the end of every frame (and by the test driver).
class AutoreleasePool {
 public:
  // Releases every object handed over since the last drain, once per hand-over.
  static void drain();
  static std::size_t pendingCount();
  static void add(Ref* object);
};

// Owning pointer that retains on copy/assign and releases on reset/destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
  RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept { std::swap(p_, o.p_); return *this; }
  RefPtr& operator=(T* p) { reset(p); return *this; }

  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = p_;
    p_ = p;
    if (old) old->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const T* p) const { return p_ == p; }
  bool operator!=(const T* p) const { return p_ != p; }

 private:
  T* p_ = nullptr;
};

// new T(args...), then init(); on success the object is autoreleased and returned, on failure
// it is deleted and nullptr is returned. The usual body of a static create().
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  if (!object->init()) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
