/*
 * Checks the property list reader against fixture files and against short texts written in the
 * tests. Fixture values are walked side by side with JSON that tags each value with its kind, so a
 * value of the right content but the wrong type still fails. Refused input has to give null and
 * leave a log line, which a capture opened around the read counts. Values read are left to the
 * autorelease pool, so the pool is drained after the last check that uses them.
 */
#include "engine/storage/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Number.h"
#include "engine/base/String.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using nlohmann::json;

namespace {

// Gives two lowercase digits per byte, high half first: 0xAB becomes "ab". The loop variable is
// unsigned because a byte of 0x80 or more could be negative as a plain char, and the shift would
// then index before the table.
std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Compares a value read by the engine with the tagged JSON written by the
// fixture generator (tests/fixtures/plist/make_fixtures.py).
testing::AssertionResult sameValue(Ref* value, const json& expected, const std::string& where) {
    // An expected value is an object with one member, its tag naming the kind: {"integer": 5}
    // gives kind "integer" and content 5. An empty object must not be passed, as its first member
    // is read unchecked.
    auto [kind, content] = *expected.items().begin();
    auto fail = [&](const std::string& what) {
        return testing::AssertionFailure() << where << ": " << what;
    };
    if (kind == "dict") {
        // A dynamic_cast of null is null, so a null value is reported as a failure here and in the
        // other branches instead of being dereferenced.
        auto* dictionary = dynamic_cast<Dictionary*>(value);
        if (!dictionary)
            return fail("not a dictionary");
        // The loop below walks the expected keys, so an extra key in the value that was read would
        // go unnoticed without this count.
        if (dictionary->count() != content.size())
            return fail("wrong number of keys");
        for (auto& [key, item] : content.items()) {
            // The location grows with the descent, for example "root.list[2]", so a failure names
            // the exact nested value. The first failure is passed straight up and ends the
            // comparison.
            auto result = sameValue(dictionary->objectForKey(key), item, where + "." + key);
            if (!result)
                return result;
        }
    } else if (kind == "array") {
        auto* array = dynamic_cast<Array*>(value);
        if (!array)
            return fail("not an array");
        // Comparing lengths first keeps every index used below within the array.
        if (array->count() != content.size())
            return fail("wrong length");
        for (size_t i = 0; i < content.size(); ++i) {
            auto result = sameValue(array->objectAtIndex(i), content[i],
                                    where + "[" + std::to_string(i) + "]");
            if (!result)
                return result;
        }
    } else if (kind == "string" || kind == "date" || kind == "data_hex") {
        auto* text = dynamic_cast<String*>(value);
        if (!text)
            return fail("not a string");
        // Binary data arrives as a String holding raw bytes, so it is turned into hex to match the
        // JSON text. Dates also arrive as String and are compared character for character.
        std::string actual = kind == "data_hex" ? hexOf(text->value()) : text->value();
        if (actual != content.get<std::string>())
            return fail("'" + actual + "' != " + content.dump());
    } else if (kind == "integer") {
        auto* number = dynamic_cast<Number*>(value);
        // The isInteger test keeps the two number kinds apart: a real 2.0 does not pass for an
        // integer 2, nor the reverse in the next branch.
        if (!number || !number->isInteger())
            return fail("not an integer");
        if (number->int64Value() != content.get<int64_t>())
            return fail("wrong integer");
    } else if (kind == "real") {
        auto* number = dynamic_cast<Number*>(value);
        if (!number || number->isInteger())
            return fail("not a real");
        // Exact equality is intended: the double parsed from the property list must be the same as
        // the one parsed from the JSON, with no tolerance.
        if (number->doubleValue() != content.get<double>())
            return fail("wrong real");
    } else if (kind == "bool") {
        auto* truth = dynamic_cast<Bool*>(value);
        if (!truth || truth->value() != content.get<bool>())
            return fail("wrong bool");
    } else {
        // An unrecognised tag fails, so a new kind in the fixtures cannot pass without being
        // compared.
        return fail("unknown tag " + kind);
    }
    return testing::AssertionSuccess();
}

class PropertyListFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the fixture folder as root and "plist" as search path, tests can name a file by its
        // bare name. The expected JSON is opened by its full path instead and does not go through
        // FileSystem.
        fs().setAssetRoot(CK_TEST_FIXTURES);
        fs().setSearchPaths({"plist"});
    }
    void TearDown() override {
        // The search paths live in the shared FileSystem and would otherwise carry over into later
        // tests.
        fs().setSearchPaths({});
        AutoreleasePool::current().drain();
    }
    static FileSystem& fs() { return FileSystem::getInstance(); }
    static json expected(const std::string& name) {
        std::ifstream file(std::string(CK_TEST_FIXTURES) + "/plist/" + name + ".expected.json");
        return json::parse(file);
    }
};

}  // namespace

TEST_F(PropertyListFiles, FilesWrittenByPlistlibReadBackEqual) {
    for (const char* name : {"catalogue", "every_kind"}) {
        Dictionary* root = PropertyList::dictionaryFromFile(std::string(name) + ".plist");
        ASSERT_NE(root, nullptr) << name;
        EXPECT_TRUE(sameValue(root, expected(name), name));
    }
    Array* list = PropertyList::arrayFromFile("root_array.plist");
    // ASSERT leaves the test at once, so a null list never reaches the comparison.
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(sameValue(list, expected("root_array"), "root_array"));
}

