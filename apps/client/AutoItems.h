#pragma once
// The unattended run's item step: in its turn on the road, in the town, it strengthens the
// first worn piece the rules let it strengthen (one step), then combines by the first rule the
// bag can pay (once), each as the item forms send it, then sets the first bag gem the rules
// fit into a socket of a worn piece (as the script side arms it), and logs each request, its
// answer and the bag changes it brought; it also tells the upgrade state of the first slotted
// skill.
// An answer that does not come within kRoadAnswerSeconds is logged and the step goes on. Kept
// across scene loads; main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"

class AutoItems : public engine::Component, public ItemOPNotifier::Listener, public ItemPackage::Listener {
 public:
  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each returns whether its request went out.
  bool _Strengthen();
  bool _Combine();
  bool _SetGem();
  void _TellSkill();
  // Awaits the answer to the request just sent under the road's timeout.
  engine::Routine _Answer(RoadRun& run);

  // The answer the step awaits, which the listeners tell (with the bag's changes) only then.
  enum class Awaiting { none, strengthen, combine, socket };
  Awaiting mAwait = Awaiting::none;
  bool bAnswered = false;
  int32_t nGemSocket = 0;  // the socket field the gem was sent to
  ItemPackage* mBag = nullptr;  // the process's bag, told apart from a later one at removal
};
