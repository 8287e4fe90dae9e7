#pragma once
// The defeat forms of particular fight types, each a UIBattleResultFail chosen by its scene
// category's res_fail: the tower and lord tower (a retry of the lost floor behind a delayed
// panel), the arena (the role's place), domination and guild war (what was still gained, the
// points), the bounty and dungeon (a delayed leave button). Main thread only.
#include <cstdint>

#include "battle/UIBattleWin.h"
#include "platform/engine/GameObject.h"

class UIItemButton;

// Fills a result list with one cell per gained item, each cell showing its item and "+count"
// in its name-and-count label; cells send their events to goEvent. Nothing without list or grid.
void UIBattleResultFillGains(UIList* list, UIGrid* grid, const ItemContainer& gains, engine::GameObject* goEvent);

// The tower's defeat, which also serves the secret rooms.
class UIBattleTowerFail : public UIBattleResultFail {
 public:
  engine::Handle<engine::GameObject> plOP;

  // The same secret room again, or the lost floor of the tower; nothing past the last floor.
  virtual void OnBtnRetry();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTowerFail>& b) {
    AddFields(b);
    b.Field("plOP", &UIBattleTowerFail::plOP);
  }

 protected:
  void _OnStart() override;
};

class UIBattleLoardTowerFail : public UIBattleTowerFail {
 public:
  void OnBtnRetry() override;
  // Back to the town, which opens the lord tower on arrival.
  void returnCurUi();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleLoardTowerFail>& b) {
    AddFields(b);
    b.Field("plOP", &UIBattleLoardTowerFail::plOP);
  }
};

class UIBattleArenaFail : public UIBattleResultFail {
 public:
  engine::Handle<widgets::Label> txtCurRank;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  // Sharing needs the town view; in a fight there is none, so it only logs.
  void OnShare();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaFail>& b) {
    AddFields(b);
    b.Field("txtCurRank", &UIBattleArenaFail::txtCurRank);
  }
};

// Domination and guild-war defeats.
class UIBattleArenaManualFail : public UIBattleResultFail {
 public:
  engine::Handle<engine::GameObject> plOP;
  engine::Handle<UIList> uilstAwardItem;
  engine::Handle<UIGrid> grAwardItem;
  engine::Handle<widgets::ScrollView> uiscrAwardItem;
  engine::Handle<engine::GameObject> goRewardTitle;
  engine::Handle<engine::GameObject> goNoReward;
  engine::Handle<widgets::Label> txtGuildWarPoint;
  engine::Handle<widgets::Label> txtAddPoint;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void ShowDomanatnionResult(const Msg::PassLevel::Res& res, const ItemContainer& gains);

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaManualFail>& b) {
    AddFields(b);
    b.Field("plOP", &UIBattleArenaManualFail::plOP)
        .Field("uilstAwardItem", &UIBattleArenaManualFail::uilstAwardItem)
        .Field("grAwardItem", &UIBattleArenaManualFail::grAwardItem)
        .Field("uiscrAwardItem", &UIBattleArenaManualFail::uiscrAwardItem)
        .Field("goRewardTitle", &UIBattleArenaManualFail::goRewardTitle)
        .Field("goNoReward", &UIBattleArenaManualFail::goNoReward)
        .Field("txtGuildWarPoint", &UIBattleArenaManualFail::txtGuildWarPoint)
        .Field("txtAddPoint", &UIBattleArenaManualFail::txtAddPoint);
  }

 protected:
  void _OnStart() override;
};

// The bounty's and the dungeon's defeats: the leave button after a short wait.
class UIBattleBountyPVEFail : public UIBattleResultFail {
 public:
  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleBountyPVEFail>& b) { AddFields(b); }
};

class UIBattleDungeonFail : public UIBattleResultFail {
 public:
  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleDungeonFail>& b) { AddFields(b); }
};
