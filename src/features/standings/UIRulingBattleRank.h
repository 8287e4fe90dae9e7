#pragma once
// The ruling battle's rank panels: UIRulingBattleRank (a foldable panel with the points top
// ten, the own place, points and combat line, the best-wins holder and the latest streak
// announcements, refreshed once a second), UIRulingBattleRankTip (the top ten and the own
// place, loaded at each showing), and their rows UIRulingBattleRankInfo (also used for the
// guild-dungeon ranks) and UIRulingBattleAnnounceInfo. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/Rank.pb.h"
#include "data/EventMgr.h"
#include "features/quest/RankListMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIRulingBattleRankInfo : public UIListItem {
 public:
  // The own row's colour and the other rows' name colour.
  static constexpr engine::Color kOwnColor{0, 1, 1, 1};
  static constexpr engine::Color kOtherNameColor{123 / 255.0f, 158 / 255.0f, 228 / 255.0f, 1};

  engine::Handle<widgets::Sprite> picRank3;
  engine::Handle<widgets::Label> txtRank;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtPoint;
  engine::Handle<widgets::Label> txtDamage;
  engine::Handle<widgets::Sprite> picDamage;

  void ShowInfo(const Def::Rank* rk, int index, float fDamage);
  void ShowGuildDungeonInfo(int index, const std::string& name, int value, int type);
  void _ShowRankNum(int rank);
  static void RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRankInfo>& b);
};

class UIRulingBattleAnnounceInfo : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtContent;

  // The line's text for an event; empty when the line keeps its text.
  static std::string TextOf(const Def::Event& ev);
  void ShowInfo(const Def::Event& rk, int index);
  static void RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleAnnounceInfo>& b);
};

class UIRulingBattleRank : public engine::Component,
                           public widgets::MessageReceiver,
                           public RankListMgr::Listener,
                           public EventMgr::Listener {
 public:
  static constexpr int32_t RANK_DOMINATION_POINT = 10;
  static constexpr int32_t RANK_TOP_POINT = 16384 + RANK_DOMINATION_POINT;
  static constexpr int32_t RANK_TOP_WIN = 16384 + 11;
  static constexpr int32_t COUNTER_DOMINATION_TOP_WIN = 9009;
  static constexpr size_t kShownAnnounces = 5;

  engine::Handle<UIList> uilstPlayers;
  engine::Handle<UIGrid> grPlayers;
  engine::Handle<UIList> uilstMes;
  engine::Handle<UIGrid> grMes;
  engine::Handle<widgets::Animator> antPanel;
  engine::Handle<widgets::Label> endTime;
  engine::Handle<UICountDown> cd;
  bool bOpen = false;
  static inline engine::Handle<UIRulingBattleRank> _Instance;
  float fLastUpdateEllaps = 0;
  engine::Handle<UIToggleGroup> tggTabs;
  engine::Handle<widgets::Toggle> tgZb;
  engine::Handle<engine::GameObject> plBg;
  engine::Handle<engine::GameObject> PlZB, PlPM, PlCF;
  engine::Handle<widgets::Label> PlZBLabel, PlPMLabel;
  engine::Handle<engine::GameObject> plMaxCombat;
  engine::Handle<widgets::Label> txtMaxCombat, txtMaxCombatName;
  engine::Handle<widgets::Label> txtCombat, txtPoint, txtMyRank;
  engine::Handle<widgets::Sprite> BtnIcon;

  // The announcements a list of events (newest first) shows, top line first: short
  // win streaks dropped, the newest five kept, the oldest of them on top.
  static std::vector<Def::Event> AnnouncesOf(const std::vector<Def::Event>& events);
  // The first ten records of a list, the own one carrying its place; the place label's text.
  static std::vector<Def::Rank> TopTen(const RankListMgr::RankList& rl, bool bOwnPlace, std::string* myRank);

  void OnSelTab(widgets::Toggle* tgcur);
  void OnBtnOpen();
  void OnToggleSelect() {}
  void OnRankUpdate(int32_t type) override;
  void OnSelfRankUpdate() override {}
  void OnEventUpdate(const Def::Event& chat) override;
  void ShowRank(const RankListMgr::RankList& rl);
  void ShowMe();
  void ShowAnnounce(const std::vector<Def::Event>& eventlist);
  void ShowMaxCombat(const RankListMgr::RankList* rl2);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRank>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void _Refresh();
  FormKit::ShownSubscriptions mWhileEnabled;
};

class UIRulingBattleRankTip : public engine::Component, public RankListMgr::Listener {
 public:
  engine::Handle<UIList> Ulist;
  engine::Handle<UIGrid> Gr;
  engine::Handle<widgets::Label> txtMyRank;

  void OnRankUpdate(int32_t type) override;
  void OnSelfRankUpdate() override {}
  void ShowRank(const RankListMgr::RankList& rl);
  static void RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRankTip>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  FormKit::ShownSubscriptions mWhileEnabled;
};
