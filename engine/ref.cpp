#include "engine/ref.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {
std::vector<Ref*>& pool() {
  static std::vector<Ref*> objects;
  return objects;
}
}  // namespace

void* Ref::operator new(std::size_t size) {
  // Game objects rely on members the constructor leaves alone starting at zero.
  void* p = ::operator new(size);
  std::memset(p, 0, size);
  return p;
}

void Ref::operator delete(void* p) { ::operator delete(p); }

Ref::Ref() : refCount_(1) {}

Ref::~Ref() = default;

void Ref::retain() { ++refCount_; }

void Ref::release() {
  if (refCount_ == 0) {
    logTag(LogPriority::Error, "engine", "release of an object with no references left");
    return;
  }
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::add(this);
  return this;
}

void AutoreleasePool::add(Ref* object) {
  if (object) pool().push_back(object);
}

void AutoreleasePool::drain() {
  // Destructors may autorelease again; keep going until the pool stays empty.
  while (!pool().empty()) {
    std::vector<Ref*> objects;
    objects.swap(pool());
    for (Ref* o : objects) o->release();
  }
}

std::size_t AutoreleasePool::pendingCount() { return pool().size(); }

}  // namespace engine
