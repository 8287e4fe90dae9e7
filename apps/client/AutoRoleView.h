#pragma once
// The unattended run's title and role view step: in its turn on the road, once no town form
// is open, it opens the title form from the hub, tells its overview, turns to the first kind's
// tab and asks to show an owned title that is not shown, logging the answer the counter brings;
// then it opens the role view on the attribute half and tells what the panel shows, and, when
// another role stands in the town, that role's view. Each through the forms' own operations;
// an answer that never comes is given up after kRoadAnswerSeconds. Kept across scene loads.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UITitle;
class UIRoleView;

class AutoRoleView : public engine::Component, public RoadTurn, public MainRoleNotifier::Listener {
 public:

  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, titleOpening, titleTab, titleAnswer, roleOpening, otherOpening, done };
  void _Next(Stage s);
  void _TellTitles();
  void _WearTitle();
  void _OpenRoleView();
  void _TellRoleView(const char* whose);
  void _OpenOther();
  void _Close();
  void _Finish(const std::string& why);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nAsked = 0, nShown = 0;
  bool bAnswered = false;
  engine::Handle<UITitle> mTitle;
  engine::Handle<UIRoleView> mView;
};
