/*
 * Reads the types and units files and answers questions about the current type and unit. The order
 * of calls matters: loadTypeSelConfig fills the type list, setTypeName chooses the current type
 * from it, and loadUnitSelConfig then picks that type's units, which setUnit steps through.
 * Lookups that fail end in null or a default, so callers get an empty list and not a missing one
 * after a load.
 */
#include "decoration/MakeConfig.h"

#include <sys/types.h>

#include "engine/base/Log.h"
#include "engine/storage/PropertyList.h"

using namespace engine;

namespace {

// Entry `index` of `list` as a dictionary, or null (no list, out of range, another kind).
Dictionary* dictionaryAt(const Array* list, long index) {
    if (!list || index < 0)
        return nullptr;
    return dynamic_cast<Dictionary*>(list->objectAtIndex(static_cast<size_t>(index)));
}

// `list`, or a new empty list when there is none.
Array* orEmpty(Array* list) {
    return list ? list : Array::create();
}

}  // namespace

MakeConfig* MakeConfig::getInstance() {
    // Allocated once and not deleted, so it can still be reached while other static objects are
    // torn down.
    static MakeConfig* instance = new MakeConfig();
    return instance;
}

Dictionary* MakeConfig::typeEntryAt(long index) const {
    return dictionaryAt(typeArray_.get(), index);
}

Dictionary* MakeConfig::unitEntryAt(long index) const {
    return dictionaryAt(unitArray_.get(), index);
}

// Searches by name at each call instead of keeping an entry, so it follows both a new type name
// and a reloaded list. With equal names the first entry wins.
Dictionary* MakeConfig::currentTypeEntry() const {
    if (!typeName_ || !typeArray_)
        return nullptr;
    for (size_t i = 0; i < typeArray_->count(); ++i) {
        Dictionary* entry = dictionaryAt(typeArray_.get(), static_cast<long>(i));
        String* name = entry ? entry->stringForKey("TypeName") : nullptr;
        if (name && name->value() == typeName_->value())
            return entry;
    }
    return nullptr;
}

MakeConfig::Placement MakeConfig::getTypePlacement() const {
    Dictionary* entry = currentTypeEntry();
    String* placement = entry ? entry->stringForKey("Placement") : nullptr;
    const std::string name = placement ? placement->value() : "";
    if (name == "background")
        return Placement::Background;
    if (name == "coat")
        return Placement::Coat;
    if (name == "kept")
        return Placement::Kept;
    if (name == "pen")
        return Placement::Pen;
    // Also the answer for an unknown word and for no current type.
    return Placement::Bitten;
}

std::string MakeConfig::getTypeIconKey() const {
    Dictionary* entry = currentTypeEntry();
    String* key = entry ? entry->stringForKey("IconKey") : nullptr;
    // An empty "IconKey" counts like a missing one.
    return key && !key->value().empty() ? key->value() : "IconName";
}

float MakeConfig::getTypeIconScale() const {
    Dictionary* entry = currentTypeEntry();
    return entry ? static_cast<float>(entry->numberForKey("IconScale", 1)) : 1;
}

void MakeConfig::loadTypeSelConfig(const char* file) {
    Dictionary* root = file ? PropertyList::dictionaryFromFile(file) : nullptr;
    setTypeArray(orEmpty(root ? root->arrayForKey("ALLTypes") : nullptr));
    setTypeCount(static_cast<int>(typeArray_->count()));
}

// Moves the cursor and the icon name only; the current type that the units depend on is set by
// setTypeName.
void MakeConfig::loadTypeAtIdx(long index) {
    setTpyeIdx(static_cast<int>(index));
    Dictionary* entry = typeEntryAt(index);
    setTypeDicAtIdx(entry);
    setTypeIconName(entry ? entry->stringForKey("IconImageName") : nullptr);
}

String* MakeConfig::setTypeName(int index) {
    Dictionary* entry = typeEntryAt(index);
    // The argument is a String pointer, so this calls the plain setter and not this overload
    // again.
    setTypeName(entry ? entry->stringForKey("TypeName") : nullptr);
    return getTypeName();
}

void MakeConfig::loadUnitSelConfig(const char* file) {
    unitDic_ = file ? PropertyList::dictionaryFromFile(file) : nullptr;
    Array* keys = Array::create();
    if (unitDic_) {
        for (const std::string& key : unitDic_->allKeys())
            keys->addObject(String::create(key));
    }
    unitKeyArray_ = keys;

    // Uses the type name as it is now: after another type is chosen the file has to be loaded
    // again to get its units.
    Array* units = unitDic_ && typeName_ ? unitDic_->arrayForKey(typeName_->value()) : nullptr;
    setUnitArrayAtIdx(orEmpty(units));
    setUnitCount(static_cast<int>(unitArray_->count()));
}

void MakeConfig::setUnit(long index) {
    // An index outside the list clears the icon name, which tells a caller walking the units to
    // stop; the picture name keeps its last value.
    if (index > unitCount_ - 1 || index < 0) {
        setUnitIconName(nullptr);
        return;
    }
    Dictionary* unit = unitEntryAt(index);
    setUnitIconName(unit ? unit->stringForKey(getTypeIconKey()) : nullptr);
    setUnitName(unit ? unit->stringForKey("ImageName") : nullptr);
}
