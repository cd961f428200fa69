#pragma once

// How the news page is shown; the host does not interpret it.
enum NewsBlastMode { kNewsBlastModeDefault = 0 };

// The host's system functions: pages outside the game. A build names its
// more-games page (CK_MORE_GAMES_PAGE, an https address) or none; without one
// the more-games buttons are not shown. With one, the page opens in the system
// browser, only after the parental gate. The news page is not offered: this
// version writes a log line instead.
class SystemFunctions {
  public:
    // The build's more-games page ("" when it has none).
    static const char* moreGamesPage();
    static bool hasMoreGamesPage() { return *moreGamesPage() != 0; }
    // Asks a grown-up through the gate, then opens the page in the browser.
    void showMoreGame();
    void showNewsBlast(NewsBlastMode mode);
};

// The analytics session. Offline: collects nothing.
class Analytics {
  public:
    static Analytics* getInstance();
    void endSession();

  private:
    Analytics() = default;
};
