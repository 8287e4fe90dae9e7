#pragma once
// The gem combine form: the combine rules whose product is a gem (or an atlas card), all of
// them or only those the bag pays now, the chosen rule's materials and product, and one
// combine request of one product, after which the form closes. Its rule entries and the
// combine animation's sprite holder live beside it. The form and its entries keep a rule by
// its row and product and look it up in the held table at each use, so a table delivered
// again while the form is open leaves nothing freed behind; widgets are held by handle.
// Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/ItemCombine.pb.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIForm.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

// A combine rule as the form keeps it: its row in the table and its product. Get() answers
// that row while it still makes the product, else the first rule that does, else none; the
// row it answers is valid only within the caller's call.
struct GemCombineRuleKey {
  int32_t nRow = -1;
  int32_t nIdx = 0;

  const Config::ItemCombine::Item* Get() const;
  static GemCombineRuleKey ByDest(int32_t item_dest_idx);
};

// One entry of the rule list; its toggle's change reaches the form by name.
class UIGemCombineRuleBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIItemButton> btnItem;
  engine::Handle<widgets::Label> txtAvaliable;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;

  const Config::ItemCombine::Item* mRule() const { return pRule.Get(); }
  const GemCombineRuleKey& RuleKey() const { return pRule; }
  void ShowRule(const GemCombineRuleKey& rule);
  void OnCheck(bool chk);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGemCombineRuleBtn>& b);

 private:
  GemCombineRuleKey pRule;
};

// The combine animation's sprites: every material sprite and the product sprite.
class UIGemCombineAnm : public engine::Component {
 public:
  engine::Handle<UIEffectObjSpawn> mEff;
  std::vector<engine::Handle<widgets::Sprite>> arPicSrc;
  engine::Handle<widgets::Sprite> picDest;

  void SetGemCombineItem(const std::string& sSrcPic, const std::string& sDestPic);
  static void RegisterFields(engine::ComponentTypeBuilder<UIGemCombineAnm>& b);
};

class UIGemCombine : public UIForm, public widgets::MessageReceiver {
 public:
  static constexpr float kFocusDelay = 0.05f;

  engine::Handle<widgets::Toggle> chkShowAll, chkShowAvaliable;
  engine::Handle<UIToggleGroup> chgFilter;
  engine::Handle<widgets::ScrollView> dpList;
  engine::Handle<UIGrid> grRuleList;
  engine::Handle<engine::GameObject> goRuleBtnPrefab;
  engine::Handle<UIItemButton> btnMaterial1, btnMaterial2, btnMaterial3, btnMaterial4, btnCombineDest;
  engine::Handle<widgets::Label> txtCostGold;
  engine::Handle<widgets::Button> btnDoCombine;
  bool bShowAvaliable = false;
  GemCombineRuleKey mCurRule;
  std::vector<engine::Handle<UIGemCombineRuleBtn>> lstRuleBtn;

  void SetCombineDest(int32_t item_dest_idx);
  void OnSelectRule(UIGemCombineRuleBtn* btn);
  void OnSelectFilter(widgets::Toggle* cb);
  void OnDoCombine();
  void OnClose();
  void crListFocusToBtn();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGemCombine>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;

 private:
  void _RefreshCombineRuleList();
  void _RefreshCombinePanel();
  void _FocusLater();
};
