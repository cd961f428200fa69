/*
 * Gives the asset tests the manifest and the property lists in a form they can query. The manifest
 * is loaded on first use and kept for the whole run, and findEntry() indexes it by name.
 * readPlist() parses a file with pugixml and lets convert() turn its root value into a PlistValue
 * tree.
 */
#include "tests/assets/AssetFiles.h"

#include <pugixml.hpp>

namespace assettest {

namespace {

// Calls itself for nested values. Elements of another kind, such as true or false, come out as
// Other with no text.
PlistValue convert(const pugi::xml_node& node) {
    PlistValue value;
    std::string name = node.name();
    if (name == "dict") {
        value.type = PlistValue::Type::Dict;
        std::string key;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            // A key is remembered until the value after it arrives: key "w" followed by integer 3
            // is stored as ("w", Text "3").
            if (std::string(child.name()) == "key")
                key = child.text().get();
            else
                value.keys.emplace_back(key, convert(child));
        }
    } else if (name == "array") {
        value.type = PlistValue::Type::Array;
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element)
                value.items.push_back(convert(child));
    } else if (name == "string" || name == "integer" || name == "real") {
        value.type = PlistValue::Type::Text;
        value.text = node.text().get();
    }
    return value;
}

}  // namespace

const std::vector<assetbuilder::ManifestEntry>& manifest() {
    static const std::vector<assetbuilder::ManifestEntry> entries =
        assetbuilder::readManifest(CK_ASSET_MANIFEST);
    return entries;
}

const assetbuilder::ManifestEntry* findEntry(const std::string& name) {
    static const std::map<std::string, const assetbuilder::ManifestEntry*> byName = [] {
        std::map<std::string, const assetbuilder::ManifestEntry*> map;
        // The pointers stay valid because the list is static and const. With duplicate names the
        // last entry wins.
        for (const auto& entry : manifest())
            map[entry.name] = &entry;
        return map;
    }();
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

std::string builtPath(const std::string& name) {
    return std::string(CK_TEST_ASSETS) + "/" + name;
}

const PlistValue* PlistValue::get(const std::string& key) const {
    // With a repeated key the first entry is returned.
    for (const auto& entry : keys)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

bool readPlist(const std::string& path, PlistValue& root, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        error = result.description();
        return false;
    }
    pugi::xml_node plist = doc.child("plist");
    pugi::xml_node first = plist.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    // pugixml returns an empty node for a missing child, so the steps above need no checks of
    // their own. On failure, root is left unchanged.
    if (!plist || !first) {
        error = "no <plist> root value";
        return false;
    }
    root = convert(first);
    return true;
}

}  // namespace assettest
