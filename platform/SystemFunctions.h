#pragma once

// How the news page is shown; the host does not interpret it.
enum NewsBlastMode { kNewsBlastModeDefault = 0 };

// The host's system functions: pages outside the game. This offline version
// opens nothing and writes a log line instead (a game for young children does
// not send them to the web).
class SystemFunctions {
  public:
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
