#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class String;
class Array;

// A reference-counted, retaining map from text keys to values.
class Dictionary : public Ref {
  public:
    static Dictionary* create();

    // Stores `object` under `key`, replacing (and releasing) any earlier value.
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    // The value under `key`, or null.
    Ref* objectForKey(const std::string& key) const;
    // The value under `key` when it is a String, else null.
    String* stringForKey(const std::string& key) const;
    // The value under `key` when it is an Array, else null.
    Array* arrayForKey(const std::string& key) const;
    // The value under `key` when it is a Dictionary, else null.
    Dictionary* dictionaryForKey(const std::string& key) const;
    // A number, bool or numeric string under `key` as a double, else `fallback`.
    double numberForKey(const std::string& key, double fallback = 0) const;

    size_t count() const { return items_.size(); }
    std::vector<std::string> allKeys() const;

  private:
    Dictionary() = default;
    std::map<std::string, RefPtr<Ref>> items_;
};

}  // namespace engine
