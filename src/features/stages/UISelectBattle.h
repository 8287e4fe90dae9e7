/*
 * Declares a form that pages through chapters and takes its input in two ways: widget messages by
 * name, and listener callbacks from the bag, the quests and the main role. Chapter data sits in
 * two vectors, while the current and the old page are held side by side, with a parent object for
 * each. The drag handlers share one running sum that starts from zero with each drag. Widget
 * members are reached through handles, bound to text names by RegisterFields.
 */
#pragma once
// The chapter stage form, entry to the story stages: one chapter page at a time (normal or
// elite), paged by buttons or a drag, with its stage buttons, the hidden stage opened by nine
// stars, three star boxes of chapter quests and a guide arrow. A tapped stage opens the stage
// detail panel, from which fights start. Opened by the hub; shown and hidden many times.
// Owned by its object; main thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "features/stages/UISelectBattlePage.h"
#include "features/quest/RoleQuestMgr.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"

// Declared only: this header holds the panel just through a handle, so a source file that calls
// into it needs the full type.
class UISelectBattleDetail;

// The listener bases are called by their senders from outside, so a join has to end before the
// object dies, or a sender would call a dead form.
class UISelectBattle : public UIForm,
                       public ItemPackage::Listener,
                       public RoleQuestMgr::Listener,
                       public MainRoleNotifier::Listener,
                       public widgets::MessageReceiver {
 public:
  // The two type buttons pass these to SwitchPVEType. GetChapter takes a type beside the serial,
  // so code that looks up a chapter needs both.
  static constexpr int32_t kTypeNormal = 10, kTypeElite = 11;
  static constexpr float DRAG_PAGE_THRESH = 100;
  static constexpr int32_t COUNTER_CHAPTER_START = 5000, COUNTER_CHAPTER_QUEST = 6000;
  static constexpr int32_t CONST_PLAYER_STRENGTH = 501502;
  static constexpr int32_t ITEM_AUTOLEVEL = 201002, ITEM_ENERGY = 502002;

  // Entries are held by value in lstChapQuest, so a pointer to one no longer holds once the vector
  // grows or is refilled.
  struct ChapterQuest {
    int32_t nChap = 0;
    int32_t nIdx = 0;
    int32_t nStatus = 0;
  };

  // The form while shown, else none.
  static UISelectBattle* Cur() { return _instance.Get(); }

  engine::Handle<UISelectBattleDetail> mBattleDetail;
  engine::Handle<widgets::Sprite> picRegion;
  engine::Handle<widgets::Label> txtRegion, txtEnergy, txtEnergyCost;
  engine::Handle<widgets::Button> btnPVENormal, btnPVEElite, btnPrev, btnNext;
  engine::Handle<engine::GameObject> goNotifQuestPrev, goNotifQuestNext;
  engine::Handle<widgets::Animator> anmPaging;
  engine::Handle<UIEffectObjSpawn> effFlip;
  std::vector<engine::Handle<widgets::Animator>> anmNotices;
  engine::Handle<engine::GameObject> trPageParent, trPageOldParent;
  // Unlike the widgets around them, these two are absent from RegisterFields, so code has to set
  // them rather than the field table.
  engine::Handle<UISelectBattlePage> mBattlePage, mBattlePageOld;
  engine::Handle<widgets::Label> txtStarType, txtAwardsTitle;
  engine::Handle<engine::GameObject> plStarView, tranStar;
  engine::Handle<widgets::ProgressBar> proBar;
  engine::Handle<UIList> uilstAwards;
  std::vector<engine::Handle<widgets::Button>> btnBoxes;  // boxes 1-3, each with a UIStarBox
  int32_t mRoleQuestIdx = 0;  // the quest shown in the star reward view
  std::vector<ChapterConfCached> lstChapters;
  std::vector<ChapterQuest> lstChapQuest;
  int32_t nGuidePveIdx = 0;
  engine::Vector2 vFlipDrag{};

  const ChapterConfCached* CurChapter() const;
  // Null while no page is held, so callers test it first.
  UISelectBattlePage* CurPage() const { return mBattlePage.Get(); }
  const ChapterConfCached* GetChapter(int32_t type, int32_t serial) const;
  UISelectBattleBtn* GetCurQuestBtn() const;
  void SwitchPVEType(int32_t type);
  void SwitchPVETypeImmediate(int32_t type);
  void SwitchPage(const ChapterConfCached* chapter, const ChapterConfCached* old);
  void ShowLevelStarView();
  void RefreshArrow();
  void ShowBattleWarnTip(int32_t current, int32_t recommended, const Config::SceneBase::Item& stage);

  void OnBtnPVENormal() { SwitchPVEType(kTypeNormal); }
  void OnBtnPVEElite() { SwitchPVEType(kTypeElite); }
  void OnBtnPrevChapt();
  void OnBtnNextChapt();
  // Clears what the last drag left, which would otherwise count towards this one.
  void OnBGDragStart() { vFlipDrag = {}; }
  // Adds each move to the sum: moves of (30, 2) and (80, -1) give (110, 1), whose x passes
  // DRAG_PAGE_THRESH though neither move did alone.
  void OnBGDrag(engine::Vector2 d) { vFlipDrag = {vFlipDrag.x + d.x, vFlipDrag.y + d.y}; }
  void OnBGDragEnd();
  void OnGainPassLevelAwards(int32_t box);
  void OnSendGetAwardsMsg();
  void OnCloseStarView();
  void OnOpenCharge();
  void OnClose();
  void OnPageAnmDone(std::string_view sAnm);
  void OnClickBtnPve(UISelectBattleBtn* button);
  void OnClickHideBtnPve(UISelectBattleBtn* button);
  void OnClickBtnPveCannotEnter(UISelectBattleBtn* button);

  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  void OnQuestChanged() override;
  void OnLevelChange(int32_t old, int32_t cur) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  void OnPlayerVipInfoChange() override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  // The text is the bound name and the pointer is the member, so renaming a member in code leaves
  // the bound name as it was. lstTag comes from UIForm and is bound here along with the form's own
  // widgets.
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattle>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("mBattleDetail", &UISelectBattle::mBattleDetail)
        .Field("picRegion", &UISelectBattle::picRegion)
        .Field("txtRegion", &UISelectBattle::txtRegion)
        .Field("txtEnergy", &UISelectBattle::txtEnergy)
        .Field("txtEnergyCost", &UISelectBattle::txtEnergyCost)
        .Field("btnPVENormal", &UISelectBattle::btnPVENormal)
        .Field("btnPVEElite", &UISelectBattle::btnPVEElite)
        .Field("btnPrev", &UISelectBattle::btnPrev)
        .Field("btnNext", &UISelectBattle::btnNext)
        .Field("goNotifQuestPrev", &UISelectBattle::goNotifQuestPrev)
        .Field("goNotifQuestNext", &UISelectBattle::goNotifQuestNext)
        .Field("anmPaging", &UISelectBattle::anmPaging)
        .Field("effFlip", &UISelectBattle::effFlip)
        .Field("anmNotices", &UISelectBattle::anmNotices)
        .Field("trPageParent", &UISelectBattle::trPageParent)
        .Field("trPageOldParent", &UISelectBattle::trPageOldParent)
        .Field("txtStarType", &UISelectBattle::txtStarType)
        .Field("txtAwardsTitle", &UISelectBattle::txtAwardsTitle)
        .Field("plStarView", &UISelectBattle::plStarView)
        .Field("tranStar", &UISelectBattle::tranStar)
        .Field("proBar", &UISelectBattle::proBar)
        .Field("uilstAwards", &UISelectBattle::uilstAwards)
        .Field("btnBoxes", &UISelectBattle::btnBoxes);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  void _AutoSelectPageOnInit(int32_t type);
  UISelectBattlePage* _GetPageRes(const ChapterConfCached& chapter, engine::GameObject* parent);
  void _DestroyPage(engine::Handle<UISelectBattlePage>& page);
  void _RefreshSwitchPageBtns();
  void _RefreshEnergy();
  void _RefillChapQuestStatus();
  void _RefreshChapquestStatus();
  void _RefreshQuestStInPages();
  void _ShowLevelStarAwardsInfo(int32_t questIdx);
  void _OpenDetail(UISelectBattleBtn* button);
  void _RefreshNotices();
  bool _FirstStageOpen(const ChapterConfCached& c) const;
  engine::Routine crRebuild();

  // One handle for the whole class, so only one form at a time can be found through Cur(); inline
  // lets the definition stand in the header without a clash between source files.
  static inline engine::Handle<UISelectBattle> _instance;

  // Keeps the listener joins made while shown. UISelectBattleAbyss fills a member of this name in
  // _OnShow and empties it with LeaveAll in _OnHide.
  FormKit::ShownSubscriptions mShown;
};
