#pragma once
// The unattended run's friends-form and gift step: in its turn on the road, once the
// hub is bare, it opens the friends form and logs its rows, gives the first friend flowers
// from the gift form (the first choice that can be sent), reads the gift journal's tabs and
// the diary, and throws an egg when the friend has flowers to lose; each answer is logged. A step whose form
// or answer does not come within kStepSeconds is given up, and the step ends all the same.
// Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "Def/RoleTip.pb.h"
#include "data/EventMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIForm;
class UIFlowerEgg;

class AutoFriendForms : public engine::Component, public RoadTurn, public EventMgr::Listener {
 public:
  static constexpr float kStepSeconds = 10.0f;
  bool IsDone() const { return mStage == Stage::done; }
  void OnEventUpdate(const Def::Event& evt) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, friends, flowerOpen, flower, flowerSent, flowerTaken, journal, diary, eggOpen, egg, eggSent, eggTaken, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  void _ReadFriends();
  void _OpenGift(int32_t type);
  // Presses the first choice whose send button shows; false when none does.
  bool _Send(UIFlowerEgg* form);
  void _ReadJournal();
  void _ReadDiary();
  void _Close(UIForm* f);

  Stage mStage = Stage::wait;
  float mTime = 0;
  std::shared_ptr<const Def::RoleTip> mFriend;
  // The diary: nothing in the hub opens it, so the step loads it from its bundle.
  engine::Handle<UIForm> mDiary;
};
