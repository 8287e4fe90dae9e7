#pragma once
// The loading-screen component of the "LoadLevel" scene; Cur() is it while it exists and
// until it issues the target's load. It runs crLoadLevel once: releases the previous
// scene's resources, warms up the preload lists in bands of the progress bar (one frame
// wait per visible percent gained at most), then loads the target the scene object handed
// over (sLevelName, sLevelModelName). Missing widgets and resources are skipped. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}
namespace widgets {
class ProgressBar;
class Label;
class TextureWidget;
}  // namespace widgets

class LoadLevel : public engine::Component {
 public:
  static LoadLevel* Cur() { return sCur.Get(); }

  static inline int32_t nLevelIdx = 0;
  static inline std::string sLevelName;
  static inline std::string sLevelModelName;
  // Hooks of the process wiring: touches the tables that load themselves on first use (AI
  // parameters, materials, MP regeneration); told every percentage shown (the slider alone
  // cannot show two values set in one frame).
  static inline std::function<void()> TouchTables;
  static inline std::function<void(int)> OnProgress;

  static constexpr int PROG_AUDIO_START = 10;
  static constexpr int PROG_AUDIO_ROLE = 30;
  static constexpr int PROG_ROLE_ANM = 40;
  static constexpr int PROG_ANM_SCENE = 60;
  static constexpr int PROG_SCENE_EFF = 70;
  static constexpr int PROG_EFF_END = 100;

  engine::Routine crLoadLevel();

  engine::Handle<widgets::ProgressBar> prog;
  engine::Handle<widgets::Label> txtContent;
  engine::Handle<widgets::Label> txtTips;
  engine::Handle<widgets::TextureWidget> picBG;
  std::vector<std::string> arBGPath;

  static void RegisterFields(engine::ComponentTypeBuilder<LoadLevel>& b);

 protected:
  void Awake() override { sCur = this; }
  void Start() override;
  void OnDestroy() override;

 private:
  // Slider to p percent; the caption to language text `caption` unless it is 0.
  void _Show(int p, int32_t caption);
  // The band step after entry i of n: true when the bar grew (the routine then waits).
  bool _BandStep(int start, int end, size_t i, size_t n);

  int nOldProg = 0;
  std::vector<engine::Handle<engine::GameObject>> lstEffInScene;
  static inline engine::Handle<LoadLevel> sCur;
};
