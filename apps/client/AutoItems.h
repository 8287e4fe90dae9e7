#pragma once
// The unattended run's item step: once the fighter is back in the town, it strengthens the
// first worn piece the rules let it strengthen (one step), then combines by the first rule the
// bag can pay (once), each as the item forms send it, then sets the first bag gem the rules
// fit into a socket of a worn piece (as the script side arms it), and logs each request, its
// answer and the bag changes it brought; it also tells the upgrade state of the first slotted
// skill.
// An answer that never comes (or is refused) is given up after kRoadAnswerSeconds. Kept across
// scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"

class AutoItems : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener, public ItemPackage::Listener {
 public:
  // Town time after the return before the first request, and the wait for an answer.
  static constexpr float kTownSeconds = 1.0f;

  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  // The item steps have run (or were given up); later town steps wait for it.
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, strengthen, strengthening, combine, combining, gem, socketing, done };
  void _Strengthen();
  void _Combine();
  void _SetGem();
  void _TellSkill();

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nGemSocket = 0;  // the socket field the gem was sent to
  ItemPackage* mBag = nullptr;  // the process's bag, told apart from a later one at removal
};
