#pragma once
// The hub's activity advertisements: the break-through, world boss, domination battle, guild
// dungeon and guild war panels, each shown with its count-down (text 1300 and "mm:ss", or
// "hh:mm:ss" for the guild war) shortly before its start and with its running text while
// it runs, refreshed once a second; the buttons lead to the activities. Lives with the hub;
// main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIWidgetRepositioner.h"

class UIBattleActPush : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> plBreakThrough, plWorldBoss, plRulingBattle;
  engine::Handle<widgets::Label> txtBreakThrough, txtWorldBoss, txtRulingBattle;
  engine::Handle<UIWidgetRepositioner> ug;
  engine::Handle<engine::GameObject> goGuildDungeon, goGuildWar;
  engine::Handle<widgets::Label> txtguildWar;
  float fLastUpdateEllaps = 0;

  // "mm:ss" of a count-down in seconds, and "hh:mm:ss" of the guild war's.
  static std::string MinSec(int32_t t);
  static std::string HourMinSec(int32_t c);

  void RefreshAll();
  void OnWorldBoss();
  void OnBreakThrough();
  void OnRulingBattle();
  void OnGotoGuildScene();
  void OnGotoGuildWar();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleActPush>& b) {
    b.Field("plBreakThrough", &UIBattleActPush::plBreakThrough)
        .Field("plWorldBoss", &UIBattleActPush::plWorldBoss)
        .Field("plRulingBattle", &UIBattleActPush::plRulingBattle)
        .Field("txtBreakThrough", &UIBattleActPush::txtBreakThrough)
        .Field("txtWorldBoss", &UIBattleActPush::txtWorldBoss)
        .Field("txtRulingBattle", &UIBattleActPush::txtRulingBattle)
        .Field("ug", &UIBattleActPush::ug)
        .Field("goGuildDungeon", &UIBattleActPush::goGuildDungeon)
        .Field("goGuildWar", &UIBattleActPush::goGuildWar)
        .Field("txtguildWar", &UIBattleActPush::txtguildWar);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  // A timed activity's panel: T seconds to today's start, D minutes long.
  void _RefreshTimed(engine::GameObject* pl, widgets::Label* txt, int32_t t, int32_t d, int32_t nRunText);
  void _RefreshWorldBoss();
  void _RefreshGuild();
  void _GotoGuildHall();
  void _Show(engine::GameObject* go, bool on, const widgets::Label* txt);
};
