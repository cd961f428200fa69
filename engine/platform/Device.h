#pragma once

namespace engine {

// Facts about the device the game runs on.
class Device {
  public:
    // Screen density in dots per inch (the host sets it from the display; 160 in tests).
    static int getDPI() { return dpi_; }
    static void setDPI(int dpi) { dpi_ = dpi > 0 ? dpi : 160; }
    // Accelerometer samples reach listeners only while it is on (default off).
    static void setAccelerometerEnabled(bool enabled) { accelerometerEnabled_ = enabled; }
    static bool isAccelerometerEnabled() { return accelerometerEnabled_; }
    // Seconds between samples the host aims for (default 1/60).
    static void setAccelerometerInterval(float seconds) { accelerometerInterval_ = seconds; }
    static float getAccelerometerInterval() { return accelerometerInterval_; }
    // Whether the player can shake the device: a motion sensor, or the desktop
    // host's shake key (default true). A browser host says false until the
    // browser has given a motion reading.
    static void setShakeAvailable(bool available) { shakeAvailable_ = available; }
    static bool isShakeAvailable() { return shakeAvailable_; }
    // Whether the app can close itself (default true). A browser page cannot:
    // its host says false, and leaving the game goes back to its start instead.
    static void setCanQuit(bool canQuit) { canQuit_ = canQuit; }
    static bool canQuit() { return canQuit_; }

  private:
    static inline int dpi_ = 160;
    static inline bool accelerometerEnabled_ = false;
    static inline float accelerometerInterval_ = 1.f / 60;
    static inline bool shakeAvailable_ = true;
    static inline bool canQuit_ = true;
};

}  // namespace engine
