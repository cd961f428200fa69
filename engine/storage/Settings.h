#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// A small persistent key-value store for the game's settings and counters.
//
// Values are typed (bool, integer, float, double, string); every getter takes
// the value to return when the key is absent or holds a value of another kind.
// Numbers read as any numeric type (an integer stored reads as a float and the
// other way round, truncated toward zero and clamped to the int range), and a
// number reads as a bool (non-zero is true); a string reads only as a string.
// Non-finite floats cannot be stored and read back as the default.
//
// Every change is written through at once by atomic replace: the whole store
// goes to a temporary file in the same folder (mode 0600), which is flushed,
// synced and renamed over the old file, so a crash leaves either the old or the
// new file, never a half-written one. A failed write is logged and the value is
// kept in memory.
//
// File format: one JSON object, key -> value, with JSON's own types
// (true/false, integers, reals, strings), for example
//   {"audioStatus": true, "fileNumber": 3, "name": "Brownie"}
//
// A damaged file is moved aside to "<file>.corrupt-<n>" (the first unused n
// from 1) so nothing is lost, the store starts empty and one log line says so.
// Damaged is anything but a regular file of at most kMaxFileSize bytes holding
// one JSON object whose values are not objects or arrays, and a file where a
// key declared with expectKind() holds a value of another kind.
class Settings {
  public:
    // Name of the settings file inside the writable directory.
    static constexpr const char* kFileName = "settings.json";
    // The largest settings file read, in bytes (the game's takes about a hundred).
    static constexpr size_t kMaxFileSize = 64 * 1024;

    // What a key may hold. Bool keys also take the numbers 0 and 1 (false and
    // true, as getBoolForKey reads them); any other number there is damage.
    enum class Kind { Bool, Number, String };

    // The game's store: "settings.json" in `FileSystem::getWritablePath()`.
    // When the writable directory has changed since the last call (the host's
    // --data-dir, a fresh folder per test), the store is reopened from there.
    static Settings* getInstance();

    // A store kept in the file at `path`, read at once.
    explicit Settings(std::string path);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Forgets the values in memory and reads the file again (a restart).
    void reload();
    // The file this store reads and writes.
    const std::string& path() const { return path_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    // Each setter stores the value and writes the file.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Declares what `key` holds. Kept across reloads; a file where the key holds
    // another kind (say "fileNumber": "3") is damaged, now or when it is read.
    void expectKind(const std::string& key, Kind kind);

    // True when `key` holds a value of any kind.
    bool hasKey(const std::string& key) const;
    // Removes `key` (if present) and writes the file.
    void removeKey(const std::string& key);

  private:
    struct Values;
    void load();
    void checkKinds();
    void keepAside(const std::string& reason);
    void save() const;

    std::string path_;
    std::unique_ptr<Values> values_;
};

}  // namespace engine
