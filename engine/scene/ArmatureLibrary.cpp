/*
 * Keeps parsed armature definitions by name and, for each registered file, the set of names it
 * supplied. Files and in-memory text both end in registerArmatures(), which parses the whole text
 * before it stores anything. The per-file sets tell addArmatureFileInfo() what has been read
 * already and removeArmatureFileInfo() what to erase; armatures that came from a string are
 * recorded under no file.
 */
#include "engine/scene/ArmatureLibrary.h"

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace engine {

ArmatureLibrary* ArmatureLibrary::getInstance() {
    static auto* library = new ArmatureLibrary();
    return library;
}

bool ArmatureLibrary::addArmatureFileInfo(const std::string& file) {
    if (files_.count(file))
        return true;
    std::optional<std::string> text = FileSystem::getInstance().readFile(file);
    if (!text) {
        logWarning("ArmatureLibrary: armature file %s not found", file.c_str());
        return false;
    }
    // The file's entry is made before parsing, so names can go straight into it; std::map keeps
    // the pointer valid while other entries come and go.
    return registerArmatures(*text, file, &files_[file]);
}

bool ArmatureLibrary::addArmaturesFromString(std::string_view text, const std::string& source) {
    return registerArmatures(text, source, nullptr);
}

bool ArmatureLibrary::registerArmatures(std::string_view text, const std::string& source,
                                        std::set<std::string>* names) {
    std::string error;
    auto armatures = parseArmatureFile(text, error);
    if (!armatures) {
        logWarning("ArmatureLibrary: %s is not an armature file (%s)", source.c_str(),
                   error.c_str());
        // Takes back the entry made by addArmatureFileInfo(); left behind, it would make the next
        // call return true without reading the file.
        if (names)
            files_.erase(source);
        return false;
    }
    for (ArmatureDefinition& armature : *armatures) {
        // Copied first, since the move below may empty the armature's own name.
        std::string name = armature.name;
        if (names)
            names->insert(name);
        armatures_[name] = std::make_shared<const ArmatureDefinition>(std::move(armature));
    }
    return true;
}

void ArmatureLibrary::removeArmatureFileInfo(const std::string& file) {
    auto it = files_.find(file);
    if (it == files_.end())
        return;
    for (const std::string& name : it->second)
        armatures_.erase(name);
    files_.erase(it);
}

std::shared_ptr<const ArmatureDefinition> ArmatureLibrary::getArmature(
    const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureLibrary::clear() {
    armatures_.clear();
    files_.clear();
}

}  // namespace engine
