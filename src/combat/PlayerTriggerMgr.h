#pragma once
// The item battle triggers of one character: equipment, the worn dress, the extra wing's
// random attributes and slotted skills carry rules (table 232) that, when an event happens
// to the character, add a ustate to it with a chance and call a member of the character's
// "ItemTrigger" script object. An engine component added to the character's object by this
// layer (AddTo); the character keeps a non-owning pointer. Bad rows or script failures are
// dropped, never raised. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/ItemBattleTrigger.pb.h"
#include "actor/PlayerMain.h"
#include "core/FunctionParamSet.h"
#include "item/Item.h"
#include "platform/engine/Component.h"
#include "script/ScriptObject.h"

// The ustate a trigger adds: "id,dur,str[,prob[,targ]]".
struct PlayerTriggerUstate {
  int32_t id = 0;
  float dur = 0;
  float str = 0;
  float prob = 1;
  int32_t targ = 0;  // parsed, read by nothing: the ustate always goes to the owner

  // False for fewer than three parts (the trigger then has no ustate); malformed numbers
  // read as 0.
  bool Parse(std::string_view s);
};

struct PlayerTriggerNode {
  ItemPtr mItemCaster;
  int32_t nEvent = 0;
  int32_t nConditionParam = 0;
  int32_t nOP = 0;
  std::string sTriggerFunc;
  // Shared with every copy of the node: what a trigger script writes into it stays.
  std::shared_ptr<FunctionParamSet> fps = std::make_shared<FunctionParamSet>();
  std::optional<PlayerTriggerUstate> us;
  float cd_remain = 0;
  float last_cd_max = 0;
  std::string sTag;
};

class PlayerTriggerMgr : public engine::Component {
 public:
  // Event codes of the trigger table.
  static constexpr int32_t TRIGGER_START = 1, TRIGGER_KILL = 2, TRIGGER_USTATEEND = 3, TRIGGER_ACT = 4,
                           TRIGGER_HIT = 11, TRIGGER_SKILLHIT = 12, TRIGGER_PREHIT = 13,
                           TRIGGER_PRESKILLHIT = 14, TRIGGER_BEHIT = 15;
  static constexpr int32_t TRIGGEROP_NONE = 0, TRIGGEROP_REACT = 1;

  explicit PlayerTriggerMgr(PlayerMain* p = nullptr);
  ~PlayerTriggerMgr() override;

  // Adds the manager to the character's object (once) and points the character at it.
  static PlayerTriggerMgr* AddTo(PlayerMain* p);

  // Clears the nine lists and collects the nodes of the character's carriers.
  void RefreshTriggerList();
  // Common triggers whose event and condition equal the two numbers.
  void NotifyEvent(int nEvent, int nParam);
  void NotifyPreHit(PlayerMain* pltarg, const PlayerHitResult& res);
  void NotifyHit(PlayerMain* pltarg, const PlayerHitResult& res);
  void NotifyBeHit(PlayerMain* plAtt, const PlayerHitResult& res);
  // Act triggers (op not REACT) of the entered act.
  void NotifyAct(int nActParam);
  // The first REACT act trigger that passes gives the replacing act; false (out 0) without.
  bool CheckTriggerChangeAct(int nActParam, int& nActParam_out);

  // Builds the nodes of one table row into `out`, slot 1 first, skipping empty slots.
  static void _BuildNodes(const ItemPtr& caster, const Config::ItemBattleTrigger::Item& row,
                          std::vector<PlayerTriggerNode>& out);
  void _ProcTrigger(PlayerTriggerNode& node, const PlayerHitResult* res);

  PlayerMain* mPlayer = nullptr;
  std::vector<PlayerTriggerNode> lstCommonTrigger;
  std::vector<PlayerTriggerNode> lstActTrigger;
  std::vector<PlayerTriggerNode> lstSkTrigger;
  std::vector<PlayerTriggerNode> lstHitTrigger1;  // pre-hit (13, 14)
  std::vector<PlayerTriggerNode> lstHitTrigger2;
  std::vector<PlayerTriggerNode> lstHitTrigger3;  // hit (11, 12)
  std::vector<PlayerTriggerNode> lstBehitTrigger1;
  std::vector<PlayerTriggerNode> lstBehitTrigger2;
  std::vector<PlayerTriggerNode> lstBehitTrigger3;
  std::unique_ptr<ScriptObject> soEvent;

  // Reaching the modes above this layer; assigned by the process wiring. Unassigned: no
  // duel, no town.
  static inline std::function<bool()> fnIsDuelBattle;
  static inline std::function<bool()> fnIsLobbyCurrent;
  // Triggers this process's characters fired; never reset (the run's summary reads it).
  static inline uint64_t nFired = 0;

 protected:
  void OnDestroy() override;

 private:
  bool _ActPasses(const PlayerTriggerNode& node, int nActParam) const;
  void _NotifyHitList(std::vector<PlayerTriggerNode>& lst, const PlayerHitResult& res, bool bSkill);
};
