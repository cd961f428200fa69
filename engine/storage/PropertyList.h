#pragma once

#include <string>
#include <string_view>

namespace engine {

class Ref;
class Array;
class Dictionary;

// Reads XML property lists into the engine's reference-counted values:
//
//   <dict>    -> Dictionary        <array>          -> Array
//   <string>  -> String            <date>           -> String (the ISO 8601 text as written)
//   <data>    -> String holding the base64-decoded bytes
//   <integer> -> Number (integer)  <real>           -> Number (double)
//   <true/>, <false/> -> Bool
//
// Every value returned is autoreleased; containers retain what they hold.
//
// Failures never crash and never give a partial tree: a missing file, XML that
// does not parse, a structure that is not a property list (a dict key without a
// value, an unknown element, an integer that is not a number, bad base64...),
// nesting deeper than `kMaxDepth`, or a binary-format file ("bplist00") all give
// null and one log line naming the file. A well-formed file whose root has the
// wrong kind (an array where a dictionary is asked for) gives null too.
//
// The reader never touches the network or other files: the XML parser knows
// only the five predefined entities and character references, and ignores any
// document type declaration (external entities are never resolved).
class PropertyList {
  public:
    // Deepest nesting of containers accepted; deeper files are refused.
    static constexpr int kMaxDepth = 256;

    // The root dictionary of the file found by `name` through the asset search
    // paths, or null.
    static Dictionary* dictionaryFromFile(const std::string& name);
    // The root array of the file found by `name`, or null.
    static Array* arrayFromFile(const std::string& name);

    // The root dictionary of the property list in `text`, or null.
    static Dictionary* dictionaryFromString(std::string_view text);
    // The root array of the property list in `text`, or null.
    static Array* arrayFromString(std::string_view text);
    // The root value of whatever kind, or null. `source` names the text in log lines.
    static Ref* valueFromString(std::string_view text, const std::string& source = "<string>");

  private:
    static Ref* valueFromFile(const std::string& name);
};

}  // namespace engine
