/*
 * Keeps values by text key in an ordered map whose RefPtr entries hold the references. The typed
 * readers go through objectForKey() and then dynamic_cast, so a missing key and a value of another
 * type look the same to the caller. Returned pointers are borrowed: they last only while something
 * still retains the object.
 */
#include "engine/base/Dictionary.h"

#include "engine/base/Array.h"
#include "engine/base/Number.h"
#include "engine/base/String.h"

namespace engine {

Dictionary* Dictionary::create() {
    auto* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    // A null object removes the key, so no null is stored and count() covers real values only.
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    items_[key] = object;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    items_.erase(key);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second.get();
}

String* Dictionary::stringForKey(const std::string& key) const {
    return dynamic_cast<String*>(objectForKey(key));
}

Array* Dictionary::arrayForKey(const std::string& key) const {
    return dynamic_cast<Array*>(objectForKey(key));
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const {
    return dynamic_cast<Dictionary*>(objectForKey(key));
}

double Dictionary::numberForKey(const std::string& key, double fallback) const {
    Ref* value = objectForKey(key);
    // dynamic_cast of null gives null, so a missing key falls through all three tests to
    // `fallback`.
    if (auto* number = dynamic_cast<Number*>(value))
        return number->doubleValue();
    if (auto* truth = dynamic_cast<Bool*>(value))
        return truth->value() ? 1 : 0;
    if (auto* text = dynamic_cast<String*>(value))
        return text->doubleValue();
    return fallback;
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    // The map iterates in key order: "b" stored before "a" still comes out after it.
    for (const auto& [key, value] : items_)
        keys.push_back(key);
    return keys;
}

}  // namespace engine
