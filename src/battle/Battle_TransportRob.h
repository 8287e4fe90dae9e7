#pragma once
// The escort robbery (and its counter): the main role against the role of the escort being
// robbed, both with the inspire buffs their counters record, the rival played by the PVP
// brain within 60 s of battle time. Keeps the gains of the last robbery for the result form.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Def/Role.pb.h"
#include "battle/Battle.h"
#include "item/ItemOPNotifier.h"
#include "ui/FormKit.h"

class Battle_TransportRob : public Battle, public ItemOPNotifier::Listener {
 public:
  static constexpr int32_t kInspireAttCounter = 50000011;
  static constexpr int32_t kInspireDefCounter = 50000012;
  static constexpr int32_t kInspireHpCounter = 50000013;
  static constexpr int32_t kInspireAttUstate = 8211;
  static constexpr int32_t kInspireDefUstate = 8212;
  static constexpr int32_t kInspireHpUstate = 8213;
  static constexpr int32_t EVENT_OPER_ESCORT_ROB = 100711;
  static constexpr int32_t EVENT_OPER_ESCORT_ROB_ANTI = 100712;

  Battle_TransportRob(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Battle_TransportRob() override;
  // The current mode when it is an escort robbery, else none.
  static Battle_TransportRob* Cur();

  std::string DebugOut() override { return "Battle_TransportRob"; }
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void Release() override;
  void OnUpdate() override;
  void BattleStart() override;
  void _CreateUIBattle() override;
  void PostProcPlayerDead(Player* deadpl) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;

  // The inspire buffs of a character's own counters, then its HP to the maximum.
  static void AddInspireBuffs(Player* pl);
  Player* Enemy() const;

  int64_t nEnemyId = 0;
  Def::Role mCurRival;
  static inline int32_t nUstateId = 0;
  static inline std::vector<ItemIdxNumPair> lstResultGain;
  static inline float INSPIRE_ADD_ATT = 0.1f;
  static inline float INSPIRE_ADD_DEF = 0.1f;
  static inline float INSPIRE_ADD_HP = 0.1f;
  static inline float TOTAL_TIME = 60.0f;

  // The role of the escort chosen for robbery (the escort lobby's record); none: no rival.
  static inline std::function<const Def::Role*()> fnGetRobberyRival;

 private:
  FormKit::ShownSubscriptions mLifelong;
};
