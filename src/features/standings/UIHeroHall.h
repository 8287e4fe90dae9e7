#pragma once
// The hero hall: the five roles that dealt the world boss the most damage, open while the boss
// died today or yesterday. Each hero's slot shows its HP and 3D figure and lists its
// challengers; a challenge chooses one of three buffs and enters the hero's dragon slayer scene
// for that buff. Template "UIHeroHall" (the buff panel "UIHeroHallSelectBuff"), opened by the
// hub; heroes are kept as role records and rank copies. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Def/Rank.pb.h"
#include "Def/Role.pb.h"
#include "actor/RoleRequestMgr.h"
#include "features/quest/RankListMgr.h"
#include "fx/ui/UIPlayer3D.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIHeroHall;

// One hero's slot with its challenger list.
class UIHeroHallRole : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::ScrollView> svRoles;
  engine::Handle<UIList> uilstRoles;
  engine::Handle<UIGrid> grRoles;
  engine::Handle<widgets::Label> txtHighLanderName;
  engine::Handle<widgets::ProgressBar> pbHp;
  engine::Handle<widgets::Label> txtHp, txtBeChallengerName, txtBeChallengerTip;
  engine::Handle<engine::GameObject> goViewSuccess, goExpendRank;
  engine::Handle<UIHeroHall> mHeroHall;
  std::optional<Def::Role> mRole;
  int32_t nCounter = 0;

  void Init(const Def::Rank* rank, const Def::Role* role, UIPlayer3D* player3D);
  void OnStartChallenge();
  void OnOpenChallengerPanel();
  void OnCloseChallengerPanel();
  // The HP shown for a hero: (damage x 10000 / d) x 120 with d the divisor variable taken as
  // a 32-bit number (120 for 0); 10000 when that is not above 0.
  static int64_t HeroHp(int64_t nCurVal, int64_t nDivisor);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIHeroHallRole>& b);

 private:
  engine::Routine _crWaitChallengers(int32_t type);
};

// The buff choice before a hero challenge.
class UIHeroHallSelectBuff : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_PVP_DRAGON_SLAYER = 24;
  static constexpr int32_t kBuffs[3] = {8201, 8202, 8203};
  // Hand the chosen buff and the challenged hero to the dragon fight (assigned by the wiring).
  static inline std::function<void(int32_t nUstateId)> fnSetDragonUstate;
  static inline std::function<void(const Def::Role&)> fnSetArenaRival;

  engine::Handle<engine::GameObject> tggAll;
  engine::Handle<widgets::Toggle> tgAttack1, tgAttack2, tgAttack3;
  engine::Handle<widgets::Label> txtValue1, txtValue2, txtValue3, txtAward, txtTime;
  std::optional<Def::Role> mRole;

  static UIHeroHallSelectBuff* Instance() { return _instance.Get(); }
  static void ShowUI(const Def::Role* role);
  // The scene of hero place p with the buff offset (-2, -1, 0; -3 for none): the (3p + offset)th
  // dragon slayer scene by index; 0 outside them.
  static int32_t FightScene(int32_t place, int32_t offset);
  int32_t CurOffset() const;
  int32_t CurScene() const;
  void OnToggleSelect(widgets::Toggle* toggle);
  void OnNextStep();
  void OnBack();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIHeroHallSelectBuff>& b);

 protected:
  void OnDestroy() override;

 private:
  void _SetValues(const Def::Role* role);
  void _ShowAward();
  static inline engine::Handle<UIHeroHallSelectBuff> _instance;
};

class UIHeroHall : public UIForm,
                   public widgets::MessageReceiver,
                   public RankListMgr::Listener,
                   public RoleRequestMgr::Listener {
 public:
  static constexpr int32_t COUNTER_DRAGON_CHALLENGE = 17024;
  static constexpr int32_t RANK_SELF = 8192;

  engine::Handle<engine::GameObject> goNotOpenTip, goDesc, transStatus;
  engine::Handle<widgets::Label> txtLastTimes, txtOpenTime;
  engine::Handle<UIHeroHallRole> goRole1, goRole2, goRole3, goRole4, goRole5;
  engine::Handle<UIPlayer3D> player1, player2, player3, player4, player5;

  int32_t GetRemainTimes() const;
  UIHeroHallRole* _GetCurHeroHallObject(int idx) const;
  UIPlayer3D* _GetCurPlayer3DObject(int idx) const;
  void OnDescPanel();
  void OnClose();

  void OnRankUpdate(int32_t type) override;
  void OnRecvRole(const Def::Role& role) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIHeroHall>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  void _ShowHall();
  void _CloseHall();
  void _FillSlots();
  engine::Routine _crShow();

  FormKit::ShownSubscriptions mShown;
};
