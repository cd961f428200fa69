#pragma once

namespace engine {

// Intrusive reference count shared by every engine object.
//
// A new object starts with a count of 1 owned by its creator. `autorelease()`
// hands that reference to the current autorelease pool, which releases it when
// the frame ends; whoever wants to keep the object past the frame retains it.
// Nodes retain their children, so a node added to a running scene lives as long
// as it stays in the tree.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Adds one reference.
    void retain();
    // Drops one reference; deletes the object when none remain.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    // Number of references held, including pending autoreleases.
    unsigned referenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    unsigned referenceCount_ = 1;
};

// Hands a new object's first reference to the autorelease pool; returns it.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// Creates a T with `new`, runs its two-phase `init(args...)` and hands it to the
// autorelease pool. Returns null (and deletes the object) when init fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
