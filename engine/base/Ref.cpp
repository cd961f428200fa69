/*
 * Counts references in a plain unsigned and deletes the object when the last one goes. The count
 * is not atomic, so threads must not change it at the same time.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    assertLog(referenceCount_ > 0, "release of an object with no references");
    // The count is already 0 while the destructor runs; a release made then must not wrap it
    // around.
    if (referenceCount_ == 0)
        return;
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace engine
