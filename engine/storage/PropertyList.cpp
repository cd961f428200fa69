/*
 * Reads XML property lists into the engine's value objects. The text is parsed by pugixml, the
 * root value is picked out of its optional <plist> wrapper, and a Reader walks down from there,
 * calling itself for the contents of dicts and arrays. One bad element makes the whole document
 * fail: null passes up through every level, and the outermost call logs the first error the Reader
 * noted. The file variants only fetch the text and hand it to the string variant, and the typed
 * variants add a check of the root's class.
 */
#include "engine/storage/PropertyList.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/FromChars.h"
#include "engine/base/Log.h"
#include "engine/base/Number.h"
#include "engine/base/String.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// Comments and the DOCTYPE are dropped; a whitespace-only text is kept only when
// it is an element's sole child, so <string> </string> keeps its space while
// the indentation between elements is dropped.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// The four white-space characters of XML, independent of the locale, unlike std::isspace.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Accepts decimal and "0x" numbers: " +12 " gives 12 and "0x1F" gives 31. from_chars takes neither
// a leading '+' nor the "0x", so both are removed first.
std::optional<int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int base = 10;
    // A bare "0x" stays decimal; from_chars then stops at the 'x' and the text is refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end must be reached, so "12abc" is refused rather than read as 12. A value beyond 64
    // bits sets the error and is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return {};
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = fromChars(text.data(), text.data() + text.size(), value);
    // Same rule as for integers: the whole trimmed text has to be the number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return {};
    return value;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes base64, ignoring white space; padding is optional but nothing other
// than padding and white space may follow it.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string bytes;
    // `bits` collects 6 bits per digit and hands out the top 8 once there are enough. "TWE=" has
    // the digits 19, 22 and 4: after two, 1238 >> 4 is 77 ('M'), and after the third, (79236 >> 2)
    // & 0xFF is 97 ('a'), with 2 bits left over.
    uint32_t bits = 0;
    int bitCount = 0;
    bool padded = false;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int digit = base64Digit(c);
        // A digit after '=' is refused, so two encoded texts joined together do not pass as one.
        if (digit < 0 || padded)
            return {};
        // Old bits run off the top of the 32, which does no harm: at most the lowest 12 are still
        // needed here.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    // Complete input leaves 0, 2 or 4 bits. Six mean a single digit in the last group, as in
    // "TWFuT".
    if (bitCount >= 6)
        return {};  // a lone trailing digit cannot end a byte
    return bytes;
}

// Turns one parsed XML document into values; remembers the first error.
class Reader {
  public:
    // Builds the value of one element, recursing through dictionary() and array() with `depth` +
    // 1. Null means failure, with the reason in error_.
    Ref* value(const pugi::xml_node& node, int depth) {
        // Bounds the recursion, so a deeply nested file cannot exhaust the stack. The root counts
        // as depth 1.
        if (depth > PropertyList::kMaxDepth)
            return fail("nested deeper than the limit");
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0)
            return dictionary(node, depth);
        if (std::strcmp(name, "array") == 0)
            return array(node, depth);
        // A date is kept as its text and not interpreted, so callers get a String for it.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            auto text = textOf(node);
            return text ? String::create(*text) : nullptr;
        }
        if (std::strcmp(name, "integer") == 0)
            return integer(node);
        if (std::strcmp(name, "real") == 0)
            return real(node);
        if (std::strcmp(name, "true") == 0)
            return Bool::create(true);
        if (std::strcmp(name, "false") == 0)
            return Bool::create(false);
        if (std::strcmp(name, "data") == 0)
            return data(node);
        return fail(std::string("unknown element <") + name + ">");
    }

    const std::string& error() const { return error_; }

  private:
    // Returns null so that callers can write `return fail(...)`. Only the first message is kept,
    // as it names the actual cause.
    Ref* fail(const std::string& message) {
        if (error_.empty())
            error_ = message;
        return nullptr;
    }

    Ref* dictionary(const pugi::xml_node& node, int depth) {
        Dictionary* result = Dictionary::create();
        // Optional rather than a plain string, because an empty <key></key> is still a key waiting
        // for its value.
        std::optional<std::string> key;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            // Children must alternate between key and value. Two keys in a row fail too: the
            // second is taken as a value and ends as "unknown element <key>".
            if (!key) {
                if (std::strcmp(child.name(), "key") != 0)
                    return fail("a dict value without a key");
                key = textOf(child);
                if (!key)
                    return nullptr;
                continue;
            }
            Ref* item = value(child, depth + 1);
            if (!item)
                return nullptr;
            result->setObject(item, *key);
            // Makes the next element a key again; without it, the next <key> would be read as a
            // value.
            key.reset();
        }
        // A key still held after the last child never got its value.
        if (key)
            return fail("a dict key without a value");
        return result;
    }

    Ref* array(const pugi::xml_node& node, int depth) {
        Array* result = Array::create();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            Ref* item = value(child, depth + 1);
            if (!item)
                return nullptr;
            result->addObject(item);
        }
        return result;
    }

    Ref* integer(const pugi::xml_node& node) {
        // An empty element gives "", which parseInteger refuses, so <integer/> is an error and not
        // 0.
        auto text = textOf(node);
        if (!text)
            return nullptr;
        auto number = parseInteger(*text);
        return number ? Number::createInt(*number) : fail("an integer that is not one: " + *text);
    }

    Ref* real(const pugi::xml_node& node) {
        auto text = textOf(node);
        if (!text)
            return nullptr;
        auto number = parseReal(*text);
        return number ? Number::createDouble(*number) : fail("a real that is not one: " + *text);
    }

    // The decoded bytes go into a String, so they may include zero bytes and need not be readable
    // text.
    Ref* data(const pugi::xml_node& node) {
        auto text = textOf(node);
        if (!text)
            return nullptr;
        auto bytes = decodeBase64(*text);
        return bytes ? String::create(std::move(*bytes)) : fail("data that is not base64");
    }

    // The text of a leaf element (text and CDATA pieces joined); elements
    // inside a leaf are an error.
    std::optional<std::string> textOf(const pugi::xml_node& node) {
        std::string text;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Text can come in several pieces, for instance around a CDATA section:
            // "a<![CDATA[<]]>b" gives "a<b".
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                text += child.value();
            } else if (child.type() == pugi::node_element) {
                fail(std::string("an element inside <") + node.name() + ">");
                return std::nullopt;
            }
        }
        return text;
    }

    std::string error_;
};

