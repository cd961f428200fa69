/*
 * Turns a cupcake's plain values into one run of bytes and reads such bytes back. The run is a
 * word with the length of the JSON text, the text, two words for the coat's width and height, then
 * the raw pixels; encode() writes and decode() reads them in that same order, so a change to one
 * needs the same change in the other. decode() fills a local record through Reader, whose checks
 * are chained so that the first failure stops the rest and leaves its reason. The caller gets a
 * record only when every part has passed.
 */
#include "decoration/CupcakeRecord.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/ByteWords.h"

using json = nlohmann::json;
using engine::Vec2;

namespace {

// Flattens the points into one list of numbers, x before y: (1, 2) and (3, 4) become [1, 2, 3, 4].
// Reader::points() pairs them up again.
json pointsOf(const std::vector<Vec2>& points) {
    json flat = json::array();
    for (const Vec2& point : points) {
        flat.push_back(point.x);
        flat.push_back(point.y);
    }
    return flat;
}

// Reads the fields of the description, checking each one's kind and range.
// A reader that fails keeps the first reason it met.
class Reader {
  public:
    // Empty until a check fails; decode() hands it to its caller.
    std::string why;

    // The result is false in every case, so a check can end with "return fail(...)". When field()
    // has already failed, its caller just returns false and the reason about the missing key
    // stays.
    bool fail(const std::string& reason) {
        if (why.empty())
            why = reason;
        return false;
    }
    // The pointer leads into `object` and is good only as long as that JSON value lives. The test
    // for the key has to come first, because operator[] on a const JSON object is undefined for a
    // key that is not there.
    const json* field(const json& object, const char* key) {
        if (!object.is_object() || !object.contains(key)) {
            fail(std::string("no \"") + key + "\"");
            return nullptr;
        }
        return &object[key];
    }
    // Both limits are allowed values, and `out` is written only on success. The range is tested on
    // the double, so 1e300 is refused before the cast to float could overflow.
    bool number(const json& object, const char* key, float& out, float low, float high) {
        const json* value = field(object, key);
        if (!value)
            return false;
        if (!value->is_number())
            return fail(std::string("\"") + key + "\" is not a number");
        double number = value->get<double>();
        if (!std::isfinite(number) || number < low || number > high)
            return fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<float>(number);
        return true;
    }
    // A number written as 3.0 is refused, since JSON parsing stores it as floating point. Reading
    // into a long long lets 3000000000 fail the range test instead of being changed by the cast to
    // int.
    bool whole(const json& object, const char* key, int& out, int low, int high) {
        const json* value = field(object, key);
        if (!value)
            return false;
        if (!value->is_number_integer())
            return fail(std::string("\"") + key + "\" is not a whole number");
        long long number = value->get<long long>();
        if (number < low || number > high)
            return fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<int>(number);
        return true;
    }
    bool flag(const json& object, const char* key, bool& out) {
        const json* value = field(object, key);
        if (!value)
            return false;
        if (!value->is_boolean())
            return fail(std::string("\"") + key + "\" is not true or false");
        out = value->get<bool>();
        return true;
    }
    // A picture of the game's assets: a short relative name that stays below their folder.
    bool picture(const json& object, const char* key, std::string& out, bool mayBeEmpty) {
        const json* value = field(object, key);
        if (!value)
            return false;
        if (!value->is_string())
            return fail(std::string("\"") + key + "\" is not a name");
        const std::string& name = value->get_ref<const std::string&>();
        if (name.empty()) {
            if (!mayBeEmpty)
                return fail(std::string("\"") + key + "\" is empty");
        } else if (name.size() > CupcakeRecord::kMaxPictureName || name.front() == '/' ||
                   name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
            // The two dots are looked for anywhere in the name, so "a..b.png" is refused as well
            // as "../a.png". A zero byte would end the name early wherever it is used as a C
            // string.
            return fail(std::string("\"") + key + "\" is not a picture of the game");
        }
        out = name;
        return true;
    }
    // `most` counts points, not numbers: with 2, a list of four numbers passes, five fail as odd
    // and six as too many. Points read before a bad one stay in `out`, so the caller has to drop
    // its record on failure.
    bool points(const json& object, const char* key, std::vector<Vec2>& out, size_t most) {
        const json* value = field(object, key);
        if (!value)
            return false;
        if (!value->is_array() || value->size() % 2 != 0 || value->size() / 2 > most)
            return fail(std::string("\"") + key + "\" is not a list of points");
        for (size_t i = 0; i < value->size(); i += 2) {
            const json& x = (*value)[i];
            const json& y = (*value)[i + 1];
            // The kind is tested before the value, because get<double>() throws on anything that
            // is not a number.
            if (!x.is_number() || !y.is_number() || !std::isfinite(x.get<double>()) ||
                !std::isfinite(y.get<double>()) || std::fabs(x.get<double>()) > 1e5 ||
                std::fabs(y.get<double>()) > 1e5)
                return fail(std::string("\"") + key + "\" holds a point that is not one");
            out.emplace_back(x.get<float>(), y.get<float>());
        }
        return true;
    }
};

constexpr float kFar = 1e5f;  // no place, size or width of the cupcake reaches this

bool readItems(Reader& read, const json& description, CupcakeRecord& cupcake) {
    const json* items = read.field(description, "items");
    if (!items)
        return false;
    if (!items->is_array() || items->size() > CupcakeRecord::kMaxItems)
        return read.fail("\"items\" is not a list of items");
    for (const json& entry : *items) {
        CupcakeRecord::Item item;
        // The chain stops at the first field that fails, and the unfinished item is never added to
        // the record.
        if (!read.picture(entry, "picture", item.picture, false) ||
            !read.flag(entry, "bitten", item.bitten) ||
            !read.whole(entry, "z", item.z, -1000, 1000) ||
            !read.number(entry, "x", item.pose.position.x, -kFar, kFar) ||
            !read.number(entry, "y", item.pose.position.y, -kFar, kFar) ||
            !read.number(entry, "scale", item.pose.scale, ItemPose::kMinScale,
                         ItemPose::kMaxScale) ||
            !read.number(entry, "rotation", item.pose.rotation, -360, 360))
            return false;
        cupcake.items.push_back(std::move(item));
    }
    return true;
}

// The colour starts at 1, not at kOwn, because a pen has no look of its own to fall back on; with
// kCount at 9 the range is 1 to 8.
bool readPen(Reader& read, const json& description, CupcakeRecord& cupcake) {
    const json* pen = read.field(description, "pen");
    if (!pen || !read.flag(*pen, "chosen", cupcake.penChosen) ||
        !read.number(*pen, "width", cupcake.penWidth, 0, kFar) ||
        !read.whole(*pen, "colour", cupcake.penColour, 1, FrostingColours::kCount - 1))
        return false;
    const json* lines = read.field(*pen, "lines");
    if (!lines)
        return false;
    if (!lines->is_array())
        return read.fail("\"lines\" is not a list of lines");
    // The limit on points holds for all lines together. After a line of 300000 points the next may
    // have 100000; no line can pass what is left, so the subtraction never drops below zero.
    size_t points = 0;
    for (const json& entry : *lines) {
        PenCanvas::Line line;
        int red = 0, green = 0, blue = 0;
        if (!read.whole(entry, "id", line.id, 1, 1 << 30) || !read.whole(entry, "r", red, 0, 255) ||
            !read.whole(entry, "g", green, 0, 255) || !read.whole(entry, "b", blue, 0, 255) ||
            !read.number(entry, "width", line.width, 0, kFar) ||
            !read.points(entry, "points", line.points, CupcakeRecord::kMaxPenPoints - points))
            return false;
        points += line.points.size();
        // The parts were read as whole numbers from 0 to 255, so these casts lose nothing.
        line.colour = engine::Color3B{static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                      static_cast<uint8_t>(blue)};
        cupcake.penLines.push_back(std::move(line));
    }
    return true;
}

}  // namespace

