// The files that name other files: the decoration catalogue, the sparkle particles and the
// splash armature name only files of the manifest, and the pictures the screens place
// together have sizes that fit their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "flavors/FlavorList.h"
#include "tests/assets/AssetFiles.h"

using assettest::builtPath;
using assettest::findEntry;
using assettest::PlistValue;

namespace {

// Reads the built property lists and the armature JSON, looks up the files they name in the
// manifest, and holds the listed sizes against the limits of the places the pictures go. Sizes
// come from the manifest's text, so no picture is decoded here. sizeOf and readBuiltPlist record a
// failure themselves and still return a value, which lets a test go on and report more than one
// fault. catalogueTypes links the two catalogue files: the type names it takes from the first are
// the keys and folder names that the units test looks up.
struct PixelSize {
    int width = 0, height = 0;
};

// The manifest size of `name`; fails the test when it is not listed as a picture.
PixelSize sizeOf(const std::string& name) {
    PixelSize size;
    const assetbuilder::ManifestEntry* entry = findEntry(name);
    // An unlisted name comes back as 0 x 0 after its failure, so a caller's upper limits then pass
    // and its lower limits fail a second time.
    if (!entry) {
        ADD_FAILURE() << name << " is not in the manifest";
        return size;
    }
    EXPECT_TRUE(assetbuilder::parsePixelSize(entry->size, size.width, size.height))
        << name << " is not a picture";
    return size;
}

// A failed read is recorded but does not stop the caller, so callers must be ready for get() to
// return null on what comes back.
PlistValue readBuiltPlist(const std::string& name) {
    PlistValue root;
    std::string error;
    EXPECT_TRUE(assettest::readPlist(builtPath(name), root, error)) << name << ": " << error;
    return root;
}

// Takes null so that it can wrap get() directly; a missing key and an empty text therefore look
// the same to the caller.
std::string text(const PlistValue* value) {
    return value ? value->text : std::string();
}

// The highlighted look of a type icon: the name up to its first "." followed by "_h.png".
std::string highlighted(const std::string& name) {
    // "frosting.png" gives "frosting_h.png"; with no "." in the name, find returns npos, substr
    // keeps all of it and the suffix is simply added.
    return name.substr(0, name.find('.')) + "_h.png";
}

// A decoration type as the built catalogue describes it.
struct Type {
    // iconKey is not a file name but the key under which each unit of this type keeps its icon's
    // name.
    std::string name, placement, iconKey;
};

// Keeps the file's order and skips no entry, so index i here is also index i of the ALLTypes
// array. A catalogue without ALLTypes gives an empty list.
std::vector<Type> catalogueTypes() {
    PlistValue root = readBuiltPlist("MakeTypesConfig.plist");
    const PlistValue* types = root.get("ALLTypes");
    std::vector<Type> found;
    for (const PlistValue& type : types ? types->items : std::vector<PlistValue>{}) {
        std::string iconKey = text(type.get("IconKey"));
        found.push_back({text(type.get("TypeName")), text(type.get("Placement")),
                         iconKey.empty() ? "IconName" : iconKey});
    }
    return found;
}
const std::vector<std::string> kFlavors(flavors::kNames, flavors::kNames + flavors::kCount);

TEST(CatalogueFilesTest, TypesComeInOrderWithBothIconLooks) {
    const std::vector<Type> types = catalogueTypes();
    // Must stop the test, not just fail it: front() below needs at least one type.
    ASSERT_GE(types.size(), 5u);
    EXPECT_EQ(types.front().name, "frosting");  // the first the strip offers: paint first
    // The empty string lets a type go without a placement, since text() turns a missing key into
    // "".
    const std::set<std::string> placements = {"background", "coat", "kept", "bitten", "pen", ""};
    PlistValue root = readBuiltPlist("MakeTypesConfig.plist");
    for (size_t i = 0; i < types.size(); ++i) {
        // The catalogue is read again because Type does not carry IconImageName; the shared order
        // makes the index match.
        const PlistValue& type = root.get("ALLTypes")->items[i];
        EXPECT_FALSE(types[i].name.empty()) << "type " << i << " has no name";
        EXPECT_TRUE(placements.count(types[i].placement)) << types[i].placement;
        std::string icon = text(type.get("IconImageName"));
        ASSERT_FALSE(icon.empty()) << types[i].name;
        for (const std::string& name : {icon, highlighted(icon)}) {
            PixelSize size = sizeOf(name);
            EXPECT_LE(size.width, 150) << name << " is wider than its 152-unit cell";
            EXPECT_LE(size.height, 130) << name << " is taller than its 133-unit cell";
        }
    }
}

TEST(CatalogueFilesTest, EveryUnitHasItsIconAndPicture) {
    PlistValue root = readBuiltPlist("Make12UnitsConfig.plist");
    for (const Type& catalogued : catalogueTypes()) {
        const std::string& type = catalogued.name;
        // The units file is a dict keyed by type name, each value being the array of that type's
        // units.
        const PlistValue* units = root.get(type);
        ASSERT_NE(units, nullptr) << "no units for " << type;
        // Two full rows of the panel; the pen's units are its three sizes.
        EXPECT_GE(units->items.size(), catalogued.placement == "pen" ? 3u : 8u) << type;
        for (const PlistValue& unit : units->items) {
            std::string icon = text(unit.get(catalogued.iconKey));
            std::string image = text(unit.get("ImageName"));
            ASSERT_FALSE(icon.empty()) << type << " unit without an icon";
            ASSERT_FALSE(image.empty()) << type << " unit without a picture";
            PixelSize iconSize = sizeOf("decoration/icon_" + type + "/" + icon);
            // Only the longer side counts: an icon of 100 leaves 10 units free at either end of
            // its 120-unit frame.
            EXPECT_LE(std::max(iconSize.width, iconSize.height), 100)
                << icon << " does not fit its 120-unit frame";
            PixelSize picture = sizeOf("decoration/" + type + "/" + image);
            if (catalogued.placement == "background") {
                EXPECT_GE(picture.width, 720) << image;
                EXPECT_GE(picture.height, 1400) << image;
            } else if (catalogued.placement == "coat") {
                EXPECT_GT(picture.width, picture.height) << image << " is not a coat for the top";
                EXPECT_LE(picture.width, 400) << image << " is wider than the cupcake";
            } else if (catalogued.placement == "pen") {
                EXPECT_EQ(picture.width, picture.height) << image << " is not a round dab";
            } else {
                // Takes the placements not named above: kept, bitten and none. A 200 x 60 picture
                // passes because its longer side is within 80 to 220, while 70 x 70 is too small.
                int longest = std::max(picture.width, picture.height);
                EXPECT_GE(longest, 80) << image << " is too small a sticker";
                EXPECT_LE(longest, 220) << image << " is too big a sticker";
            }
        }
    }
}

TEST(CatalogueFilesTest, SparklesAreAShortSoftBurst) {
    PlistValue root = readBuiltPlist("rain.plist");
    for (const char* key : {"maxParticles",
                            "duration",
                            "particleLifespan",
                            "particleLifespanVariance",
                            "angle",
                            "angleVariance",
                            "speed",
                            "speedVariance",
                            "gravityx",
                            "gravityy",
                            "sourcePositionx",
                            "sourcePositiony",
                            "sourcePositionVariancex",
                            "sourcePositionVariancey",
                            "startColorRed",
                            "startColorGreen",
                            "startColorBlue",
                            "startColorAlpha",
                            "finishColorRed",
                            "finishColorGreen",
                            "finishColorBlue",
                            "finishColorAlpha",
                            "startParticleSize",
                            "finishParticleSize",
                            "emitterType",
                            "blendFuncSource",
                            "blendFuncDestination"})
        EXPECT_NE(root.get(key), nullptr) << "rain.plist has no " << key;
    std::string texture = text(root.get("textureFileName"));
    EXPECT_NE(findEntry(texture), nullptr) << "rain.plist's texture " << texture << " is missing";
    // std::stod throws on an empty text, so a missing number ends the test here after the loop
    // above has named the key.
    double duration = std::stod(text(root.get("duration")));
    // The longest a particle can live. One born as the emitter stops lasts this much longer, so a
    // duration of 0.3 with a life of 0.4 + 0.1 ends at 0.8 and passes.
    double life = std::stod(text(root.get("particleLifespan"))) +
                  std::stod(text(root.get("particleLifespanVariance")));
    EXPECT_GT(duration, 0) << "an endless emitter never ends";
    EXPECT_LT(duration + life, 1.0) << "the burst lasts a second or more";
    EXPECT_EQ(std::stod(text(root.get("finishColorAlpha"))), 0) << "sparkles do not fade out";
}

TEST(CatalogueFilesTest, TheMascotWavesOnceAndItsPicturesAreThere) {
    std::ifstream in(builtPath("tavvi/tavvi.ExportJson"));
    // The last argument turns parse exceptions off: a missing or broken file gives a discarded
    // value, which the next line catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc.value("format", ""), "engine-armature");
    EXPECT_EQ(doc.value("version", 0), 1);
    // Points into doc, so doc must stay alive and unchanged while it is used.
    const nlohmann::json* tavvi = nullptr;
    for (const auto& armature : doc["armatures"])
        if (armature.value("name", "") == "tavvi")
            tavvi = &armature;
    ASSERT_NE(tavvi, nullptr) << "no armature named tavvi";
    // Filled while the bones are walked, so the parent check sees only the bones listed earlier;
    // once complete, it also serves to check the tracks.
    std::set<std::string> bones;
    for (const auto& bone : (*tavvi)["bones"]) {
        std::string parent = bone.value("parent", "");
        EXPECT_TRUE(parent.empty() || bones.count(parent))
            << bone.value("name", "") << " comes before its parent " << parent;
        bones.insert(bone.value("name", ""));
        std::string picture = bone.value("picture", "");
        if (!picture.empty()) {
            EXPECT_NE(findEntry(picture), nullptr) << picture << " is not in the manifest";
        }
    }
    const auto& movements = (*tavvi)["movements"];
    ASSERT_FALSE(movements.empty());
    const auto& first = movements[0];
    // The default is true, so a movement that leaves "loop" out fails too: it has to say false.
    EXPECT_FALSE(first.value("loop", true)) << "the loading page waits for the first movement";
    EXPECT_NEAR(first.value("duration", 0.0), 2.0, 0.5);
    for (const auto& movement : movements) {
        double duration = movement.value("duration", 0.0);
        for (const auto& [bone, keys] : movement["tracks"].items()) {
            EXPECT_TRUE(bones.count(bone))
                << movement.value("name", "") << " moves no bone " << bone;
            // Starting below zero lets a first key frame at 0 pass, while one without a time reads
            // as -1 and fails. Times must rise strictly: 0, 0.5, 0.5 fails at the third.
            double last = -1;
            for (const auto& key : keys) {
                double time = key.value("time", -1.0);
                EXPECT_GT(time, last) << bone << ": key frames out of order";
                EXPECT_LE(time, duration) << bone << ": a key frame after the movement's end";
                last = time;
            }
        }
    }
}

TEST(CatalogueFilesTest, EveryFlavorHasItsPicturesAndCupAndCakeMatch) {
    for (const std::string& f : kFlavors) {
        std::string stem = "flavor/" + f + "/" + f;
        for (const char* suffix :
             {".png", "_skin.png", "_dec.png", "_baked.png", "_baked_in_pan.png", "_icon.png",
              "_batter0.png", "_batter1.png", "_batter2.png", "_batter3.png"})
            EXPECT_NE(findEntry(stem + suffix), nullptr) << stem + suffix << " is missing";
        // Both sizes must agree because the two pictures are laid over each other; a difference
        // would shift the cup against the cake.
        PixelSize cake = sizeOf(stem + "_dec.png"), cup = sizeOf(stem + "_skin.png");
        EXPECT_EQ(cake.width, cup.width) << f << ": the cup is drawn over the cake at one place";
        EXPECT_EQ(cake.height, cup.height) << f;
        PixelSize inPan = sizeOf(stem + "_baked_in_pan.png");
        EXPECT_LE(inPan.width, 160) << f << ": wider than a cup of the pan";
    }
}

TEST(CatalogueFilesTest, ScreenPicturesFitTheirPlaces) {
    for (const char* name : {"start/start bg.jpg", "start/background.jpg", "start/oven.jpg",
                             "start/favorite bg 768x1136.jpg"}) {
        PixelSize size = sizeOf(name);
        // The 640 x 960 design area sets these limits: at 960 high a 3:4 screen is 720 wide, and
        // at 640 wide a 9:19.5 screen is about 1387 high.
        EXPECT_GE(size.width, 720) << name << " leaves a 3:4 screen's sides bare";
        EXPECT_GE(size.height, 1400) << name << " leaves a 9:19.5 screen's top bare";
    }
    for (const auto& entry : assettest::manifest()) {
        // rfind with position 0 matches only at the start of the name. The btn_frame pictures are
        // left out of the size check, and the dialog's buttons join it through the next condition.
        bool button =
            entry.name.rfind("start/btn_", 0) == 0 && entry.name.rfind("start/btn_frame", 0) != 0;
        if (!button && entry.name.rfind("dialog/ui02_btn_", 0) != 0)
            continue;
        PixelSize size = sizeOf(entry.name);
        // The shorter side decides, so a 300 x 90 button fails although it is wide.
        EXPECT_GE(std::min(size.width, size.height), 96) << entry.name << " is too small a target";
    }
    PixelSize popup = sizeOf("dialog/popup.png");
    EXPECT_EQ(popup.width, 416);
    EXPECT_EQ(popup.height, 277);
}

}  // namespace
