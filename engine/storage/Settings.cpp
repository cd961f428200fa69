/*
 * Keeps key-value settings in memory as one flat JSON object and mirrors it to a single file.
 * Loading reads the text, checks its shape with a streaming pass, builds the object, then tests it
 * against the declared kinds; a failure at any of these stages sets the file aside and leaves the
 * store empty. Getters look a key up and convert what they find, falling back to the caller's
 * default. Setters change the object and then rewrite the whole file, so memory and disk differ
 * only after a failed write.
 */
#include "engine/storage/Settings.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"

namespace engine {

// Defined here so that the header needs no JSON type. The two members live differently: `object`
// is replaced on every reload, while `kinds` stays for the life of the store.
struct Settings::Values {
    nlohmann::json object = nlohmann::json::object();
    std::map<std::string, Settings::Kind> kinds;  // what expectKind() declared

    // The pointer leads into `object`, so it must not be used after that object is replaced or the
    // key erased.
    const nlohmann::json* find(const std::string& key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
};

namespace {

// Accepts only what the store writes: one object whose values are not
// objects or arrays. Parsing stops at the first nested bracket, so even a
// file nested thousands of levels deep costs no deep recursion.
class FlatObjectCheck : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return inObject(); }
    bool boolean(bool) override { return inObject(); }
    bool number_integer(number_integer_t) override { return inObject(); }
    bool number_unsigned(number_unsigned_t) override { return inObject(); }
    bool number_float(number_float_t, const string_t&) override { return inObject(); }
    bool string(string_t&) override { return inObject(); }
    bool binary(binary_t&) override { return false; }
    // The root object raises the depth to 1 and passes; in {"a": {"b": 1}} the inner brace raises
    // it to 2, and returning false ends the parse there.
    bool start_object(std::size_t) override { return ++depth_ == 1; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth_ >= 0; }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // False at depth 0, which rejects a file whose root is a bare value such as 3.
    bool inObject() const { return depth_ == 1; }
    int depth_ = 0;
};

bool isFlatObject(const std::string& text) {
    FlatObjectCheck check;
    // The `true` demands that the text end after the object, so trailing content fails; the
    // `false` makes comments a syntax error.
    return nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true,
                                     false);
}

const char* kindName(Settings::Kind kind) {
    switch (kind) {
        case Settings::Kind::Bool:
            return "a bool";
        case Settings::Kind::Number:
            return "a number";
        case Settings::Kind::String:
            return "a string";
    }
    return "?";
}

// Whether `value` can be read as `kind` by the getters.
bool holdsKind(const nlohmann::json& value, Settings::Kind kind) {
    switch (kind) {
        case Settings::Kind::Bool:
            // The comparison is numeric, so 1.0 passes as well as 1, while 2 or 0.5 does not.
            return value.is_boolean() || (value.is_number() && (value == 0 || value == 1));
        case Settings::Kind::Number:
            return value.is_number();
        case Settings::Kind::String:
            return value.is_string();
    }
    return false;
}

// JSON booleans are not numbers here, so a stored true makes the numeric getters return their
// default.
std::optional<double> numberOf(const nlohmann::json* value) {
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

}  // namespace

Settings* Settings::getInstance() {
    static Settings* instance = nullptr;
    std::string path = FileSystem::getInstance().getWritablePath() + kFileName;
    if (!instance) {
        instance = new Settings(path);
    } else if (instance->path_ != path) {
        // The same object is redirected, so pointers callers already hold stay valid and declared
        // kinds carry over to the new file.
        instance->path_ = path;
        instance->reload();
    }
    return instance;
}

Settings::Settings(std::string path) : path_(std::move(path)), values_(std::make_unique<Values>()) {
    load();
}

// Defaulted here because the unique_ptr needs the complete `Values` type to delete it.
Settings::~Settings() = default;

void Settings::reload() {
    // Cleared first because load() returns without touching the object when the file is absent or
    // refused; old values would otherwise survive.
    values_->object = nlohmann::json::object();
    load();
}

void Settings::load() {
    std::string text;
    bool exists = false;
    std::string problem = readSmallFile(path_, kMaxFileSize, true, text, exists);
    if (!problem.empty()) {
        keepAside(problem);
        return;
    }
    // A missing file is a normal first start: nothing is logged, and no file appears until
    // something is saved.
    if (!exists)
        return;
    // The shape is checked first so that a deeply nested file is never built.
    nlohmann::json parsed;
    // Parsing runs without exceptions. Text that fails the check leaves `parsed` null and text
    // that fails to parse gives a discarded value, so the one test below catches both.
    if (isFlatObject(text))
        parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        keepAside("does not hold a settings object");
        return;
    }
    values_->object = std::move(parsed);
    checkKinds();
}

