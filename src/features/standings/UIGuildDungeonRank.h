#pragma once
// The guild-dungeon lobby's slide-in rank panel: the members of the role's guild by their
// guild-dungeon grade (then combat power), and the server's guilds by the guild-dungeon rank
// list, one tab each. It works while its object is active: enabled it starts closed on the
// member tab, listens to the rank lists and the guild, and asks for the guild list; a list
// that arrives shows only on the guild tab in the guild-dungeon lobby scenes. Rows are
// UIRulingBattleRankInfo entries. Missing widgets skip what they would show. Main thread only.
#include <cstdint>
#include <vector>

#include "Def/Guild.pb.h"
#include "features/quest/RankListMgr.h"
#include "features/social/GuildManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIGuildDungeonRank : public engine::Component,
                           public widgets::MessageReceiver,
                           public RankListMgr::Listener,
                           public GuildManager::Listener {
 public:
  static constexpr int32_t kGuildDungeonRank = 16398;
  static constexpr int32_t COUNTER_GUILD_DUNGEON_GRADE = 10010001;
  static constexpr int32_t kGuildScene = 991002, kGuildDungeonScene = 991003;
  static constexpr engine::Color kOtherTabColor{0.41960785f, 0.5686275f, 0.7058824f, 1};

  engine::Handle<widgets::ScrollView> svPlayers;
  engine::Handle<UIList> uilstPlayers;
  engine::Handle<UIGrid> grPlayers;
  engine::Handle<widgets::Sprite> BtnIcon;
  engine::Handle<widgets::Animator> antPanel;
  engine::Handle<UIToggleGroup> tggTabs;
  engine::Handle<widgets::Toggle> tgZb;
  engine::Handle<widgets::Label> txtMemberTip, txtGuildTip;
  bool bOpen = true;

  // A member's grade: its last grade counter, 0 without one.
  static int32_t GradeOf(const Def::Member& m);
  // The members by grade, then combat power, both highest first; ties keep the guild's order.
  static std::vector<const Def::Member*> SortedMembers(const Def::Guild& guild);

  void OnBtnOpen();
  void OnClose();
  void OnSelTab(widgets::Toggle* toggle);
  void OnSelfRankUpdate() override {}
  void OnRankUpdate(int32_t type) override;
  void OnGuildUpdate(const Def::Guild* gl, int32_t oper) override;
  void OnGuildListRefresh(const std::vector<Def::Guild>&) override {}
  void OnGuildDel() override {}
  void ShowGuildMemberRank();
  void ShowAllGuildRank(const RankListMgr::RankListPtr& rl);
  void _ShowRank();
  void _SendGetRanksREQ();
  void _RefreshToggleColor();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildDungeonRank>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // On the first enable the rows' list is not awake yet: the members are listed again here.
  void Start() override { ShowGuildMemberRank(); }

 private:
  bool _MemberTabSelected() const;
  // The list laid out with `n` rows and scrolled back to its start; null without its widgets.
  UIList* _Rows(int n);

  FormKit::ShownSubscriptions mWhileEnabled;
};
