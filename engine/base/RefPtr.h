/*
 * Ties one reference to the lifetime of a pointer. Copying, or taking a raw pointer, retains the
 * object, while moving passes the reference on without touching the count. The assignments build a
 * temporary and swap with it, so the old object is released only after the new one is in place.
 */
#pragma once

#include <utility>

namespace engine {

// A retaining pointer to a reference-counted object: holds one reference for as
// long as it points at the object.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    // Adds a reference of its own: a new object goes from 1 to 2, and its creator still has to
    // give up the first.
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design
        if (object_)
            object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        // Retaining before releasing makes self-assignment harmless: a count of 1 goes to 2 and
        // back, never to 0.
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        if (object_)
            std::exchange(object_, nullptr)->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

  private:
    T* object_ = nullptr;
};

}  // namespace engine
