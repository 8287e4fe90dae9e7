/*
 * Shows the list of atlas entries with their progress and locks, and opens the detail form or
 * explains what is still missing. _InitDungeonItems fills the whole list and runs both on show and
 * on each counter update, while the entry animation runs only on show. An entry keeps its own copy
 * of its row and sends itself to the form when clicked. UIDungeon::ReceiveMessage then hands it to
 * OnClickDungeonItemButton, which decides by the lock state that was stored at the last refresh.
 */
#include "features/stages/UIDungeon.h"

#include "core/GameTime.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "data/TextureMgr.h"
#include "features/quest/QuestUtil.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/DungeonConf.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"

namespace {
// Text id of the locked title, used for both the message panel and the log.
constexpr int32_t kTxtLocked = 360;

}  // namespace

// ---------------------------------------------------------------- an entry

void UIDungeonAtlasItem::RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasItem>& b) {
  b.Field("goEvent", &UIDungeonAtlasItem::goEvent)
      .Field("sEvent", &UIDungeonAtlasItem::sEvent)
      .Field("goLock", &UIDungeonAtlasItem::goLock)
      .Field("uiTextureBG", &UIDungeonAtlasItem::uiTextureBG)
      .Field("lblTitle", &UIDungeonAtlasItem::lblTitle)
      .Field("lblNum", &UIDungeonAtlasItem::lblNum)
      .Field("sFormatTxt", &UIDungeonAtlasItem::sFormatTxt)
      .Field("itemAnim", &UIDungeonAtlasItem::itemAnim);
}

// Copies the row, so the entry does not depend on the caller's pointer. With null the old title
// and texture stay, but the entry ends up locked and ignores clicks.
void UIDungeonAtlasItem::ShowItemContent(const Config::AtlasBase::Item* it) {
  if (it) CurItem = *it;
  else CurItem.reset();
  if (CurItem) {
    if (widgets::TextureWidget* t = uiTextureBG.Get())
      t->SetMainTexture(TextureMgr::Instance().LoadTex("Pokedex" + std::to_string(CurItem->idx())));
    if (lblTitle) lblTitle->SetText(CurItem->name());
    if (lblNum)
      lblNum->SetText(TextFormat::FormatData(sFormatTxt, PlayerItemUtils::GetAtlasGroupActiveNum(CurItem->idx()), CurItem->num()));
  }
  _CHeckItemLockStatus();
}

// Has to run after CurItem is set. An entry without a row counts as locked, and the stored flag is
// what the form reads on a click.
void UIDungeonAtlasItem::_CHeckItemLockStatus() {
  BUnLocked = CurItem && PlayerItemUtils::GetAtlasUnlockStatus(CurItem->idx());
  FormKit::Show(goLock, !BUnLocked);
}

void UIDungeonAtlasItem::OnClick() {
  // Needs a target, a row and a message name; if one is missing the click is dropped.
  if (goEvent && CurItem && !sEvent.empty()) widgets::SendMessage(goEvent.Get(), sEvent, static_cast<engine::Component*>(this));
}

bool UIDungeonAtlasItem::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}

// ---------------------------------------------------------------- the form

void UIDungeon::RegisterFields(engine::ComponentTypeBuilder<UIDungeon>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("grLevel", &UIDungeon::grLevel)
      .Field("uilstLevel", &UIDungeon::uilstLevel)
      .Field("goMessage", &UIDungeon::goMessage)
      .Field("goDesc", &UIDungeon::goDesc)
      .Field("lblTime", &UIDungeon::lblTime)
      .Field("txtOpenCondition", &UIDungeon::txtOpenCondition)
      .Field("txtMessageTitle", &UIDungeon::txtMessageTitle)
      .Field("trBtnTicket", &UIDungeon::trBtnTicket);
}

void UIDungeon::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  mShown.JoinInstance<MainRoleNotifier>(this);
  // The list has to be filled before the animators are reached, because ShownItems returns only
  // entries that exist by then.
  _InitDungeonItems();
  for (UIDungeonAtlasItem* e : ShownItems())
    if (widgets::Animator* a = e->itemAnim.Get()) a->Play("DungeonBtnStart", 0, 0);
  // Stops an animation left from an earlier show, so that two runs do not play over the same
  // entries.
  StopAllCoroutines();
  StartCoroutine(_crPlayItems());
}

