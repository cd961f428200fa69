#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// A vector of reference-counted objects that retains every element it holds
// and releases it when the element is removed or the vector dies.
template <class T>
class Vector {
  public:
    Vector() = default;
    Vector(const Vector& other) : items_(other.items_) { retainAll(); }
    Vector(Vector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            std::swap(items_, copy.items_);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        std::swap(items_, other.items_);
        return *this;
    }

    void pushBack(T item) {
        item->retain();
        items_.push_back(item);
    }
    void insert(size_t index, T item) {
        item->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    // Removes the first occurrence of `item`; returns whether it was there.
    bool eraseObject(T item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end())
            return false;
        items_.erase(it);
        item->release();
        return true;
    }
    void erase(size_t index) {
        T item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    void clear() {
        std::vector<T> old;
        old.swap(items_);
        for (T item : old)
            item->release();
    }

    T at(size_t index) const { return items_.at(index); }
    T operator[](size_t index) const { return items_[index]; }
    T front() const { return items_.front(); }
    T back() const { return items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(T item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    ptrdiff_t indexOf(T item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : it - items_.begin();
    }

    // Read-only iteration; elements may not be replaced through it.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // The raw pointers, for sorting in place (the set of elements is unchanged).
    std::vector<T>& raw() { return items_; }

  private:
    void retainAll() {
        for (T item : items_)
            item->retain();
    }
    std::vector<T> items_;
};

}  // namespace engine