pugi::xml_node rootValue(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    // A document whose root is the value itself, such as a bare <dict>, is accepted without the
    // wrapper.
    if (std::strcmp(root.name(), "plist") != 0)
        return root;
    // The first element inside <plist> is the value; later ones are ignored.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

}  // namespace

Ref* PropertyList::valueFromString(std::string_view text, const std::string& source) {
    // Caught here for a clear message, since the XML parser would only report a syntax error.
    // substr copes with texts shorter than 6 characters.
    if (text.substr(0, 6) == "bplist") {
        logWarning("PropertyList: %s is a binary property list, which is not supported",
                   source.c_str());
        return nullptr;
    }
    pugi::xml_document document;
    // load_buffer parses a copy, so `text` is not changed. The document may go away on return
    // because the Reader copies the text it takes from it.
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseOptions);
    if (!parsed) {
        logWarning("PropertyList: %s is not valid XML (%s at offset %td)", source.c_str(),
                   parsed.description(), parsed.offset);
        return nullptr;
    }
    pugi::xml_node root = rootValue(document);
    if (!root) {
        logWarning("PropertyList: %s holds no value", source.c_str());
        return nullptr;
    }
    Reader reader;
    Ref* value = reader.value(root, 1);
    if (!value)
        logWarning("PropertyList: %s is malformed: %s", source.c_str(), reader.error().c_str());
    return value;
}

Dictionary* PropertyList::dictionaryFromString(std::string_view text) {
    Ref* value = valueFromString(text);
    auto* dictionary = dynamic_cast<Dictionary*>(value);
    // Warns only about a value of the wrong kind; for null, valueFromString has already logged the
    // reason.
    if (value && !dictionary)
        logWarning("PropertyList: <string> does not hold a dict");
    return dictionary;
}

Array* PropertyList::arrayFromString(std::string_view text) {
    Ref* value = valueFromString(text);
    auto* array = dynamic_cast<Array*>(value);
    if (value && !array)
        logWarning("PropertyList: <string> does not hold an array");
    return array;
}

Ref* PropertyList::valueFromFile(const std::string& name) {
    // A missing file and a refused name both arrive as nullopt and get the same warning here.
    std::optional<std::string> text = FileSystem::getInstance().readFile(name);
    if (!text) {
        logWarning("PropertyList: cannot read %s", name.c_str());
        return nullptr;
    }
    // Passes the file name as the source, so parse errors in the log say which file they are
    // about.
    return valueFromString(*text, name);
}

Dictionary* PropertyList::dictionaryFromFile(const std::string& name) {
    Ref* value = valueFromFile(name);
    auto* dictionary = dynamic_cast<Dictionary*>(value);
    // The check on `value` avoids a second warning for a file that could not be read or parsed.
    if (value && !dictionary)
        logWarning("PropertyList: %s does not hold a dict", name.c_str());
    return dictionary;
}

Array* PropertyList::arrayFromFile(const std::string& name) {
    Ref* value = valueFromFile(name);
    // A cast of null gives null, so a failed load needs no branch of its own.
    auto* array = dynamic_cast<Array*>(value);
    if (value && !array)
        logWarning("PropertyList: %s does not hold an array", name.c_str());
    return array;
}

}  // namespace engine