// Starts the entries one after another, 0.08 seconds apart, and rebuilds the main panel half a
// second after the last. With 10 entries that is 0.8 + 0.5 = 1.3 seconds.
engine::Routine UIDungeon::_crPlayItems() {
  for (UIDungeonAtlasItem* e : ShownItems()) {
    if (widgets::Animator* a = e->itemAnim.Get()) a->Play("DungeonBtn");
    co_await engine::WaitForSeconds(0.08f);
  }
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIDungeon::_InitDungeonItems() {
  _ShowRecoverTime();
  _ShowLeftTickets();
  UIList* list = uilstLevel.Get();
  if (!list) return;
  const int n = DungeonConf::Instance().GetAltasBaseCount();
  list->Duplicate(n);
  if (grLevel) grLevel->Reposition();
  std::string line;
  for (int i = 0; i < n; ++i) {
    auto* e = dynamic_cast<UIDungeonAtlasItem*>(list->At(i));
    if (!e) continue;
    e->goEvent = gameObject();
    // The list counts from 0 but the rows are looked up from 1, so with 5 rows the entries 0 to 4
    // show rows 1 to 5.
    e->ShowItemContent(DungeonConf::Instance().GetAtlasBaseItemByIdx(i + 1));
    if (e->CurItem)
      line += (line.empty() ? "" : ", ") + e->CurItem->name() + (e->BUnLocked ? "" : " (locked)") + " " +
              (e->lblNum ? e->lblNum->text() : std::string());
  }
  LogMgr::Log(LogMgr::LOG_UI, "atlas list: " + (line.empty() ? std::string("no atlas") : line));
}

// Splits the day into three texts: hours 6 to 17 give 361, 18 and later give 362, and 0 to 5 give
// 363. Hour 17 still belongs to the first part and hour 18 to the second.
int32_t UIDungeon::RecoverTimeText(int32_t hour) {
  if (hour >= 6 && hour <= 17) return 361;
  if (hour >= 18) return 362;
  return 363;
}

void UIDungeon::_ShowRecoverTime() {
  if (lblTime) lblTime->SetText(GameLang::GetText(RecoverTimeText(GameTime::GetHourInDay(GameTime::CurServerTime()))));
}

// The label is looked up as the child "num" of the ticket button on each call. If the button or
// child is missing nothing is drawn, and without a bag the count shows 0.
void UIDungeon::_ShowLeftTickets() {
  engine::GameObject* btn = trBtnTicket.Get();
  engine::Transform* num = btn ? btn->transform()->Find("num") : nullptr;
  auto* l = num ? num->gameObject()->GetComponent<widgets::Label>() : nullptr;
  const ItemPackage* bag = ItemPackage::Cur();
  if (l) l->SetText(TextFormat::FormatData("[23bd2b]{0}[-]", bag ? bag->GetItemNum(ITEM_ATLAS_TICKET) : 0));
}

std::vector<UIDungeonAtlasItem*> UIDungeon::ShownItems() const {
  std::vector<UIDungeonAtlasItem*> out;
  if (UIList* list = uilstLevel.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* e = dynamic_cast<UIDungeonAtlasItem*>(list->At(i))) out.push_back(e);
  return out;
}

// An unlocked entry goes straight to the detail form; a locked one fills and opens the message
// panel with the quest that unlocks it.
void UIDungeon::OnClickDungeonItemButton(UIDungeonAtlasItem* btn) {
  if (!btn || !btn->CurItem) return;
  if (btn->BUnLocked) {
    LogMgr::Log(LogMgr::LOG_UI, "atlas list: opening " + btn->CurItem->name());
    // The pointer leads to the entry's own copy of the row, which the next ShowItemContent on that
    // entry overwrites.
    if (UILobby* hub = Lobby::UI()) hub->InvokeUIDungeonItemDetail(static_cast<const Config::AtlasBase::Item*>(&*btn->CurItem));
    return;
  }
  if (txtMessageTitle) txtMessageTitle->SetText(GameLang::GetText(kTxtLocked));
  // The quest id comes from the atlas id: atlas 3 gives 3 * 10 + 60000 = 60030. The product is
  // computed in 64 bits and clamped afterwards, so a large id cannot overflow.
  const std::string cond = QuestUtil::getUnlockQuestMes(GameUtils::ClampToInt32(int64_t{btn->CurItem->idx()} * 10 + 60000));
  if (txtOpenCondition) txtOpenCondition->SetText(cond);
  LogMgr::Log(LogMgr::LOG_UI, GameLang::GetText(kTxtLocked) + " " + cond);
  FormKit::Show(goMessage, true);
}

// Refreshes texts and locks in place, without replaying the entry animation.
void UIDungeon::OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& /*cnt*/) { _InitDungeonItems(); }

void UIDungeon::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}
void UIDungeon::OnShowDesc() { FormKit::Show(goDesc, true); }
void UIDungeon::OnHideDesc() { FormKit::Show(goDesc, false); }
void UIDungeon::OnClickMessageBtnOK() { FormKit::Show(goMessage, false); }

void UIDungeon::_OnHide() {
  UIForm::_OnHide();
  // Clears the current mini scene, if there is one, so that it does not outlast the form.
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
  mShown.LeaveAll();
}

// The fade delay applies only when there is an animator; otherwise the form is hidden at once.
engine::Routine UIDungeon::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

bool UIDungeon::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Both names lead to the same handler. An argument that is not a component becomes null, which
  // the handler ignores.
  if (name == "ClickEvent" || name == "OnClickDungeonItemButton") {
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    OnClickDungeonItemButton(dynamic_cast<UIDungeonAtlasItem*>(c));
  } else if (name == "OnClose") OnClose();
  else if (name == "OnShowDesc") OnShowDesc();
  else if (name == "OnHideDesc") OnHideDesc();
  else if (name == "OnClickMessageBtnOK") OnClickMessageBtnOK();
  else return false;
  return true;
}
