#pragma once

// Kiosk mode, for a classroom or a shop: the game fills the screen and leaving
// it (the exit question's yes, closing the window) needs the parental gate.
// On when the grown-ups' switch is on (remembered across launches as
// "kioskMode") or when the game was started in kiosk mode for this run.
// One per process, made on first use, never destroyed.
class KioskMode {
  public:
    static KioskMode* getInstance();

    // Declares the stored switch a bool (at launch, before it is read).
    void init();
    bool isOn() const;
    // The grown-ups' switch: stored, and the window follows at once.
    void setOn(bool on);
    // Kiosk mode for this run only (the host's --kiosk); not stored.
    void startForThisRun() { forThisRun_ = true; }
    // Fills the screen when kiosk mode is on (at launch).
    void apply() const;

    // Ends the game, through the parental gate when kiosk mode is on. The gate
    // is shown at most once at a time.
    void leaveGame();

  private:
    KioskMode() = default;
    bool forThisRun_ = false;
};
