/*
 * Plays the bounty's two card rows as a chain of coroutines: deal the free row, flip one free
 * card, reveal the paid row, flip a paid card. A click and the automatic pick both enter through
 * OnSelectCard, which tells the rows apart by searching them. The rewards arrive separately
 * through the bag listener, which leaves them in mRew; the flip coroutines poll that one field. It
 * must therefore be cleared before each request, and only one flip may wait on it at a time.
 */
#include "battle/UIBountyPVECardFlip.h"

#include <climits>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr float kBountyPollSeconds = 0.05f;

int32_t BountyCounter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  // Without a main role a counter reads 0, which for the month card means no days left and so no
  // paid flip.
  return me ? me->GetCounterNum(type, 0) : 0;
}
}  // namespace

void UIBountyPVECardFlip::RegisterFields(engine::ComponentTypeBuilder<UIBountyPVECardFlip>& b) {
  b.Field("antAll", &UIBountyPVECardFlip::antAll)
      .Field("antCards", &UIBountyPVECardFlip::antCards)
      .Field("uilstCards", &UIBountyPVECardFlip::uilstCards)
      .Field("antCardsBuy", &UIBountyPVECardFlip::antCardsBuy)
      .Field("uilstCardsBuy", &UIBountyPVECardFlip::uilstCardsBuy)
      .Field("cdAutoFlip", &UIBountyPVECardFlip::cdAutoFlip)
      .Field("cdReturn", &UIBountyPVECardFlip::cdReturn)
      .Field("btnReturn", &UIBountyPVECardFlip::btnReturn)
      .Field("txt2", &UIBountyPVECardFlip::txt2);
}

void UIBountyPVECardFlip::_FillRow(UIList* list, std::vector<engine::Handle<UICardFlipCard>>& row) {
  // Cleared first, so a null list leaves an empty row, which the other methods accept.
  row.clear();
  if (!list) return;
  list->Duplicate(CARD_COUNT);
  for (int i = 0; i < list->ActiveCount(); ++i) {
    UIListItem* entry = list->At(i);
    if (!entry) continue;
    // Objects are named from 1, so the four cards are "1" to "4", while positions in the row and
    // in the request count from 0.
    entry->gameObject()->SetName(std::to_string(i + 1));
    auto* card = entry->gameObject()->GetComponent<UICardFlipCard>();
    if (!card) continue;
    card->goEvent = gameObject();
    row.emplace_back(card);
  }
}

// The rows are built at the form's start, or by an earlier StartShow: the template's
// references are wired only once the whole template stands.
void UIBountyPVECardFlip::Start() { _Create(); }

void UIBountyPVECardFlip::_Create() {
  // Start and StartShow may come in either order; the flag lets the first one build the rows and
  // keeps the second from building them or joining the bag again.
  if (bCreated) return;
  bCreated = true;
  mRew = nullptr;
  _FillRow(uilstCards.Get(), arCards);
  if (UIList* buy = uilstCardsBuy.Get()) {
    _FillRow(buy, arCardsBuy);
    // Both the price's item id and its amount come from the role's counters, and every paid card
    // shows the same cost.
    const ItemPtr cost = Item::CreateTempItem(BountyCounter(COUNTER_FLOP_PAY_COST), BountyCounter(COUNTER_FLOP_PAY_COST_NUM));
    for (auto& h : arCardsBuy)
      if (UICardFlipCard* c = h.Get()) c->ShowCost(cost);
  }
  FormKit::Show(antCards, false);
  FormKit::Show(antCardsBuy, false);
  FormKit::Show(cdAutoFlip, false);
  FormKit::Show(btnReturn, false);
  const Battle* b = Battle::Cur();
  const auto* row = b ? b->SceneConf() : nullptr;
  const int32_t cate = row ? row->cate() : 0;
  // Categories 31, 32 and 33 map to texts 205, 206 and 207; for any other category the label keeps
  // its text.
  if (widgets::Label* t = txt2.Get(); t && cate >= 31 && cate <= 33) t->SetText(GameLang::GetText(205 + (cate - 31)));
  mLifelong.Join(&ItemPackage::Cur, this);
}

void UIBountyPVECardFlip::OnDestroy() {
  // Ends the bag subscription made in _Create, so no change is delivered to a destroyed form.
  mLifelong.LeaveAll();
}

