/*
 * The panel follows the bag through mWhileEnabled, and its four bag callbacks lead to a single
 * Refresh, whose body is empty. A quest entry is separate from that path: it takes its record
 * through its own Refresh and stores it.
 */
#pragma once
// The activity-point panel and its quest entries: widgets only. The panel listens to the bag
// while enabled; neither its notices nor its refresh show anything, and an entry keeps a copy
// of its quest record. Owned by their objects; main thread.
#include <cstdint>
#include <optional>
#include <vector>

#include "Cfg/CounterInc.pb.h"
#include "Def/Quest.pb.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIWidgetRepositioner.h"

class UIActivityPtQuestBtn : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtName, txtGetActPt, txtProg;
  engine::Handle<widgets::Sprite> picProg;
  engine::Handle<widgets::Button> btnGo;
  // Empty until the first Refresh.
  std::optional<Def::Quest> mQuest;  // a copy of the role's quest record

  // Replaces the whole stored record and leaves the labels as they are. Being a copy, it does not
  // follow later changes to the role's quest, so a caller has to pass the record again.
  void Refresh(const Def::Quest& qst) { mQuest = qst; }
  void OnBtnGo() {}

  static void RegisterFields(engine::ComponentTypeBuilder<UIActivityPtQuestBtn>& b) {
    b.Field("txtName", &UIActivityPtQuestBtn::txtName)
        .Field("txtGetActPt", &UIActivityPtQuestBtn::txtGetActPt)
        .Field("picProg", &UIActivityPtQuestBtn::picProg)
        .Field("txtProg", &UIActivityPtQuestBtn::txtProg)
        .Field("btnGo", &UIActivityPtQuestBtn::btnGo);
  }
};

// Being a listener, the panel must leave the bag before it is destroyed, or the bag could call a
// dead object.
class UIActivityPt : public engine::Component, public ItemPackage::Listener {
 public:
  engine::Handle<widgets::Sprite> picActPtProgress;
  engine::Handle<widgets::Label> txtCurActPt;
  std::vector<engine::Handle<engine::GameObject>> arRewards;
  engine::Handle<widgets::Button> btnGetReward;
  engine::Handle<UIGrid> grQuestList;
  engine::Handle<engine::GameObject> pfQuestBtn;
  std::vector<engine::Handle<UIActivityPtQuestBtn>> lstQuestBtn;
  std::optional<Config::CounterInc::Item> mConf;

  // Answers false whatever the state of the bag or the quests.
  static bool NeedAttention() { return false; }
  void Refresh() {}
  // True between OnEnable and OnDisable, as it reads the subscriptions and keeps no flag of its
  // own.
  bool IsListening() const { return !mWhileEnabled.Empty(); }

  // The arguments are ignored in all four callbacks, so a notice says only that something changed,
  // not which item or number.
  void OnItemAdd(const ItemPtr&, int32_t) override { Refresh(); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override { Refresh(); }
  void OnItemDel(const ItemPtr&, int32_t) override { Refresh(); }
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override { Refresh(); }

  // arRewards and lstQuestBtn are not registered here, so they start empty.
  static void RegisterFields(engine::ComponentTypeBuilder<UIActivityPt>& b) {
    b.Field("picActPtProgress", &UIActivityPt::picActPtProgress)
        .Field("txtCurActPt", &UIActivityPt::txtCurActPt)
        .Field("btnGetReward", &UIActivityPt::btnGetReward)
        .Field("grQuestList", &UIActivityPt::grQuestList)
        .Field("pfQuestBtn", &UIActivityPt::pfQuestBtn);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Join is given the function ItemPackage::Cur and not a bag, so finding the current bag is left
  // to this helper.
  FormKit::ShownSubscriptions mWhileEnabled;
};
