#pragma once
// The wait for every device of a team fight or duel to report ready: one head per character,
// grey until its device is ready; after fPVPCanQuitTime one more ready report of the main role
// (once per form object) and a quit button that gives the fight up. An object under the HUD's
// form anchor, made and destroyed by the HUD; main thread.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"

class Player;
class UIWidgetRepositioner;
namespace widgets {
class Button;
class Label;
class Sprite;
}  // namespace widgets

// One head: the character's name and face, and the mark shown while its device is not ready.
class UIBattleSyncWaitHead : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<engine::GameObject> goUnSync;
  // The character shown, by role id; 0 for none.
  int64_t mPlayer = 0;

  void ShowPlayer(const Player* pl);
  void Refresh();
  void ShowStatus_Sync(bool bSynced);
  bool IsShownSynced() const { return bShownSynced; }

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleSyncWaitHead>& b);

 protected:
  void OnDestroy() override { mPlayer = 0; }

 private:
  bool bShownSynced = false;
};

class UIBattleSyncWait : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIList> uilstPlayers;
  engine::Handle<UIWidgetRepositioner> grPlayers;
  engine::Handle<widgets::Button> btnQuit;
  bool isSendReady = false;
  float fTime = 0;

  // Fills the heads from the roster and restarts the wait.
  void StartShow();
  // The quit button: report the fight given up and leave after 1.5 s.
  void OnCancelSync();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleSyncWait>& b);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine crCancelSync();
  bool bQuitting = false;
};
