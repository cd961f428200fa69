#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/asset_builder/Manifest.h"

namespace assettest {

// The manifest, read once, and lookups by name.
const std::vector<assetbuilder::ManifestEntry>& manifest();
// The manifest entry of `name`, or null when the manifest does not list it.
const assetbuilder::ManifestEntry* findEntry(const std::string& name);
// Full path of `name` in the built asset folder.
std::string builtPath(const std::string& name);

// A property-list value as the test needs it: a string/number text, an array or a dict.
struct PlistValue {
    enum class Type { Text, Array, Dict, Other };
    Type type = Type::Other;
    std::string text;
    std::vector<PlistValue> items;                         // array elements
    std::vector<std::pair<std::string, PlistValue>> keys;  // dict entries, in file order

    // The dict entry `key`, or null.
    const PlistValue* get(const std::string& key) const;
};

// Reads an XML property list's root value; returns false (with `error`) when it does not parse.
bool readPlist(const std::string& path, PlistValue& root, std::string& error);

}  // namespace assettest
