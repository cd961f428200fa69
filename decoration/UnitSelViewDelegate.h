#pragma once

// Told by the unit selector which unit was tapped.
// Not owned by the selector; the listener must outlive it.
class UnitSelViewDelegate {
  public:
    // The unit whose picture is `imageName` (its "ImageName") was tapped.
    virtual void unitSelected(const char* imageName) = 0;

  protected:
    ~UnitSelViewDelegate() = default;
};
