#pragma once
// The full-screen artifact form: every artifact of the game in a list, the selected one's
// state (locked with its unlock quests, unlocked in the bag, active in its own field), its
// activation, star promotion with the cost box and the up-star panel, its six rune slots with
// one-key embedding and the level-up, its attributes, artifact skill and 3D model, and the
// level-up result tip. Rebuilt from the operation, combine and bag events. Items are shared
// records; widgets are held by handle. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/ArtifactBase.pb.h"
#include "features/equip/UIArtifactItemButton.h"
#include "features/equip/UIArtifactUpStarTip.h"
#include "fx/ui/UIPlayer3D.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"
#include "ui/UIWidgetRepositioner.h"

class UIArtifact : public UIForm,
                   public ItemOPNotifier::Listener,
                   public ItemPackage::Listener,
                   public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventUpgrade = 203003, kEventPromote = 203002, kEventEmbed = 203004,
                           kEventActive = 203005;
  static constexpr int32_t kFirstField = 2000, kSubclass = 31, kRuneSubclass = 32, kGold = 501001;
  static constexpr int32_t kTextUpgradeTip = 532, kTextUpgrading = 533, kTextPromoting = 534, kTextStarInfo = 535,
                           kTextMaxStar = 536, kTextBuyPromote = 537, kTextSkillDam = 538, kTextSkillDamNext = 539,
                           kTextLevelCaption = 540, kTextMaxLevel = 541;

  ItemBaseRow mItmBase;
  ItemPtr mItem;
  int nArtifactIndex = 0;
  std::vector<ItemPtr> mlstActive;
  std::vector<ItemPtr> mlstEquipedRunes;
  std::vector<int32_t> lstCurItems;
  int nRunesCount = 6;
  int nTen = 10;
  ItemBaseRow mStuffBase;
  int32_t nTotalPrice = 0;
  int eventUpStar = -1;
  ItemPtr mItemUpGrading;
  std::string strUpgradeTip, strUpgrading, strPromoting, strStarInfo;

  engine::Handle<UIList> uilstArtifacts;
  engine::Handle<UIGrid> grArtifacts;
  engine::Handle<widgets::ScrollView> szArtifact;
  engine::Handle<UIList> uilstStars;
  engine::Handle<UIGrid> grStars;
  engine::Handle<engine::GameObject> plStars;
  engine::Handle<UIList> uilstAttrs;
  engine::Handle<UIGrid> grAttrs;
  engine::Handle<engine::GameObject> transArtiAttrs;
  engine::Handle<UIList> uilstRunes;
  engine::Handle<UIGrid> grRunes;
  engine::Handle<engine::GameObject> transRunes, transLevelUp, transOneKeyAdd;
  engine::Handle<widgets::Button> btnLevelUp;
  engine::Handle<widgets::Sprite> picLevelUpNotif;
  engine::Handle<widgets::Label> maxLevelTxt;
  engine::Handle<widgets::Button> btnActive;
  engine::Handle<engine::GameObject> transUpstar;
  engine::Handle<widgets::Button> btnUpStar, btnGetRunes;
  engine::Handle<widgets::Label> txtItemName, txtItemNum;
  engine::Handle<widgets::ProgressBar> proUpStarBar;
  engine::Handle<engine::GameObject> plUpStar;
  engine::Handle<widgets::Sprite> picArtifact, picUpstarArtifact;
  engine::Handle<widgets::Label> txtBeforeArtifactName, txtAfterArtifactName, txtItemName2, txtItemNum2;
  engine::Handle<widgets::ProgressBar> proUpStarBar2;
  engine::Handle<UIList> uilstCoupleAttrs;
  engine::Handle<UIGrid> grCoupleAttrs;
  engine::Handle<widgets::Label> txtSkillDam1, txtSkillDam2;
  engine::Handle<UIMessageBox> mbox;
  engine::Handle<widgets::Label> txtArtifactName;
  engine::Handle<widgets::Sprite> picSkillIcon;
  engine::Handle<widgets::Label> txtSkillName, txtSkillLevel, txtSkillDesc;
  engine::Handle<widgets::Sprite> picSkillNotif;
  engine::Handle<engine::GameObject> transUnlockTip;
  engine::Handle<widgets::Label> txtOpenArtifact;
  engine::Handle<UIList> uiQuestlst;
  engine::Handle<UIPlayer3D> mPlayer3D;
  engine::Handle<engine::GameObject> trPlayerParent;
  engine::Handle<UIArtifactUpStarTip> GoArtifactUp;
  engine::Handle<engine::GameObject> goDetailPanel;

  // Bound operations.
  void OnClose();
  void OnSelItem(UIArtifactItemButton* btn);
  void OnClickLeftArrow();
  void OnClickRightArrow();
  void OnActiveArtifact();
  void OnUpStarPanel();
  void OnUpStarClick();
  void OnClosePlUpStar();
  void OnGetRunesClick();
  void OnConfirmEquipStrength();
  void OnQuitEquipStrength();
  void OnSkillClick();
  void OnClsseUpGradeEff();
  void OnBtnDetailPanel();
  void OnBtnDetailHide();
  void OneKeyAddRune();
  void OnSearchRune(UIArtifactItemButton* cell);
  void OnUpgradeArtifact();

  // Refresh steps.
  void InitArtifact();
  void ArtifactNotif();
  void _ShowSelItem();
  void _RefreshArtifact();
  void ShowCurrentArtifact();
  void ShowCurrentArtifactStars(const Def::Item& record);
  void ShowArtifactAttr();
  void _EquipStrengthCostInfo(const std::vector<int32_t>& costs, const Config::ItemPromote::Item& row);

  // Runes and level-up.
  void ShowArtifactRunes(const Config::ArtifactBase::Item& row);
  void ShowArtifactRunesBase(const std::vector<int32_t>& list);
  bool CanArtifactLevelUp() const;
  bool HaveRunesInPackage(int32_t idx, int32_t k) const;
  void _EquipedRunesAttr(std::vector<EquipItemAttrValue>& values) const;

  // Unlock quests.
  void _ShowAltarInfo();
  bool ShowUnlockQuestMes(int32_t idx);

  // The skill item row of the artifact's skill for the main role's class; none.
  ItemBaseRow _GetSkillItemBase(int32_t idx, int32_t lvl) const;
  static std::string _GetDescWithDamage(std::string desc, float dam);
  static int _CompareItemId(const ItemPtr& a, const ItemPtr& b);
  int _GetIndex(const ItemBaseRow& row) const;
  // The NPC index that a model text names: a whole number above 0, else 0.
  static int32_t ParseModelIndex(std::string_view model);
  // The scale that makes a model of that height stand two units tall; 1 for a height that
  // cannot be scaled (zero, negative or not finite).
  static float ModelScale(float height);

  UIArtifactItemButton* ArtifactEntry(int i) const;
  UIArtifactItemButton* RuneCell(int i) const;

  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) override {}
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifact>& b);

 protected:
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  engine::Routine crShow();
  void _ShowNPCRole(int32_t npcIndex);
  void _PlaySound(std::string_view clip) const;
  void _Send(int32_t oper, int64_t id, int32_t field, int32_t times) const;

  FormKit::ShownSubscriptions mShown;
};
