#pragma once
// The world-boss fight's damage panel on the battle HUD: the top ten damage ranks and the own
// one, refreshed once a second from the server's rank lists, a count-down to the event's end
// that ends the fight once, and a fold button. UIWorldBossDamageInfo is one row. Main thread.
#include <cstdint>
#include <vector>

#include "Def/Rank.pb.h"
#include "features/quest/RankListMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIWorldBossDamageInfo : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtDamage;
  engine::Handle<widgets::Sprite> picDamage;

  // The bar's fill: `val` of `top`, full when equal, within [0, 1].
  static float Fill(int32_t val, float top);
  void ShowInfo(const Def::Rank* rk, int index, float fDamage);
  static void RegisterFields(engine::ComponentTypeBuilder<UIWorldBossDamageInfo>& b);
};

class UIWorldBossDamage : public engine::Component, public widgets::MessageReceiver, public RankListMgr::Listener {
 public:
  static constexpr int32_t VARIABLE_WORLD_BOSS_ENDTIME = 805002;
  static constexpr int kShownRanks = 10;

  engine::Handle<UIList> uilstPlayers;
  engine::Handle<UIGrid> grPlayers;
  engine::Handle<widgets::Animator> antPanel;
  engine::Handle<widgets::Label> endTime;
  engine::Handle<UICountDown> cd;
  bool bOpen = true;
  float fLastUpdateEllaps = 0;
  engine::Handle<widgets::Sprite> BtnIcon;
  static inline engine::Handle<UIWorldBossDamage> _Instance;

  // The rows a list shows: its first ten, then the own record when it stands lower or only
  // in the own ranks; the own row carries its place in the list.
  static std::vector<Def::Rank> RowsOf(const RankListMgr::RankList& rl, bool bInBattle);

  void OnRankUpdate(int32_t type) override;
  void OnSelfRankUpdate() override {}
  void ShowRank(const RankListMgr::RankList& rl);
  void OnBtnOpen();
  void OnCountDownZero(UICountDown* c);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIWorldBossDamage>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void _Refresh();
  FormKit::ShownSubscriptions mWhileEnabled;
  bool _Ended = false;
};
