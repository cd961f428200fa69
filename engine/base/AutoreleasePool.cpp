/*
 * Keeps pending releases in a plain list, so an object added twice is released twice.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // A release may run a destructor that calls add(); swapping keeps that from invalidating
        // this loop.
        batch.swap(objects_);
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
