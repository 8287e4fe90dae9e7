#pragma once
// The fight's short full-screen announcements (move-on sign, boss and danger warnings, wave
// banners, tower level, big count-down digits, abyss title), each shown by its own routine
// and hidden again; and the start animation's end, which starts the fight.
// UIBattleEffectAnmEvents hands the animation events of a child's animator to the effect.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"

class Player;
namespace widgets {
class Animator;
class Label;
class Sprite;
class TextureWidget;
}  // namespace widgets

class UIBattleEffect : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goContinue;
  engine::Handle<engine::GameObject> goBoss;
  engine::Handle<engine::GameObject> goWarning;
  engine::Handle<engine::GameObject> plWave;
  engine::Handle<widgets::Sprite> picWaveNum;
  engine::Handle<engine::GameObject> plWaveFinal;
  engine::Handle<engine::GameObject> goTowerStart;
  engine::Handle<widgets::Label> txtTowerNum;
  engine::Handle<engine::GameObject> goCountdown;
  engine::Handle<widgets::TextureWidget> picAbyssTitle;
  engine::Handle<widgets::Animator> antAbyssTitle;
  int32_t nLastSec = -1;
  engine::Handle<Player> plMain;

  void InvokeBattleContinue();
  void InvokeBossWarning(int32_t durationMS);
  void InvokeWarning(int32_t durationMS);
  void InvokeWave(int32_t nWave);
  void InvokeFinalWave();
  void ShowTowerLevel(const std::string& name);
  void ShowCountdown(int32_t sec);
  void ShowAbyssTitle(const std::string& spic);
  void OnStartAnmEnd();
  void OnAnmGoEnd();

  // Announcements shown in this fight, for the fight's closing line.
  int nShown = 0;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleEffect>& b);

 protected:
  void Awake() override;

 private:
  void _Announce(engine::GameObject* go, float seconds, const std::string& what);
  engine::RoutineHandle mCountdownRoutine;
};

class UIBattleEffectAnmEvents : public engine::Component, public widgets::MessageReceiver {
 public:
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleEffectAnmEvents>&) {}
};
