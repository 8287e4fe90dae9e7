#pragma once
// The unattended run's jewelry step: in its turn on the road, it opens the
// jewelry form from the hub, feeds a base stone into the base behind the worn ring, opens the
// grail form from the form's grail button and feeds the first orange piece, then sells the
// rank-1 jewelry with the one-key sell, each through the forms' own cells and buttons, logging
// every request and the answer it applied. An answer that never comes is given up after
// kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipGrail;
class UIEquipJewelry;

class AutoJewelry : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, stone, stoneFed, grailOpening, grailFed, sell, sold, done };
  void _Feed();
  void _OpenGrail();
  void _FeedGrail();
  void _Sell();
  void _Close(const std::string& why);
  // Waits for the answer to `oper`; true once it came and was told.
  bool _Answered(const char* what);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nWaitOper = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  int32_t nAnswerItems = 0;
  engine::Handle<UIEquipJewelry> mForm;
  engine::Handle<UIEquipGrail> mGrail;
};