void Settings::expectKind(const std::string& key, Kind kind) {
    values_->kinds[key] = kind;
    // The file was already loaded by the constructor, so a new declaration has to be tested
    // against the present values at once.
    checkKinds();
}

void Settings::checkKinds() {
    for (const auto& [key, kind] : values_->kinds) {
        const nlohmann::json* value = values_->find(key);
        // An absent key or a JSON null breaks no declaration; the getters answer both with the
        // default.
        if (value && !value->is_null() && !holdsKind(*value, kind)) {
            std::string reason = "holds " + std::string(value->type_name()) + " in \"" + key +
                                 "\" where " + kindName(kind) + " belongs";
            // One mismatch drops all the values. The reason is built before this line because
            // `value` points into the object being replaced.
            values_->object = nlohmann::json::object();
            keepAside(reason);
            return;
        }
    }
}

// Only moves the file and logs; callers must see to it that the object is already empty.
void Settings::keepAside(const std::string& reason) {
    std::string aside = keepFileAside(path_);
    if (!aside.empty()) {
        logWarning("Settings: %s %s; kept it as %s and started empty", path_.c_str(),
                   reason.c_str(), aside.c_str());
    } else {
        logWarning("Settings: %s %s and cannot be moved aside (%s); started empty", path_.c_str(),
                   reason.c_str(), std::strerror(errno));
    }
}

void Settings::save() const {
    // Invalid UTF-8 in a string is written as U+FFFD rather than failing.
    std::string text =
        values_->object.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error = writeFileAtomically(path_, text.data(), text.size());
    if (!error.empty())
        logWarning("Settings: cannot write %s (%s)", path_.c_str(), error.c_str());
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    const nlohmann::json* value = values_->find(key);
    if (value && value->is_boolean())
        return value->get<bool>();
    if (auto number = numberOf(value))
        return *number != 0;
    return defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const {
    const nlohmann::json* value = values_->find(key);
    if (value && value->is_number_integer()) {
        // Unsigned values are tested first, since reading one above the int64_t range as signed
        // could turn it negative. 3000000000 gives INT_MAX, and -3000000000 takes the signed path
        // below to INT_MIN.
        if (value->is_number_unsigned())
            return value->get<uint64_t>() > INT_MAX ? INT_MAX : value->get<int>();
        int64_t number = value->get<int64_t>();
        return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    }
    if (auto number = numberOf(value)) {
        // -2.7 becomes -2. The range is compared while still a double, because casting an
        // out-of-range double to int is undefined.
        double truncated = std::trunc(*number);
        return truncated >= INT_MAX   ? INT_MAX
               : truncated <= INT_MIN ? INT_MIN
                                      : static_cast<int>(truncated);
    }
    return defaultValue;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) const {
    auto number = numberOf(values_->find(key));
    return number ? static_cast<float>(*number) : defaultValue;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) const {
    return numberOf(values_->find(key)).value_or(defaultValue);
}

std::string Settings::getStringForKey(const std::string& key,
                                      const std::string& defaultValue) const {
    const nlohmann::json* value = values_->find(key);
    return value && value->is_string() ? value->get<std::string>() : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    values_->object[key] = value;
    save();
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    values_->object[key] = value;
    save();
}

void Settings::setFloatForKey(const std::string& key, float value) {
    // Widening to double is exact, so getFloatForKey returns the very float that was stored.
    setDoubleForKey(key, value);
}

void Settings::setDoubleForKey(const std::string& key, double value) {
    if (std::isfinite(value)) {
        values_->object[key] = value;
    } else {
        logWarning("Settings: %s cannot hold a non-finite number; removed it", key.c_str());
        // JSON has no form for NaN or infinity. Erasing the key, rather than keeping its former
        // value, makes later reads give the default.
        values_->object.erase(key);
    }
    save();
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    values_->object[key] = value;
    save();
}

bool Settings::hasKey(const std::string& key) const {
    // A key holding JSON null counts as present, although every getter returns its default for it.
    return values_->find(key) != nullptr;
}

void Settings::removeKey(const std::string& key) {
    values_->object.erase(key);
    save();
}

}  // namespace engine