int UIBountyPVECardFlip::_IndexIn(const std::vector<engine::Handle<UICardFlipCard>>& row, const UICardFlipCard* card) {
  // A null card ends the loop at once and gives -1, so it never matches an empty handle in the
  // row.
  for (size_t i = 0; card && i < row.size(); ++i)
    if (row[i].Get() == card) return int(i);
  return -1;
}

void UIBountyPVECardFlip::_EnableRow(const std::vector<engine::Handle<UICardFlipCard>>& row, bool on) {
  for (const auto& h : row)
    if (UICardFlipCard* c = h.Get()) c->EnableCard(on);
}

void UIBountyPVECardFlip::StartShow() {
  _Create();
  StartCoroutine(_crDeal());
}

engine::Routine UIBountyPVECardFlip::_crDeal() {
  co_await engine::WaitForSeconds(0.2f);
  FormKit::Show(antCards, true);
  if (widgets::Animator* a = antCards.Get()) a->Play("Start");
  // The row is visible but not pickable for its first 0.2 s; the automatic pick starts counting
  // only once the cards are enabled.
  _EnableRow(arCards, false);
  co_await engine::WaitForSeconds(0.2f);
  _EnableRow(arCards, true);
  // The callback holds a handle instead of this, so a count-down that ends after the form is gone
  // finds null and does nothing.
  engine::Handle<UIBountyPVECardFlip> self(this);
  CardFlipStartCountDown(cdAutoFlip.Get(), kAutoFlipSeconds, [self](UICountDown* cd) {
    if (UIBountyPVECardFlip* f = self.Get()) f->OnCountDownZero(cd);
  });
}

void UIBountyPVECardFlip::OnCountDownZero(UICountDown*) {
  if (arCards.empty()) return;
  // The random card takes the same path as a click, including the test for a disabled button.
  OnSelectCard(arCards[size_t(UICardFlip::RandomPos(int(arCards.size())))].Get());
}

void UIBountyPVECardFlip::OnSelectCard(UICardFlipCard* sel) {
  // A card that is not pickable (already asked for, or another form's) is not taken.
  if (!sel || (sel->btnClick.Get() && !sel->btnClick->isEnabled())) return;
  if (const int pos = _IndexIn(arCards, sel); pos >= 0) {
    // Stopped as soon as a free card is taken, so the automatic pick does not follow the player's
    // own.
    CardFlipHideCountDown(cdAutoFlip.Get());
    StartCoroutine(_crFreeFlip(pos));
    return;
  }
  const int pos = _IndexIn(arCardsBuy, sel);
  if (pos < 0) return;
  const int32_t days = BountyCounter(COUNTER_MONTHLY_OFFER_REST);
  LogMgr::Log(LogMgr::LOG_DEBUG, "月卡剩余天数" + std::to_string(days));
  // Refused before any request is sent, so the paid row stays enabled and can be tried again.
  if (days < 1) {
    HUDInfo::ShowErrorMsg("开通月卡，可开启多倍宝箱");
    return;
  }
  StartCoroutine(_crPaidFlip(pos));
}

engine::Routine UIBountyPVECardFlip::_crFreeFlip(int pos) {
  // A change that came before the request cannot be its reward.
  mRew = nullptr;
  ScriptInterface::MainRoleScriptInterface::SendEvent2(EVENT_ITEM_REWARD_FLOP, pos, 1);
  UIWaitBlock::ShowUI(GameLang::GetText(211));
  // Disabled while the answer is awaited, since a second free pick would wait on the same mRew.
  _EnableRow(arCards, false);
  engine::Handle<UIBountyPVECardFlip> self(this);
  if (btnReturn.Get() && cdReturn.Get()) {
    CardFlipStartCountDown(cdReturn.Get(), kReturnSeconds, [self](UICountDown* cd) {
      if (UIBountyPVECardFlip* f = self.Get()) f->OnReturnCountDownOK(cd);
    });
    FormKit::Show(btnReturn, true);
    // The button is visible but unusable until OnReturnCountDownOK or a paid flip enables it.
    btnReturn->SetIsEnabled(false);
  }
  while (!mRew) co_await engine::WaitForSeconds(kBountyPollSeconds);
  // The handle is looked up again after the wait, because the card may have gone in the meantime.
  if (UICardFlipCard* c = arCards[size_t(pos)].Get()) {
    c->ShowItem(mRew);
    c->Flip(true);
    LogMgr::Log(LogMgr::LOG_UI, "card: free card " + std::to_string(pos + 1) + " shows " + mRew->name_count());
  }
  _EnableRow(arCards, false);
  // The free reward is used up here, so it cannot pass for the paid card's.
  mRew = nullptr;
  co_await engine::WaitForSeconds(0.2f);
  FormKit::Show(antCardsBuy, true);
  if (widgets::Animator* a = antCardsBuy.Get()) a->Play("Start");
  _EnableRow(arCardsBuy, false);
  co_await engine::WaitForSeconds(0.2f);
  _EnableRow(arCardsBuy, true);
}

