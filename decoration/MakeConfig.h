#pragma once

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <string>

// The decoration catalogue and the shared cursor of the decoration step.
//
// The types (frosting, icings, sprinkles...) come from a types file whose root
// key "ALLTypes" lists one dictionary per type ("TypeName", "IconImageName",
// and how the type's units are treated: "Placement", "IconKey", "IconScale");
// the units of every type come from a units file whose root maps each type name
// to its list of unit dictionaries ("IconName", "HSVBaseImageName" for icings,
// "ImageName"). The type selector loads the types and chooses the current type,
// the unit selector walks that type's units, and the cupcake reads the current
// type name to place a chosen unit.
//
// A missing or broken file, a missing "ALLTypes" key or a type without units
// gives an empty list (count 0); a missing string key gives a null name.
// Ownership: the catalogue retains every list, entry and name it hands out, so
// a name stays valid until the catalogue replaces it (also across reloads of
// the files). The singleton lives for the whole process.
class MakeConfig {
  public:
    // The catalogue, created empty on first use.
    static MakeConfig* getInstance();

    // Reads the types file `file` and takes its "ALLTypes" list as the type list.
    void loadTypeSelConfig(const char* file);
    // Makes type `index` the loaded entry and reads its "IconImageName".
    void loadTypeAtIdx(long index);
    // Makes the "TypeName" of type `index` the current type and returns it (null when missing).
    engine::String* setTypeName(int index);
    // Reads the units file `file` and takes the current type's units as the unit list.
    void loadUnitSelConfig(const char* file);
    // Loads unit `index` of the current type: its icon name (null past the end) and picture name.
    void setUnit(long index);

    // How the current type's units go onto the cupcake: its entry's "Placement".
    enum class Placement {
        Background,  // "background": the picture behind the cupcake
        Coat,        // "coat": a frosting painted on with a finger
        Kept,        // "kept": an item over the cupcake that bites leave alone
        Bitten,      // "bitten" (also without the key): an item that bites take away
        Pen,         // "pen": a size of the drawing pen, for lines that bites take away
    };
    Placement getTypePlacement() const;
    // The key of the units' icon names for the current type: its entry's
    // "IconKey", or "IconName".
    std::string getTypeIconKey() const;
    // The scale of the current type's unit icons: its entry's "IconScale", or 1.
    float getTypeIconScale() const;

    // Number of entries in the type list.
    virtual int getTypeCount() const { return typeCount_; }
    virtual void setTypeCount(int count) { typeCount_ = count; }
    // Index last passed to loadTypeAtIdx.
    virtual int getTpyeIdx() const { return typeIdx_; }
    virtual void setTpyeIdx(int index) { typeIdx_ = index; }
    // The "ALLTypes" list.
    virtual engine::Array* getTypeArray() const { return typeArray_.get(); }
    virtual void setTypeArray(engine::Array* types) { typeArray_ = types; }
    // The type entry last loaded by loadTypeAtIdx (null when there is none at that index).
    virtual engine::Dictionary* getTypeDicAtIdx() const { return typeDic_.get(); }
    virtual void setTypeDicAtIdx(engine::Dictionary* entry) { typeDic_ = entry; }
    // That entry's "IconImageName".
    virtual engine::String* getTypeIconName() const { return typeIconName_.get(); }
    virtual void setTypeIconName(engine::String* name) { typeIconName_ = name; }
    // The units of the current type.
    virtual engine::Array* getUnitArrayAtIdx() const { return unitArray_.get(); }
    virtual void setUnitArrayAtIdx(engine::Array* units) { unitArray_ = units; }
    // The current type's "TypeName" (null before a type was chosen).
    virtual engine::String* getTypeName() const { return typeName_.get(); }
    virtual void setTypeName(engine::String* name) { typeName_ = name; }
    // Icon file name of the unit last loaded by setUnit; null past the last unit.
    virtual engine::String* getUnitIconName() const { return unitIconName_.get(); }
    virtual void setUnitIconName(engine::String* name) { unitIconName_ = name; }
    // "ImageName" of the unit last loaded by setUnit.
    virtual engine::String* getUnitName() const { return unitName_.get(); }
    virtual void setUnitName(engine::String* name) { unitName_ = name; }
    // Number of units of the current type.
    virtual int getUnitCount() const { return unitCount_; }
    virtual void setUnitCount(int count) { unitCount_ = count; }
    // Root of the units file (null when it could not be read).
    virtual engine::Dictionary* getUnitDic() const { return unitDic_.get(); }
    // The units file's keys, as strings.
    virtual engine::Array* getUnitKeyArray() const { return unitKeyArray_.get(); }

  protected:
    MakeConfig() = default;
    virtual ~MakeConfig() = default;

  private:
    // Entry `index` of the type list when it is a dictionary, else null.
    engine::Dictionary* typeEntryAt(long index) const;
    // The type list's entry of the current type, or null.
    engine::Dictionary* currentTypeEntry() const;
    // Entry `index` of the unit list when it is a dictionary, else null.
    engine::Dictionary* unitEntryAt(long index) const;

    int typeCount_ = 0;
    int typeIdx_ = 0;
    engine::RefPtr<engine::Array> typeArray_;
    engine::RefPtr<engine::Dictionary> typeDic_;
    engine::RefPtr<engine::String> typeIconName_;
    engine::RefPtr<engine::Array> unitArray_;
    engine::RefPtr<engine::String> typeName_;
    engine::RefPtr<engine::String> unitIconName_;
    engine::RefPtr<engine::String> unitName_;
    int unitCount_ = 0;
    engine::RefPtr<engine::Dictionary> unitDic_;
    engine::RefPtr<engine::Array> unitKeyArray_;
};
