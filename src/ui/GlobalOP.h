#pragma once
// Developer operations bound to debug keys in battle: reload the AI parameters, the act,
// shoot and hit-property configurations (each then named in a HUD error line), and change
// the log filter. The configurations belong to the areas of characters, combat and battle,
// which hand their reloads in when they land; until then a reload only shows its line.
// Main thread.
#include <cstdint>
#include <functional>

class GlobalOP {
 public:
  static void ReloadAI();
  static void ReloadAct();
  static void ReloadShoot();
  static void ReloadHitPro();
  // Every bit of the log filter set; cleared; or only the bits of `filter`.
  static void LogShowAll();
  static void LogHideAll();
  static void LogShow(int32_t filter);

  static inline std::function<void()> fnReloadAI;
  static inline std::function<void()> fnReloadAct;
  static inline std::function<void()> fnReloadShoot;
  static inline std::function<void()> fnReloadHitPro;
};
