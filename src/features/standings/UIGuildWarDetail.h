#pragma once
// The panel that describes one guild-war fort (a scene row of category 96): name, description,
// rewards, and two rankings switched by a toggle pair, the guilds fighting for the fort and the
// members of the own guild; from it the role attacks the fort. On the fort map each fort button
// toggles it; in the guild-war scene a slide button shows the fort of the war line. While
// active it asks for the fort's guild ranking every fTime seconds. Rows are
// UIRulingBattleRankInfo entries and item buttons. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Def/Guild.pb.h"
#include "features/quest/RankListMgr.h"
#include "features/social/GuildManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIItemButton;

class UIGuildWarDetail : public engine::Component,
                         public widgets::MessageReceiver,
                         public RankListMgr::Listener,
                         public GuildManager::Listener {
 public:
  // A fort's row, kept together with its table so that a redelivery leaves it whole.
  using SceneRowPtr = std::shared_ptr<const Config::SceneBase::Item>;

  static constexpr int32_t kFortRankBase = 16399;  // + sn: the guilds of fort sn
  static constexpr int32_t COUNTER_GUILD_PVP_POINT = 11000300;  // + sn
  static constexpr int32_t CONST_PVP_GUILD_AWARD_B = 520270;    // + sn: the fort's reward group
  static constexpr int32_t kGuildWarScene = 961001, kGuildScene = 991002;
  static constexpr int32_t SCENE_GUILD_FORT = 96;
  static constexpr float fTime = 0.5f;

  engine::Handle<widgets::Label> txtTownName;
  engine::Handle<UIToggleGroup> tggAll;
  engine::Handle<widgets::Toggle> tgSelfGuild, tgAllGuild;
  engine::Handle<widgets::ScrollView> svRewards;
  engine::Handle<UIList> uilstRewards;
  engine::Handle<UIGrid> grRewards;
  engine::Handle<widgets::ScrollView> svPlayers;
  engine::Handle<UIList> uilstPlayers;
  engine::Handle<UIGrid> grPlayers;
  engine::Handle<widgets::Label> txtRank, txtPoint, txtSelfRank, txtSelfPoint, txtName, txtDesc;
  engine::Handle<widgets::Animator> antPanel;
  bool bOpen = true;
  SceneRowPtr mSceneBase;
  float fInterval = 0;

  // The row of the current scene table, kept with it; none for null.
  static SceneRowPtr KeepRow(const Config::SceneBase::Item* sb);

  void ShowDetailFort(SceneRowPtr sb);
  void _ShowRank();
  void _ShowRewards();
  void ShowGuildMemberRank();
  void ShowAllGuildRank(const RankListMgr::RankListPtr& rankList);
  void _SendMsgReq();
  void OnToggleCheck(widgets::Toggle* tg);
  void OnAttack();
  void OnBtnOpen();
  void InvokeViewItem(UIItemButton* btn, bool bPressed);

  void OnSelfRankUpdate() override {}
  void OnRankUpdate(int32_t type) override;
  void OnGuildUpdate(const Def::Guild* guild, int32_t oper) override;
  void OnGuildListRefresh(const std::vector<Def::Guild>&) override {}
  void OnGuildDel() override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildWarDetail>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool _SelfGuildSelected() const;
  // The list laid out with `n` rows and scrolled back to its start; null without its widgets.
  UIList* _Rows(int n);

  FormKit::ShownSubscriptions mWhileEnabled;
};
