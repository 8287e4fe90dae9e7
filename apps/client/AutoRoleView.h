#pragma once
// The unattended run's title and role view step: in its turn on the road, it opens the title form from the hub, tells its overview, turns to the first kind's
// tab and asks to show an owned title that is not shown, logging the answer the counter brings;
// then it opens the role view on the attribute half and tells what the panel shows, and, when
// another role stands in the town, that role's view. Each through the forms' own operations;
// a form that does not open gives the step up, an answer that does not come within
// kRoadAnswerSeconds is logged and the step goes on. Kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UITitle;
class UIRoleView;

class AutoRoleView : public engine::Component, public MainRoleNotifier::Listener {
 public:
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _TellTitles();
  // Asks to show a held title that is not shown; whether the request went out.
  bool _WearTitle();
  void _TellRoleView(const char* whose);
  // Opens the view of another role standing in the town; its name, empty when there is none.
  std::string _OpenOther();
  void _Close();

  int32_t nAsked = 0, nShown = 0;
  bool bAwaiting = false, bAnswered = false;
  engine::Handle<UITitle> mTitle;
  engine::Handle<UIRoleView> mView;
};
