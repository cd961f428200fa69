#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/ArmatureDefinition.h"

namespace engine {

// The armatures the game has registered, by name, read from armature files
// (format in Armature.h). Armatures keep a shared reference to their
// definition, so replacing or removing one never changes an armature on screen.
class ArmatureLibrary {
  public:
    static ArmatureLibrary* getInstance();

    // Reads the armature file `file` (found through the file system) and
    // registers its armatures, replacing any of the same name. A file already
    // registered is not read again. False with one log line when the file is
    // missing or malformed (nothing of it is registered then).
    bool addArmatureFileInfo(const std::string& file);
    // Registers the armatures of an armature file's text; `source` names it in log lines.
    bool addArmaturesFromString(std::string_view text, const std::string& source);
    // Forgets the armatures registered from `file`.
    void removeArmatureFileInfo(const std::string& file);
    // The armature named `name`, or null.
    std::shared_ptr<const ArmatureDefinition> getArmature(const std::string& name) const;
    // Forgets everything.
    void clear();

  private:
    ArmatureLibrary() = default;
    // Parses `text` and registers what it holds; adds the names to `names` when given.
    bool registerArmatures(std::string_view text, const std::string& source,
                           std::set<std::string>* names);
    std::map<std::string, std::shared_ptr<const ArmatureDefinition>> armatures_;
    std::map<std::string, std::set<std::string>> files_;  // file -> armature names
};

}  // namespace engine
