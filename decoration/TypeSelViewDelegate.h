#pragma once

// Told by the type selector when the unit selector should open or close.
// Not owned by the selector; the listener must outlive it.
class TypeSelViewDelegate {
  public:
    // A type was chosen (it is already the catalogue's current type): open its units.
    virtual void showUnitView() = 0;
    // The chosen type was tapped again: close the units.
    virtual void removeUnitView() = 0;

  protected:
    ~TypeSelViewDelegate() = default;
};
