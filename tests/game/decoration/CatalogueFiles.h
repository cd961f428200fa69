#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PropertyList.h"

// Catalogue files made by the decoration tests, and an asset root that serves
// them under the game's own file names.
namespace cataloguefiles {

// The type names of the catalogue the game ships, in the order of its strip,
// read from the asset root's types file: the tests follow the catalogue, so a
// type added there needs no test changed.
inline std::vector<std::string> shippedTypeNames() {
    std::vector<std::string> names;
    engine::Dictionary* root = engine::PropertyList::dictionaryFromFile("MakeTypesConfig.plist");
    engine::Array* types = root ? root->arrayForKey("ALLTypes") : nullptr;
    for (size_t i = 0; types && i < types->count(); ++i) {
        auto* type = dynamic_cast<engine::Dictionary*>(types->objectAtIndex(i));
        engine::String* name = type ? type->stringForKey("TypeName") : nullptr;
        names.push_back(name ? name->value() : "");
    }
    return names;
}

// Index of `type` in the shipped catalogue, or -1.
inline int shippedTypeIndex(const std::string& type) {
    std::vector<std::string> names = shippedTypeNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == type)
            return static_cast<int>(i);
    return -1;
}

// A unit dictionary of a units file; empty values are left out.
struct Unit {
    std::string icon, hsvBase, image;
};

inline std::string entry(const std::string& key, const std::string& value) {
    return value.empty() ? "" : "<key>" + key + "</key><string>" + value + "</string>";
}

// A units file: each type name with its units, in order.
inline std::string unitsPlist(const std::vector<std::pair<std::string, std::vector<Unit>>>& types) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const auto& [name, units] : types) {
        text += "<key>" + name + "</key><array>";
        for (const Unit& unit : units) {
            text += "<dict>" + entry("IconName", unit.icon) +
                    entry("HSVBaseImageName", unit.hsvBase) + entry("ImageName", unit.image) +
                    "</dict>";
        }
        text += "</array>";
    }
    return text + "</dict></plist>";
}

// A types file: each type name with its icon picture ("" for no "IconImageName").
inline std::string typesPlist(const std::vector<std::pair<std::string, std::string>>& types) {
    std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ALLTypes</key><array>";
    for (const auto& [name, icon] : types)
        text += "<dict>" + entry("TypeName", name) + entry("IconImageName", icon) + "</dict>";
    return text + "</array></dict></plist>";
}

// A type of a types file with how its units are treated ("" and 0 leave a key out).
struct Type {
    std::string name, placement = "", iconKey = "";
    double iconScale = 0;
};

inline std::string typesPlistOf(const std::vector<Type>& types) {
    std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ALLTypes</key><array>";
    for (const Type& type : types) {
        text += "<dict>" + entry("TypeName", type.name) + entry("Placement", type.placement) +
                entry("IconKey", type.iconKey);
        if (type.iconScale > 0)
            text += "<key>IconScale</key><real>" + std::to_string(type.iconScale) + "</real>";
        text += "</dict>";
    }
    return text + "</array></dict></plist>";
}

// `count` units of a type whose pictures exist in the built assets (`type` "sprinkles":
// sprinklesNN.png, cycling through the twelve).
inline std::vector<Unit> sprinkles(int count) {
    std::vector<Unit> units;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "sprinkles%02d.png", i % 12 + 1);
        units.push_back({name, "", "unit" + std::to_string(i) + ".png"});
    }
    return units;
}

// Makes `dataDir`/assets/ the asset root: the built assets, with the two
// catalogue files replaced by `types` and `units` ("" keeps the shipped one).
inline void useCatalogue(const std::string& dataDir, const std::string& types,
                         const std::string& units) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(dataDir) / "assets";
    fs::create_directories(root);
    for (const fs::directory_entry& item : fs::directory_iterator(CK_TEST_ASSETS)) {
        std::string name = item.path().filename().string();
        bool replaced = (name == "MakeTypesConfig.plist" && !types.empty()) ||
                        (name == "Make12UnitsConfig.plist" && !units.empty());
        if (!replaced)
            fs::create_symlink(item.path(), root / name);
    }
    if (!types.empty())
        std::ofstream(root / "MakeTypesConfig.plist") << types;
    if (!units.empty())
        std::ofstream(root / "Make12UnitsConfig.plist") << units;
    engine::FileSystem::getInstance().setAssetRoot(root.string());
}

}  // namespace cataloguefiles
