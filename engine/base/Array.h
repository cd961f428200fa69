#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

// A reference-counted, retaining list of values (strings, numbers, arrays,
// dictionaries...). Shared by pointer between owners that must see the same list.
class Array : public Ref {
  public:
    static Array* create();

    void addObject(Ref* object) { items_.pushBack(object); }
    void insertObject(Ref* object, size_t index) { items_.insert(index, object); }
    void removeObjectAtIndex(size_t index) { items_.erase(index); }
    bool removeObject(Ref* object) { return items_.eraseObject(object); }
    void removeAllObjects() { items_.clear(); }

    size_t count() const { return items_.size(); }
    Ref* objectAtIndex(size_t index) const {
        return index < items_.size() ? items_[index] : nullptr;
    }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    bool containsObject(Ref* object) const { return items_.contains(object); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    Array() = default;
    Vector<Ref*> items_;
};

}  // namespace engine
