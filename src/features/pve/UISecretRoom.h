#pragma once
// The secret room form: one row per unlocked room (role counters 14510-14512), each with its
// artwork, the marks of its three stages and a challenge control that asks to enter the room's
// next stage. Template "UISecretRoom", opened by the hub; rows keep stage indexes, never rows.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UISecretRoomListItem : public UIListItem, public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_PVE_SECRET_ROOM = 54;
  static constexpr int32_t COUNTER_SECRET_ROOM_LEVEL = 14510;

  engine::Handle<widgets::Animator> anm;
  engine::Handle<widgets::TextureWidget> uiTex;
  engine::Handle<widgets::Button> btnChallenge;
  engine::Handle<widgets::Sprite> picType, picName, picIcon;
  engine::Handle<widgets::Sprite> picFirstLevel, picSecondLevel, picThirdLevel;
  engine::Handle<engine::GameObject> efFirst, efSecond, efThird;
  // The category 54 stage indexes, by index.
  std::vector<int32_t> lstSceneBase;
  int32_t nSceneIdx = 0;
  int32_t nRoom = 0;
  std::string sBattle = "battle", sBattleBoss = "battleboss", sAncient = "ancient";

  void ShowRoomItem(int32_t nCounterType, float fDelay);
  void OnChallenge();
  // The room's next stage index; 0 when it has none.
  int32_t _GetSceneIdx(int32_t nCounterType);
  // The mark of a stage: open once passed, else locked.
  std::string _GetResName(int32_t nStage) const;
  void _ShowAnim();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISecretRoomListItem>& b);

 private:
  engine::Routine _crShowAnim(float fDelay);
};

class UISecretRoom : public UIForm, public widgets::MessageReceiver {
 public:
  // The tower state's refresh of the secret rooms' unit states (assigned by the wiring).
  static inline std::function<void()> fnRefreshSecertRoomUstate;

  engine::Handle<engine::GameObject> goDesc;
  engine::Handle<widgets::ScrollView> svRooms;
  engine::Handle<UIGrid> grRooms;
  engine::Handle<UIList> uilstRooms;

  void ShowRooms();
  void ShowDesc();
  void OnClose();
  std::vector<UISecretRoomListItem*> ShownRooms() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISecretRoom>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  engine::Routine crHide() override;
  engine::Routine crShow();
};
