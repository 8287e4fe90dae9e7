#pragma once
// The skill-chain tips beside the buttons: the tip that lists the skills of the combo chain
// just started with a mark on each one used, hidden 1.5 s after its last change
// (BattleUISkillTip, its items BattleUISkillTipBtn), and the static tip that shows chain 1's
// skills whenever it is enabled (BattleUISkillTipStatic). Main thread only.
#include <memory>
#include <vector>

#include "actor/skill/PlayerBattleSkillNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"

class PlayerMain;
class PlayerSkillChain;
class UIWidgetRepositioner;
namespace widgets {
class Sprite;
}

class BattleUISkillTipBtn : public UIListItem {
 public:
  engine::Handle<widgets::Sprite> picIcon, picArrow, picRound;
  static void RegisterFields(engine::ComponentTypeBuilder<BattleUISkillTipBtn>& b);
};

class BattleUISkillTip : public engine::Component, public PlayerBattleSkillNotifier::Listener {
 public:
  static constexpr float HIDE_DELAY = 1.5f;
  engine::Handle<UIList> lstBtn;
  engine::Handle<UIWidgetRepositioner> grBtn;
  float mLastUpdateTime = 0;

  void DoStart();
  void OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) override;
  void OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) override;
  // The chain the list shows, looked up again through its character; none.
  PlayerSkillChain* mCurChain() const;

  static void RegisterFields(engine::ComponentTypeBuilder<BattleUISkillTip>& b);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void _Clear();
  void _Rebuild(PlayerSkillChain* ch);
  void _RefreshMarks();
  FormKit::ShownSubscriptions mLifelong;
  engine::Handle<PlayerMain> mChainOwner;
  int nChainIdx = -1;
};

class BattleUISkillTipStatic : public engine::Component {
 public:
  std::vector<engine::Handle<widgets::Sprite>> arPicSk;
  engine::Handle<widgets::Sprite> picSkCD;
  static void RegisterFields(engine::ComponentTypeBuilder<BattleUISkillTipStatic>& b);

 protected:
  void OnEnable() override;
};
