#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds references handed over by `Ref::autorelease()` and releases them when
// drained. The director drains the pool at the end of every frame, so an object
// nobody retained during the frame is deleted then.
class AutoreleasePool {
  public:
    // The pool objects are added to; one per process.
    static AutoreleasePool& current();

    // Takes over one reference of `object`.
    void add(Ref* object);
    // Releases every reference held. Objects released here may autorelease
    // others; those are released in the same drain.
    void drain();
    // True when `object` has a pending release in this pool.
    bool contains(const Ref* object) const;
    // Number of pending releases.
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
