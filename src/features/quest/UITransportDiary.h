#pragma once
// The escort diary: the robberies the player suffered (tab tgTransport) or committed (tab
// tgDug), newest first, each with its loot and, for a suffered one not yet answered, a
// strike-back button. A panel of the escort lobby's hub (template "UITransportDiary" of the
// escort bundle), rebuilt from the event log whenever enabled and on every log update.
// Entries keep their record by value. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Event.pb.h"
#include "data/EventLogMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UITransportDiaryItem : public UIListItem, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kTextGet = 567, kTextSendToU = 1340, kTextThrowToU = 1341, kTextLoss = 1342,
                           kTextFightBack = 1343;
  // The elapsed-time text of a past server second (assigned by the wiring; unassigned: empty).
  static inline std::function<std::string(int32_t)> fnGetEventTimeOfString;

  engine::Handle<widgets::Button> btnFightBack;
  engine::Handle<UIGrid> grItems;
  engine::Handle<UIList> uilstItems;
  engine::Handle<widgets::Label> txtMainTip, txtOutTime, txtFightBack, txtType;
  std::string strGet, sLoss, strSendToU, strThrowToU, sFightBack;
  Def::Event mEvent;

  void ShowItem(const Def::Event& evt);
  void OnFightBack();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportDiaryItem>& b);

 protected:
  void Awake() override;
};

class UITransportDiary : public engine::Component, public widgets::MessageReceiver, public EventLogMgr::Listener {
 public:
  engine::Handle<widgets::ScrollView> svMyJournal;
  engine::Handle<UIGrid> grJournal;
  engine::Handle<UIList> uilstJournal;
  engine::Handle<engine::GameObject> txtNoData;
  engine::Handle<engine::GameObject> tggAll;
  engine::Handle<widgets::Toggle> tgTransport, tgDug;
  std::vector<Def::Event> listLogs;

  void CollectLogs();
  void Refresh();
  void OnSelTab(engine::Component* toggle);
  void OnClose();
  std::vector<UITransportDiaryItem*> ShownItems() const;

  void OnEventLogUpdate(const Def::Event& evt) override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportDiary>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  FormKit::ShownSubscriptions mWhileEnabled;
};