engine::Routine UIBountyPVECardFlip::_crPaidFlip(int pos) {
  if (btnReturn.Get() && cdReturn.Get()) {
    if (widgets::Label* l = cdReturn->uitxt.Get()) l->SetText(GameLang::GetText(212));
    // A paid pick ends the return wait early: the count-down stops and the button becomes usable
    // before the reward arrives.
    cdReturn->stopTime();
    btnReturn->SetIsEnabled(true);
  }
  // Cleared before the request, as in the free flip; the last event argument is 0 here and 1 for a
  // free card.
  mRew = nullptr;
  ScriptInterface::MainRoleScriptInterface::SendEvent2(EVENT_ITEM_REWARD_FLOP, pos, 0);
  UIWaitBlock::ShowUI(GameLang::GetText(213));
  _EnableRow(arCardsBuy, false);
  while (!mRew) co_await engine::WaitForSeconds(kBountyPollSeconds);
  if (UICardFlipCard* c = arCardsBuy[size_t(pos)].Get()) {
    c->ShowItem(mRew);
    c->Flip(true);
    LogMgr::Log(LogMgr::LOG_UI, "card: paid card " + std::to_string(pos + 1) + " shows " + mRew->name_count());
  }
}

void UIBountyPVECardFlip::OnReturnCountDownOK(UICountDown* cd) {
  if (!cd) return;
  if (widgets::Label* l = cd->uitxt.Get()) l->SetText(GameLang::GetText(214));
  cd->stopTime();
  if (widgets::Button* b = btnReturn.Get()) b->SetIsEnabled(true);
}

void UIBountyPVECardFlip::OnBattleExit() {
  UIWaitBlock::ShowUI("");
  if (Battle* b = Battle::Cur(); b && b->mUIBattle.Get()) b->ReturnToLobby(int32_t(UIBattle::eReturnType::BACK_LOBBY));
  HUDInfo::Instance().HideUIMiniItem();
}

void UIBountyPVECardFlip::_SetReward(int32_t idx, int32_t count) {
  // An id that yields no item leaves mRew as it was, so a waiting flip goes on polling. Several
  // matching changes before the next poll leave only the last one.
  if (ItemPtr it = Item::CreateTempItem(idx, count)) mRew = std::move(it);
  else LogMgr::Log(LogMgr::LOG_UI, "card: reward item " + std::to_string(idx) + " has no row; dropped");
}

void UIBountyPVECardFlip::OnItemAdd(const ItemPtr& it, int32_t oper) {
  if (oper == EVENT_ITEM_REWARD_FLOP && it) _SetReward(it->src.idx(), it->src.stack());
}

void UIBountyPVECardFlip::OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) {
  if (oper != EVENT_ITEM_REWARD_FLOP || !it) return;
  // Only the growth counts: a stack going from 10 to 13 is a reward of 3, and without an old item
  // the whole stack is. The 64-bit difference cannot overflow, and a decrease under the same
  // operation is not taken for a reward.
  const int64_t gained = int64_t(it->src.stack()) - (itold ? itold->src.stack() : 0);
  if (gained > 0 && gained <= INT32_MAX) _SetReward(it->src.idx(), int32_t(gained));
}

// A removed item is never a reward; the override exists because the listener interface is
// implemented here.
void UIBountyPVECardFlip::OnItemDel(const ItemPtr&, int32_t) {}

void UIBountyPVECardFlip::OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) {
  // The same rule for plain numbers: 500 to 800 gives 300 of idx, while a fall, or a rise too
  // large for 32 bits, is ignored.
  const int64_t gained = int64_t(cur) - old;
  if (oper == EVENT_ITEM_REWARD_FLOP && gained > 0 && gained <= INT32_MAX) _SetReward(idx, int32_t(gained));
}

bool UIBountyPVECardFlip::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelectCard") {
    // An argument that is not a card becomes null, which OnSelectCard ignores; the message still
    // counts as handled.
    OnSelectCard(dynamic_cast<UICardFlipCard*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
    return true;
  }
  if (name == "OnBattleExit") {
    OnBattleExit();
    return true;
  }
  return false;
}
