/*
 * Loads catalogue files, written by a test or shipped with the game, into the shared MakeConfig
 * and checks what it then reports about types and units. The calls build on each other: the types
 * file first, then a current type, then the units file, whose list is taken for that type, and
 * last setUnit to pick one entry. MakeConfig is a single instance, so the fixture clears its names
 * before each test and each test loads the lists it reads. The parameterized suite at the end
 * sends broken files through the same steps and expects an empty unit list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decoration/MakeConfig.h"
#include "tests/game/decoration/CatalogueFiles.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

namespace {

using cataloguefiles::typesPlist;
using cataloguefiles::unitsPlist;

// A types file of the types `names`, with icons named after them.
std::string typesOf(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> types;
    for (const std::string& name : names)
        types.push_back({name, name + ".png"});
    return typesPlist(types);
}

// Null becomes a readable word, so a name that was not found fails its comparison with a clear
// message instead of crashing the test.
std::string text(String* value) {
    return value ? value->value() : "(null)";
}

}  // namespace

class MakeConfigTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // nullptr picks the overload that takes a String; an integer, as in setTypeName(0), picks
        // a type by its index.
        config_->setTypeName(nullptr);
        config_->setUnitName(nullptr);
        config_->setUnitIconName(nullptr);
    }
    // Writes `contents` as file `name` of the data directory and returns its path.
    std::string write(const std::string& name, const std::string& contents) {
        std::string path = dataDir() + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file, so it is complete before its path is returned. A file of the same name is
        // overwritten.
        std::ofstream(path) << contents;
        return path;
    }
    // Loads `units` as the units file with `type` as the current type.
    void loadUnits(const std::string& type, const std::string& units) {
        config_->loadTypeSelConfig(write("types.plist", typesOf({type})).c_str());
        // The units file is read for the current type, so that type has to be in place first. A
        // failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_EQ(text(config_->setTypeName(0)), type);
        config_->loadUnitSelConfig(write("units.plist", units).c_str());
    }
    MakeConfig* config_ = MakeConfig::getInstance();
};

TEST_F(MakeConfigTest, ReadsTheShippedCatalogue) {
    config_->loadTypeSelConfig("MakeTypesConfig.plist");
    const std::vector<std::string> names = cataloguefiles::shippedTypeNames();
    ASSERT_EQ(config_->getTypeCount(), static_cast<int>(names.size()));
    // The checks below use index 3, so a shorter catalogue must stop the test here.
    ASSERT_GE(names.size(), 5u);
    for (int i = 0; i < config_->getTypeCount(); ++i) {
        config_->loadTypeAtIdx(i);
        EXPECT_EQ(config_->getTpyeIdx(), i);
        EXPECT_EQ(text(config_->getTypeIconName()), "decoration/type_" + names[i] + ".png");
        // Compares pointers: the current dictionary is the very entry held in the list, not an
        // equal copy.
        EXPECT_EQ(config_->getTypeDicAtIdx(), config_->getTypeArray()->objectAtIndex(i));
    }
    EXPECT_EQ(text(config_->setTypeName(3)), "specialty");
    EXPECT_EQ(text(config_->getTypeName()), "specialty");

    config_->loadUnitSelConfig("Make12UnitsConfig.plist");
    // The key array has one entry for each type in the units file, while the unit count covers the
    // current type alone, here the 12 units of "specialty".
    EXPECT_EQ(config_->getUnitKeyArray()->count(), names.size());
    EXPECT_EQ(config_->getUnitCount(), 12);
    config_->setUnit(0);
    EXPECT_EQ(text(config_->getUnitIconName()), "strawberry.png");
    EXPECT_EQ(text(config_->getUnitName()), "strawberry.png");
}

TEST_F(MakeConfigTest, ATypeTakesItsUnitsIconsFromItsIconKey) {
    cataloguefiles::Unit unit{"icon.png", "base.png", "picture.png"};
    // Both types hold the same unit, so a different icon can only come from the type's own icon
    // key.
    const std::string units = unitsPlist({{"icings", {unit}}, {"sprinkles", {unit}}});
    config_->loadTypeSelConfig(
        write("types.plist",
              cataloguefiles::typesPlistOf({{"icings", "", "HSVBaseImageName"}, {"sprinkles"}}))
            .c_str());
    config_->setTypeName(0);
    config_->loadUnitSelConfig(write("units.plist", units).c_str());
    config_->setUnit(0);
    // The key "HSVBaseImageName" turns the icon into base.png, but the unit's name still comes
    // from picture.png.
    EXPECT_EQ(text(config_->getUnitIconName()), "base.png");
    EXPECT_EQ(text(config_->getUnitName()), "picture.png");

    // The second type names no icon key, so its units fall back to the usual icon, icon.png.
    config_->setTypeName(1);
    config_->loadUnitSelConfig(write("units.plist", units).c_str());
    config_->setUnit(0);
    EXPECT_EQ(text(config_->getUnitIconName()), "icon.png");
    EXPECT_EQ(text(config_->getUnitName()), "picture.png");
}

TEST_F(MakeConfigTest, EachTypeSaysWhereItsUnitsGoAndHowBigTheirIconsAre) {
    using Placement = MakeConfig::Placement;
    struct Case {
        cataloguefiles::Type type;
        Placement placement;
        float iconScale;
    };
    // The last two rows cover the defaults: a type without a placement and one with the unknown
    // word "sideways" both count as Bitten, and a type without a scale gets 1.
    const Case cases[] = {{{"bg", "background"}, Placement::Background, 1},
                          {{"coat", "coat", "", 0.5}, Placement::Coat, 0.5f},
                          {{"kept", "kept", "", 0.85}, Placement::Kept, 0.85f},
                          {{"bitten", "bitten"}, Placement::Bitten, 1},
                          {{"plain"}, Placement::Bitten, 1},
                          {{"odd", "sideways"}, Placement::Bitten, 1}};
    std::vector<cataloguefiles::Type> types;
    for (const Case& c : cases)
        types.push_back(c.type);
    config_->loadTypeSelConfig(write("types.plist", cataloguefiles::typesPlistOf(types)).c_str());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // Placement, scale and icon key follow the current type, so no units file is needed here.
        config_->setTypeName(i);
        EXPECT_EQ(config_->getTypePlacement(), cases[i].placement) << cases[i].type.name;
        EXPECT_FLOAT_EQ(config_->getTypeIconScale(), cases[i].iconScale) << cases[i].type.name;
        EXPECT_EQ(config_->getTypeIconKey(), "IconName");
    }
    // A current type the list does not hold is an item that bites take away.
    config_->setTypeName(String::create("unknown"));
    EXPECT_EQ(config_->getTypePlacement(), Placement::Bitten);
    EXPECT_FLOAT_EQ(config_->getTypeIconScale(), 1);
}

TEST_F(MakeConfigTest, PastTheLastUnitTheIconIsNullAndTheNameIsKept) {
    loadUnits("sprinkles",
              unitsPlist({{"sprinkles", {{"a.png", "", "A.png"}, {"b.png", "", "B.png"}}}}));
    ASSERT_EQ(config_->getUnitCount(), 2);
    config_->setUnit(1);
    EXPECT_EQ(text(config_->getUnitName()), "B.png");
    // With two units the valid indexes are 0 and 1. 2 is the first one past the end, and -1 checks
    // that a negative index is refused too.
    for (long index : {2L, 3L, 100L, -1L}) {
        config_->setUnit(index);
        EXPECT_EQ(config_->getUnitIconName(), nullptr) << index;
        // The name still comes from setUnit(1); only the icon tells a caller that the index was
        // out of range.
        EXPECT_EQ(text(config_->getUnitName()), "B.png") << index;
    }
}

TEST_F(MakeConfigTest, AMissingKeyGivesANullName) {
    loadUnits("sprinkles", unitsPlist({{"sprinkles", {{"", "", "A.png"}, {"b.png", "", ""}}}}));
    config_->setUnit(0);
    EXPECT_EQ(config_->getUnitIconName(), nullptr);
    EXPECT_EQ(text(config_->getUnitName()), "A.png");
    // An entry that exists but has no picture name does replace the old name: it goes from "A.png"
    // to null, whereas an index past the end would have kept it.
    config_->setUnit(1);
    EXPECT_EQ(text(config_->getUnitIconName()), "b.png");
    EXPECT_EQ(config_->getUnitName(), nullptr);
}

TEST_F(MakeConfigTest, ASecondTypeReplacesTheUnitList) {
    std::string units =
        unitsPlist({{"frosting", {{"f.png", "", "F.png"}}},
                    {"sprinkles", {{"s.png", "", "S.png"}, {"t.png", "", "T.png"}}}});
    std::string unitsFile = write("units.plist", units);
    config_->loadTypeSelConfig(write("types.plist", typesOf({"frosting", "sprinkles"})).c_str());
    config_->setTypeName(0);
    config_->loadUnitSelConfig(unitsFile.c_str());
    EXPECT_EQ(config_->getUnitCount(), 1);
    config_->setTypeName(1);
    // The units file is loaded again after the type changes, and the new list replaces the old one
    // rather than adding to it: 2 units, not 3.
    config_->loadUnitSelConfig(unitsFile.c_str());
    EXPECT_EQ(config_->getUnitCount(), 2);
    config_->setUnit(1);
    EXPECT_EQ(text(config_->getUnitName()), "T.png");
}

TEST_F(MakeConfigTest, TheCurrentTypeNameOutlivesReloadsOfTheFiles) {
    config_->loadTypeSelConfig("MakeTypesConfig.plist");
    // The test holds this pointer without retaining it, so it stays valid only as long as
    // MakeConfig keeps the string alive.
    String* name = config_->setTypeName(1);
    config_->loadUnitSelConfig("Make12UnitsConfig.plist");
    config_->setUnit(0);
    String* unitName = config_->getUnitName();
    for (int i = 0; i < 3; ++i) {  // a new screen reloads both files; old lists are dropped
        config_->loadTypeSelConfig("MakeTypesConfig.plist");
        config_->loadUnitSelConfig("Make12UnitsConfig.plist");
        frame();  // drains the autorelease pool
    }
    // The same object must still be current: reloading the files neither clears nor replaces the
    // chosen name.
    EXPECT_EQ(config_->getTypeName(), name);
    EXPECT_EQ(name->value(), "icings");
    EXPECT_EQ(unitName->value(), "icing01.png");
    // The reloads never set a type again, so a full list shows that they still used "icings".
    EXPECT_EQ(config_->getUnitCount(), 12);
}

struct BrokenCatalogue {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    std::string name;
    std::string types;  // contents of the types file ("" for no file)
    std::string units;  // contents of the units file ("" for no file)
};

// GoogleTest finds this overload through its argument and prints the short name instead of the
// whole file contents.
void PrintTo(const BrokenCatalogue& catalogue, std::ostream* out) {
    *out << catalogue.name;
}

// MakeConfigTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MakeConfigBrokenTest : public MakeConfigTest,
                             public ::testing::WithParamInterface<BrokenCatalogue> {};

TEST_P(MakeConfigBrokenTest, GivesEmptyListsAndNullNames) {
    const BrokenCatalogue& catalogue = GetParam();
    // An empty text stands for a path at which no file was written, which tests a failed open
    // rather than an empty file.
    std::string types =
        catalogue.types.empty() ? dataDir() + "none.plist" : write("types.plist", catalogue.types);
    std::string units =
        catalogue.units.empty() ? dataDir() + "none.plist" : write("units.plist", catalogue.units);
    // The steps run in the usual order without stopping, so each one has to cope with whatever the
    // failed step before it left behind.
    config_->loadTypeSelConfig(types.c_str());
    config_->loadTypeAtIdx(0);
    config_->setTypeName(0);
    config_->loadUnitSelConfig(units.c_str());
    config_->setUnit(0);

    // Failed loads must still leave lists that can be used. These are assertions because the array
    // is dereferenced below.
    ASSERT_NE(config_->getTypeArray(), nullptr);
    ASSERT_NE(config_->getUnitArrayAtIdx(), nullptr);
    ASSERT_NE(config_->getUnitKeyArray(), nullptr);
    EXPECT_EQ(config_->getUnitCount(), 0);
    EXPECT_EQ(config_->getUnitArrayAtIdx()->count(), 0u);
    EXPECT_EQ(config_->getUnitIconName(), nullptr);
    // Cases with good types, such as TypeWithoutUnits, do have a type and therefore a name; for
    // them only the unit side has to be empty.
    if (config_->getTypeCount() == 0) {
        EXPECT_EQ(config_->getTypeDicAtIdx(), nullptr);
        EXPECT_EQ(config_->getTypeIconName(), nullptr);
        EXPECT_EQ(config_->getTypeName(), nullptr);
    }
}

// Valid contents for the file that a case does not break, so that its result comes from the other
// file.
const std::string kGoodTypes = typesOf({"sprinkles"});
const std::string kGoodUnits = unitsPlist({{"sprinkles", {{"s.png", "", "S.png"}}}});

// The lambda at the end names each test after its case, as in
// Files/MakeConfigBrokenTest.GivesEmptyListsAndNullNames/NoFiles.
INSTANTIATE_TEST_SUITE_P(
    Files, MakeConfigBrokenTest,
    ::testing::Values(
        BrokenCatalogue{"NoFiles", "", ""},
        BrokenCatalogue{"BrokenTypes", "<plist><dict><key>ALLTypes", kGoodUnits},
        BrokenCatalogue{"NoAllTypesKey",
                        "<plist version=\"1.0\"><dict><key>Types</key><array/></dict></plist>",
                        kGoodUnits},
        BrokenCatalogue{"AllTypesNotAList",
                        "<plist version=\"1.0\"><dict><key>ALLTypes</key><string>x</string>"
                        "</dict></plist>",
                        kGoodUnits},
        BrokenCatalogue{"TypeWithoutUnits", kGoodTypes,
                        unitsPlist({{"frosting", {{"f", "", "F"}}}})},
        BrokenCatalogue{"UnitsNotAList", kGoodTypes,
                        "<plist version=\"1.0\"><dict><key>sprinkles</key><string>x</string>"
                        "</dict></plist>"},
        BrokenCatalogue{"UnitsRootAnArray", kGoodTypes,
                        "<plist version=\"1.0\"><array><string>sprinkles</string></array></plist>"},
        BrokenCatalogue{"EntriesNotDictionaries",
                        "<plist version=\"1.0\"><dict><key>ALLTypes</key><array><string>a</string>"
                        "</array></dict></plist>",
                        kGoodUnits}),
    [](const auto& info) { return info.param.name; });
