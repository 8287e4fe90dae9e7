#pragma once
// A character's timed unit states on the HUD: a row of icons whose overlay fills with the
// part of the state already run (UIPlayerUstate), and the display text of each freshly
// applied state floating up over the character, one at least 0.35 s after the other
// (UIPlayerInstantUstate). Both listen to the character's unit-state manager.
#include <deque>
#include <string>
#include <vector>

#include "combat/UstateMgr.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/UIList.h"

class PlayerMain;
class Ustate;
class UIWidgetRepositioner;
namespace widgets {
class Camera;
class Label;
class Sprite;
}  // namespace widgets

class UIPlayerUstateItem : public UIListItem {
 public:
  engine::Handle<widgets::Sprite> icon;
  engine::Handle<widgets::Sprite> icon_prog;
  void ShowUstate(const Ustate* us);
  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayerUstateItem>& b);
};

class UIPlayerUstate : public engine::Component, public UstateMgr::Listener {
 public:
  static constexpr int MAX_USTATE_ICON = 5;
  engine::Handle<UIList> lstUstate;
  engine::Handle<UIWidgetRepositioner> grUstate;
  engine::Handle<PlayerMain> mPlayer;
  float fTimeSinceLastUpdate = 999;

  void SetPlayer(PlayerMain* pl);
  void Destroy();
  void UpdateUstateList();
  void UpdateUstateList(float dt);
  void OnUstateAdded(Ustate* us, bool bFreshNew) override;
  // The most icons the row showed at once, for the fight's closing line.
  int nMostIcons = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayerUstate>& b);

 protected:
  void Start() override;
  void OnDestroy() override { Destroy(); }

 private:
  UstateMgr* _Mgr() const;
  engine::Handle<UstateMgr> mListened;
};

class UIPlayerInstantUstate : public engine::Component, public UstateMgr::Listener {
 public:
  static constexpr int MAX_USTATE_ICON = 5;
  static constexpr float USTATE_INTERVAL = 0.35f;
  struct UsNode {
    engine::Vector3 vStartPosG;
    std::string sName;
    float fTime = 0;
  };
  engine::Handle<UIList> lstUstate;
  engine::Handle<PlayerMain> mPlayer;
  float fDuration = 1;
  engine::AnimationCurve cvY = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve cvAlpha = engine::AnimationCurve::Linear(0, 1, 1, 0);
  std::deque<UsNode> lstNode;
  std::vector<engine::Handle<widgets::Label>> lstTxt;

  void SetPlayer(PlayerMain* pl);
  void Destroy();
  void UpdateUstateList();
  void UpdateUstateList(float dt);
  void OnUstateAdded(Ustate* us, bool bFreshNew) override;
  // Texts floated since the HUD came up, for the fight's closing line.
  int nShownTexts = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayerInstantUstate>& b);

 protected:
  void Start() override;
  void OnDestroy() override { Destroy(); }

 private:
  widgets::Camera* _Cam();
  void _MakeLabels();
  engine::Handle<widgets::Camera> mCam;
  engine::Handle<UstateMgr> mListened;
  bool mLabelsMade = false;
};
