#pragma once
// The battle HUD's drop icons: when the player collects a dropped item, its icon rises out of
// the opened drop in the scene along curves of height and opacity, then flies across the HUD
// into the bag icon, whose count goes up by one with a shake. The panel
// (UIBattleDropItemIconPanel) is part of the HUD's object and steps its nodes every frame,
// removing at most one finished node per frame; a node (UIBattleDropItemIconNode) is made
// from the item template for each pick-up, and a gold node kind (rising "+amount") exists
// for the template. Gold itself spawns nothing. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class PlayerMain;
class UIBattleDropItemIconPanel;
namespace widgets {
class Animator;
class Camera;
class Label;
class Sprite;
}  // namespace widgets

class UIBattleDropItemIconNode : public engine::Component {
 public:
  engine::Handle<UIBattleDropItemIconPanel> mOwner;
  bool bIsEnded = false;
  engine::Vector3 vStartPos;

  virtual void DoStart(UIBattleDropItemIconPanel* owner, int32_t idx, int32_t num, engine::Vector3 startpos);
  virtual void DoUpdate(float /*time*/) {}
  virtual bool IsGold() const { return false; }
};

class UIBattleDropItemIconNodeItem : public UIBattleDropItemIconNode {
 public:
  enum class ePhase : int32_t { stay = 0, flyout = 1, none = 2 };

  engine::Handle<widgets::Sprite> picIcon;
  ePhase mPhase = ePhase::stay;
  float fTimeInPhase = 0;
  engine::Vector3 vPackageFlyStart;

  void DoStart(UIBattleDropItemIconPanel* owner, int32_t idx, int32_t num, engine::Vector3 startpos) override;
  void DoUpdate(float time) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleDropItemIconNodeItem>& b);
};

class UIBattleDropItemIconNodeGold : public UIBattleDropItemIconNode {
 public:
  engine::Handle<widgets::Label> txtGold;
  float fEllaps = 0;

  void DoStart(UIBattleDropItemIconPanel* owner, int32_t idx, int32_t num, engine::Vector3 startpos) override;
  void DoUpdate(float time) override;
  bool IsGold() const override { return true; }

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleDropItemIconNodeGold>& b);
};

class UIBattleDropItemIconPanel : public engine::Component {
 public:
  static constexpr int32_t GOLD_ITEM_IDX = 501001;

  engine::Handle<engine::GameObject> pfItem;
  engine::Handle<engine::GameObject> pfGold;
  float fGoldStayDuration = 2;
  engine::AnimationCurve cvGoldStayAlpha{0, 1, 1, 0};
  engine::AnimationCurve cvGoldStayY{0, 1, 1, 0};
  float fItemStayTimeSpan = 2;
  engine::AnimationCurve cvItemStayAlpha{0, 1, 1, 0};
  engine::AnimationCurve cvItemStayY{0, 0, 1, 100};
  float fFlyToPackageSpeed = 1200;
  engine::Handle<engine::GameObject> trPackage;
  engine::Handle<widgets::Label> txtItemCount;
  engine::Handle<widgets::Animator> antShaker;
  engine::Handle<PlayerMain> mPlayer;
  engine::Handle<widgets::Camera> mCam;
  std::vector<engine::Handle<UIBattleDropItemIconNode>> qNodes;
  int32_t nItemCount = 0;

  engine::Vector3 vIconFlyDestLocalPos() const { return mIconFlyDestLocalPos; }

  void SpawnItem(int32_t idx, int32_t num, engine::Vector3 pos);
  void Step(float dt);
  // The world point's place in this panel's UI camera; false without the cameras.
  bool MapWorldPoint(engine::Vector3 world, engine::Vector3& out);

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleDropItemIconPanel>& b);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 mIconFlyDestLocalPos;
};