TEST_F(PropertyListFiles, MissingBinaryAndWrongRootGiveNullWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<Ref*()> read;
        const char* logged;
    } cases[] = {
        {"missing", [] { return PropertyList::dictionaryFromFile("nothing-here.plist"); },
         "cannot read nothing-here.plist"},
        {"binary", [] { return PropertyList::dictionaryFromFile("binary.plist"); }, "binary"},
        {"array asked as dict", [] { return PropertyList::dictionaryFromFile("root_array.plist"); },
         "does not hold a dict"},
        {"dict asked as array", [] { return PropertyList::arrayFromFile("catalogue.plist"); },
         "does not hold an array"},
    };
    for (const Case& c : cases) {
        // A new capture per case starts from no lines. The total of one rules out extra messages,
        // and the count of the expected text shows that the read failed for the intended reason.
        testsupport::LogCapture log;
        EXPECT_EQ(c.read(), nullptr) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.count(c.logged), 1) << c.what;
    }
}

TEST(PropertyList, MalformedTextGivesNullWithOneLogLine) {
    // Several cases sit just past a limit. The long integer has 20 digits while the largest 64-bit
    // signed value has 19. "QQ==" is complete base64 for the single byte "A", so the second group
    // follows finished data.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",             // truncated
        "<plist><dict><key>a</key></dict></plist>",                // key without value
        "<plist><dict><string>x</string></dict></plist>",          // value without key
        "<plist><dict><key>a</key><key>b</key></dict></plist>",    // key as a value
        "<plist><array><thing/></array></plist>",                  // unknown element
        "<plist><integer>12abc</integer></plist>",                 // not a number
        "<plist><integer>99999999999999999999</integer></plist>",  // out of range
        "<plist><integer></integer></plist>",                      // empty number
        "<plist><real>1.5.2</real></plist>",                       // not a real
        "<plist><data>@@@@</data></plist>",                        // not base64
        "<plist><data>QQ==QQ==</data></plist>",                    // data after padding
        "<plist><string>a<b/>c</string></plist>",                  // element in a leaf
        "<plist></plist>",                                         // no value
        "bplist00\x01\x02",                                        // binary format
    };
    for (const char* text : cases) {
        testsupport::LogCapture log;
        // valueFromString is used because it asks for no particular root kind, so the null comes
        // from the text and not from a mismatched root.
        EXPECT_EQ(PropertyList::valueFromString(text), nullptr) << text;
        EXPECT_EQ(log.count("PropertyList: "), 1) << text;
    }
    AutoreleasePool::current().drain();
}

TEST(PropertyList, DeepNestingIsRefusedWithoutOverflowingTheStack) {
    // Builds evenly closed arrays: depth 2 gives two opening and two closing tags inside the plist
    // element. The text is well formed at any depth, which leaves nesting as the sole reason to
    // refuse it.
    auto nested = [](int depth) {
        std::string text = "<plist>";
        for (int i = 0; i < depth; ++i)
            text += "<array>";
        for (int i = 0; i < depth; ++i)
            text += "</array>";
        return text + "</plist>";
    };
    // The limit itself is accepted and one level more is refused, which fixes the boundary from
    // both sides.
    EXPECT_NE(PropertyList::arrayFromString(nested(PropertyList::kMaxDepth)), nullptr);
    testsupport::LogCapture log;
    EXPECT_EQ(PropertyList::arrayFromString(nested(PropertyList::kMaxDepth + 1)), nullptr);
    // A reader that went down all 200000 levels by recursion before checking could exhaust the
    // stack, so the depth has to be checked on the way down.
    EXPECT_EQ(PropertyList::arrayFromString(nested(200000)), nullptr);
    // One message for each of the two refused texts. The capture was opened after the accepted
    // one.
    EXPECT_EQ(log.count("nested deeper"), 2);
    AutoreleasePool::current().drain();
}

TEST(PropertyList, LenientForms) {
    // Entities stay literal text: nothing is fetched or expanded.
    Dictionary* root = PropertyList::dictionaryFromString(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
        "<plist><dict>"
        "<key>entity</key><string>&x;</string>"
        "<key>hex</key><integer> 0x1F </integer>"
        "<key>plus</key><integer>+7</integer>"
        "<key>cdata</key><string><![CDATA[<raw>]]> and text</string>"
        "<key>inf</key><real>-inf</real>"
        "<key>same</key><integer>1</integer><key>same</key><integer>2</integer>"
        "</dict></plist>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->stringForKey("entity")->value(), "&x;");
    // The spaces around the number are skipped and the 0x prefix selects base 16: 1 * 16 + 15 =
    // 31.
    EXPECT_EQ(root->numberForKey("hex"), 31);
    EXPECT_EQ(root->numberForKey("plus"), 7);
    // The CDATA part and the plain text after it join into one string, and the angle brackets
    // inside CDATA are kept as characters.
    EXPECT_EQ(root->stringForKey("cdata")->value(), "<raw> and text");
    EXPECT_EQ(root->numberForKey("inf"), -HUGE_VAL);
    EXPECT_EQ(root->numberForKey("same"), 2);  // the last of repeated keys wins
    // A bare value without the <plist> wrapper is accepted too.
    EXPECT_NE(PropertyList::arrayFromString("<array><true/></array>"), nullptr);
    AutoreleasePool::current().drain();
}
