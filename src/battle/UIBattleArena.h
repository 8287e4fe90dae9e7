#pragma once
// The arena fight's HUD view: the battle HUD with the remaining-time clock, the rival's HP
// panel, the start effect whose animation end starts the fight, and the rank change of the
// fight kept for the arena win form. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "Def/Event.pb.h"
#include "Def/Rank.pb.h"
#include "battle/UIBattle.h"
#include "data/EventLogMgr.h"

class Battle_Arena;
class UIBattleArenaEffect;
namespace widgets {
class Label;
}

class UIBattleArena : public UIBattle, public EventLogMgr::Listener {
 public:
  // The role's own entry of a rank list; none before the first own-rank answer.
  static inline std::function<std::optional<Def::Rank>(int32_t type)> fnGetMyRankEntry;
  // Registers (true) or drops the view as a listener of the rank lists.
  static inline std::function<void(UIBattleArena*, bool bAdd)> fnRankListen;

  static UIBattleArena* Load(engine::Transform* parent);

  // Keeps the own rank before the fight and plays the start effect; its end starts the fight.
  void OnArenaBegin(int32_t nMyRank);
  void OnStartEffectEnd();
  void OnEventLogUpdate(const Def::Event& ev) override;
  void OnSelfRankUpdate();
  void OnRankUpdate(int32_t /*type*/) {}
  // Hands the fight's rank change and rank records to the arena win form.
  void OnBattleWinShow(UIBattleWin* ui) override;
  // The arena battle while it is the current one, else null.
  Battle_Arena* GetArena() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArena>& b);

  engine::Handle<UISelfPlayerHP> mUIRivalHP;
  engine::Handle<widgets::Label> txtCountDown;
  // Set by the arena battle before OnArenaBegin and at its start; compared, never followed.
  ModeRef<Battle_Arena> mBattle;  // read through GetArena()
  engine::Handle<UIBattleArenaEffect> mArenaEff;
  std::optional<Def::Event> mRankChangeEv;
  std::optional<Def::Rank> mOldRank, mNewRank;
  int32_t nMyRankAtBegin = -1;

 protected:
  void _Awake() override;
  void _OnDestroy() override;
  void _InitComponents() override;
  void _BattleUpdate(float dt) override;
  // The rival's HP panel goes with the fight's own panels.
  void _HideUIOnBattleEnd() override;

 private:
  bool bStartPending = false;
};