std::vector<uint8_t> CupcakeRecord::encode() const {
    json items_ = json::array();
    // The library makes an object of a brace list whose elements are all pairs starting with a
    // string, so each push adds one object with these keys. Reader looks them up by the same
    // names.
    for (const Item& item : items)
        items_.push_back({{"picture", item.picture},
                          {"bitten", item.bitten},
                          {"z", item.z},
                          {"x", item.pose.position.x},
                          {"y", item.pose.position.y},
                          {"scale", item.pose.scale},
                          {"rotation", item.pose.rotation}});
    json lines = json::array();
    for (const PenCanvas::Line& line : penLines)
        lines.push_back({{"id", line.id},
                         {"r", line.colour.r},
                         {"g", line.colour.g},
                         {"b", line.colour.b},
                         {"width", line.width},
                         {"points", pointsOf(line.points)}});
    // A float that is infinite or not a number is dumped as null, which Reader::number() and
    // Reader::points() refuse when the bytes are read.
    json description = {
        {"background", background},
        {"frosting", frosting},
        {"colour", colour},
        {"pen",
         {{"chosen", penChosen}, {"width", penWidth}, {"colour", penColour}, {"lines", lines}}},
        {"items", items_},
        {"cakeBites", pointsOf(cakeBites)},
        {"itemBites", pointsOf(itemBites)},
    };
    // Names are the game's own pictures; anything else is written as U+FFFD, never a failure.
    std::string text = description.dump(-1, ' ', false, json::error_handler_t::replace);
    std::vector<uint8_t> bytes;
    // The 12 is for the three words of four bytes: the text's length, the width and the height.
    bytes.reserve(12 + text.size() + coatPixels.size());
    putWord(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    putWord(bytes, static_cast<uint32_t>(coatWidth));
    putWord(bytes, static_cast<uint32_t>(coatHeight));
    bytes.insert(bytes.end(), coatPixels.begin(), coatPixels.end());
    return bytes;
}

std::optional<CupcakeRecord> CupcakeRecord::decode(const std::vector<uint8_t>& bytes,
                                                   std::string& why) {
    size_t at = 0;
    uint32_t textSize = 0;
    // The length is compared with the bytes left, not added to `at`, so a huge length cannot wrap
    // the sum where size_t has 32 bits.
    if (!takeWord(bytes, bytes.size(), at, textSize) || textSize > bytes.size() - at) {
        why = "the description is cut short";
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested below.
    json description =
        json::parse(bytes.begin() + static_cast<long>(at),
                    bytes.begin() + static_cast<long>(at + textSize), nullptr, false);
    at += textSize;
    if (description.is_discarded() || !description.is_object()) {
        why = "the description is not a JSON object";
        return std::nullopt;
    }
    CupcakeRecord cupcake;
    Reader read;
    // The background must have a name, while the frosting's may be empty, which stands for the
    // plain coat.
    bool described =
        read.picture(description, "background", cupcake.background, false) &&
        read.picture(description, "frosting", cupcake.frosting, true) &&
        read.whole(description, "colour", cupcake.colour, 0, FrostingColours::kCount - 1) &&
        readPen(read, description, cupcake) && readItems(read, description, cupcake) &&
        read.points(description, "cakeBites", cupcake.cakeBites, kMaxBites) &&
        read.points(description, "itemBites", cupcake.itemBites, kMaxBites);
    if (!described) {
        why = read.why;
        return std::nullopt;
    }
    uint32_t width = 0, height = 0;
    if (!takeWord(bytes, bytes.size(), at, width) || !takeWord(bytes, bytes.size(), at, height)) {
        why = "the coat's size is cut short";
        return std::nullopt;
    }
    // Either both sides are zero, for the plain coat, or neither is: 0 by 0 passes and 0 by 512
    // does not.
    if (width > kMaxCoatSide || height > kMaxCoatSide || (width == 0) != (height == 0)) {
        why = "the coat's size is out of range";
        return std::nullopt;
    }
    // Four bytes a pixel, so 512 by 256 needs 524288. The sides are at most 2048 here, which keeps
    // the product at 16777216 or less. The count must match exactly, so left-over bytes are
    // refused too.
    size_t pixels = static_cast<size_t>(width) * height * 4;
    if (bytes.size() - at != pixels) {
        why = "the coat's pixels are not the coat's size";
        return std::nullopt;
    }
    cupcake.coatWidth = static_cast<int>(width);
    cupcake.coatHeight = static_cast<int>(height);
    cupcake.coatPixels.assign(bytes.begin() + static_cast<long>(at), bytes.end());
    return cupcake;
}
