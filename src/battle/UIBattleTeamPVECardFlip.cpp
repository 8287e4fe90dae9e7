/*
 * Runs the team result form: first the gains and the damage panel, then, unless the extra-award
 * count is too high, two rows of cards to turn. A flip by the player sends a request and waits in
 * _crFlip until a bag callback puts the reward in mRew; the card is then shown and the flip pushed
 * to the other fighters. Their flips arrive through OnSyncRecv and open other cards in the same
 * rows. mFlipping marks the card still waiting, and bOpendFree and bOpendBuy record which of the
 * player's own two flips are done.
 */
#include "battle/UIBattleTeamPVECardFlip.h"

#include <algorithm>
#include <string>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/FlipCard.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/BattleStatistic.h"
#include "battle/BattleSyncMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleTeamPVEPlayerDamage.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "data/TextureMgr.h"
#include "item/UIItemButton.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "scene/SceneConfMgr.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UILuaNode.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kTeamFlipWaitFree = 199, kTeamFlipWaitBuy = 200, kTeamFlipCloseReady = 201;
constexpr int32_t kTeamFlipNoCardsAbove = 8;  // an extra-award count above this deals no cards
const engine::Color kTeamFlipGray{0.5f, 0.5f, 0.5f, 1}, kTeamFlipWhite{1, 1, 1, 1};

void TeamFlipLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_UI, "hud: " + text); }

const char* TeamFlipRowName(int32_t tp) { return tp == UIBattleTeamPVECardFlip::FLIPT_FREE ? "free" : "paid"; }

std::string TeamFlipItemText(const ItemPtr& it) {
  if (!it) return "nothing";
  return std::to_string(it->src.idx()) + " x" + std::to_string(it->src.stack());
}

int64_t TeamFlipSelfId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}

void TeamFlipCountDownLabel(UICountDown* cd, const engine::Color& cl, const std::string* text) {
  widgets::Label* l = cd ? cd->uitxt.Get() : nullptr;
  if (!l) return;
  l->SetColor(cl);
  if (text) l->SetText(*text);
}
}  // namespace

void UIBattleTeamPVECardFlip::RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVECardFlip>& b) {
  AddFields(b);
  b.Field("picRole", &UIBattleTeamPVECardFlip::picRole)
      .Field("antMain", &UIBattleTeamPVECardFlip::antMain)
      .Field("goCommonAwards", &UIBattleTeamPVECardFlip::goCommonAwards)
      .Field("goDamagePanel", &UIBattleTeamPVECardFlip::goDamagePanel)
      .Field("uilstPlayerDam", &UIBattleTeamPVECardFlip::uilstPlayerDam)
      .Field("grPlayerDam", &UIBattleTeamPVECardFlip::grPlayerDam)
      .Field("goFlipCards", &UIBattleTeamPVECardFlip::goFlipCards)
      .Field("cdAutoFlip", &UIBattleTeamPVECardFlip::cdAutoFlip)
      .Field("lstCards", &UIBattleTeamPVECardFlip::lstCards)
      .Field("lstCardsBuy", &UIBattleTeamPVECardFlip::lstCardsBuy)
      .Field("btnHideCards", &UIBattleTeamPVECardFlip::btnHideCards)
      .Field("cdCloseCardBtn", &UIBattleTeamPVECardFlip::cdCloseCardBtn);
}

// ---- start and end ----

void UIBattleTeamPVECardFlip::_OnStart() {
  // The form opens on the gains; the damage panel, the cards and the back button are shown later
  // by the routine and the steps that follow it.
  FormKit::Show(goCommonAwards, true);
  FormKit::Show(goFlipCards, false);
  FormKit::Show(goDamagePanel, false);
  FormKit::Show(btnBack, false);
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
  if (const MainRole* me = PlayerManager::CurMainRole(); me && picRole.Get())
    picRole->SetMainTexture(TextureMgr::Instance().LoadTex("stand" + std::to_string(me->mRoleInfo.cls())));
  StartCoroutine(_crShowCommonRewards());
  // Found again on leave: a battle gone first took its receiver along.
  mLifelong.Join(
      [] {
        Battle* b = Battle::Cur();
        return b ? b->mSyncRecv.get() : nullptr;
      },
      this);
  // Joining the bag is what brings OnItemAdd, OnItemUpdate and OnNumericChange, and a flip cannot
  // finish without one of them.
  mLifelong.Join(&ItemPackage::Cur, this);
  if (widgets::Animator* a = antMain.Get()) a->Play("Show");
}

void UIBattleTeamPVECardFlip::OnDestroy() { mLifelong.LeaveAll(); }

void UIBattleTeamPVECardFlip::ShowResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  // Must come before the gains are read, one frame after _OnStart; that wait leaves room for a
  // call in the same frame.
  cnItemGain = gains;
}

// ---- the common gains and the damage panel ----

engine::Routine UIBattleTeamPVECardFlip::_crShowCommonRewards() {
  _ShowTeamDamage();
  co_await engine::NextFrame{};
  // Stays 0 when the HUD, its script node or the script's answer is missing, and 0 leads to the
  // cards.
  int32_t count = 0;
  UIBattle* hud = Battle::UI();
  UILuaNode* node = hud ? hud->mLuaUIBattle.Get() : nullptr;
  if (node && node->mScrObj) {
    const std::optional<lua::LuaValues> ret = node->mScrObj->CallMember("GetPVETeamExtraAward", {});
    if (ret && ret->size() >= 2) {
      const int32_t quest = int32_t((*ret)[0].ToInt64());
      count = int32_t((*ret)[1].ToInt64());
      LogMgr::Log(LogMgr::LOG_FUNCTION, "crShowCommonRewards:" + std::to_string(quest) + "," + std::to_string(count));
      // With 9 or more the quest's rewards join the gains, if fnQuestRewards is set, and no cards
      // follow; with 8 the gains stay as passed in and cards are dealt.
      if (count > kTeamFlipNoCardsAbove && fnQuestRewards)
        if (const auto rewards = fnQuestRewards(quest))
          for (auto [idx, num] : *rewards)
            // Display items share id 0, so a placement by id would keep only the last one.
            if (idx > 0 && num > 0) cnItemGain.AppendItem(Item::CreateTempItem(idx, num), false);
    }
  }
  FormKit::Show(goDamagePanel, true);
  if (UIList* list = uilstAwardItem.Get(); list && grAwardItem.Get()) {
    list->Duplicate(int(cnItemGain.lstItem.size()));
    std::string shown;
    for (int i = 0; i < list->ActiveCount(); ++i) {
      UIListItem* entry = list->At(i);
      auto* cell = dynamic_cast<UIItemButton*>(entry);
      if (!cell && entry) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
      if (!cell) continue;
      cell->ShowItemContent(cnItemGain.lstItem[size_t(i)]);
      cell->goEvent = gameObject();
      shown += (shown.empty() ? "" : ", ") + TeamFlipItemText(cnItemGain.lstItem[size_t(i)]);
    }
    grAwardItem->Reposition();
    TeamFlipLog("team gains " + (shown.empty() ? std::string("none") : shown));
  }
  if (count <= kTeamFlipNoCardsAbove) {
    co_await engine::WaitForSeconds(2.5f);
    _ShowCards();
  } else {
    co_await engine::WaitForSeconds(0.5f);
    FormKit::Show(btnBack, true);
  }
}

void UIBattleTeamPVECardFlip::_ShowTeamDamage() {
  const std::string shown = UIBattleTeamPVEPlayerDamage::FillPanel(uilstPlayerDam.Get(), grPlayerDam.Get());
  TeamFlipLog("team damage " + (shown.empty() ? std::string("none") : shown));
}

// ---- dealing ----

void UIBattleTeamPVECardFlip::_DealRow(UIList* row, int32_t tp) {
  if (!row) return;
  row->Duplicate(CARDS_NUM);
  // The callback holds a handle, not this, so a click after the form is gone does nothing.
  engine::Handle<UIBattleTeamPVECardFlip> self(this);
  const Battle* b = Battle::Cur();
  const auto* scene = b ? SceneConfMgr::Instance().GetSceneConf(b->SceneIdx()) : nullptr;
  for (int32_t i = 0; i < CARDS_NUM; ++i) {
    auto* card = dynamic_cast<UIBattleTeamPVECard*>(row->At(i));
    if (!card) continue;
    card->gameObject()->SetName(std::to_string(i + 1));
    card->cbOnClick = [self](UIBattleTeamPVECard* c) {
      if (UIBattleTeamPVECardFlip* f = self.Get()) f->OnClickCard(c);
    };
    // pos and tp are what OnClickCard and the flip request go by; the object name counts from 1,
    // so the card at pos 0 is called 1.
    card->pos = i;
    card->tp = tp;
    if (tp == FLIPT_BUY)
      card->ShowCost(Item::CreateTempItem(scene ? scene->pay_cost_c() : 0, scene ? scene->pay_cost_num_c() : 0));
  }
}

void UIBattleTeamPVECardFlip::_ShowCards() {
  if (widgets::Animator* a = antMain.Get()) a->Play("ShowCards");
  FormKit::Show(goFlipCards, true);
  _DealRow(lstCards.Get(), FLIPT_FREE);
  _DealRow(lstCardsBuy.Get(), FLIPT_BUY);
  // Dealt and filled first, then kept hidden until _crShowBuyRow brings it in 0.8 s later.
  FormKit::Show(lstCardsBuy, false);
  engine::Handle<UIBattleTeamPVECardFlip> self(this);
  if (UICountDown* cd = cdAutoFlip.Get()) {
    FormKit::Show(cd, true);
    cd->isStop = false;
    cd->cbTimeZero = [self](UICountDown* c) {
      if (UIBattleTeamPVECardFlip* f = self.Get()) f->OnCDAutoFlip(c);
    };
    // Both countdowns run kFlipSeconds, so the free flip is made for an idle player at about the
    // time the panel may be closed.
    cd->SetCountDownSecond(int(kFlipSeconds));
  }
  if (widgets::Button* hide = btnHideCards.Get()) {
    FormKit::Show(hide, true);
    // Stays disabled until OnCDCloseCardBtn, so the panel cannot be closed through it before the
    // time is up.
    hide->SetIsEnabled(false);
  }
  if (UICountDown* cd = cdCloseCardBtn.Get()) {
    cd->isStop = false;
    cd->cbTimeZero = [self](UICountDown* c) {
      if (UIBattleTeamPVECardFlip* f = self.Get()) f->OnCDCloseCardBtn(c);
    };
    cd->SetCountDownSecond(int(kFlipSeconds));
    TeamFlipCountDownLabel(cd, kTeamFlipGray, nullptr);
  }
  TeamFlipLog("team cards dealt: " + std::to_string(CARDS_NUM) + " free, " + std::to_string(CARDS_NUM) + " paid");
  StartCoroutine(_crShowBuyRow());
}

engine::Routine UIBattleTeamPVECardFlip::_crShowBuyRow() {
  co_await engine::WaitForSeconds(0.8f);
  FormKit::Show(lstCardsBuy, true);
}

UIBattleTeamPVECard* UIBattleTeamPVECardFlip::Card(int32_t tp, int32_t pos) const {
  // An unknown tp gives no row, and a position outside the row's active cards gives null.
  UIList* row = tp == FLIPT_FREE ? lstCards.Get() : tp == FLIPT_BUY ? lstCardsBuy.Get() : nullptr;
  return row && pos >= 0 && pos < std::min(row->ActiveCount(), CARDS_NUM) ? dynamic_cast<UIBattleTeamPVECard*>(row->At(pos))
                                                                          : nullptr;
}

void UIBattleTeamPVECardFlip::_EnableRow(UIList* row, bool bIsEnable) {
  if (!row) return;
  for (int32_t i = 0; i < std::min(row->ActiveCount(), CARDS_NUM); ++i)
    if (auto* card = dynamic_cast<UIBattleTeamPVECard*>(row->At(i))) card->EnableCard(bIsEnable);
}

void UIBattleTeamPVECardFlip::_DisableAllCards() {
  _EnableRow(lstCards.Get(), false);
  _EnableRow(lstCardsBuy.Get(), false);
}
void UIBattleTeamPVECardFlip::_EnableCardsFree() { _EnableRow(lstCards.Get(), true); }
void UIBattleTeamPVECardFlip::_EnableCardsBuy() { _EnableRow(lstCardsBuy.Get(), true); }

// ---- the own flips ----

void UIBattleTeamPVECardFlip::OnClickCard(UIBattleTeamPVECard* card) {
  if (!card || card->bOpen) return;
  if (card->tp == FLIPT_FREE) {
    FormKit::Show(cdAutoFlip, false);
    StartCoroutine(_crFlip(card, true));
  } else if (card->tp == FLIPT_BUY) {
    const MainRole* me = PlayerManager::CurMainRole();
    const int32_t days = me ? me->GetCounterNum(kMonthCardCounter, 0) : 0;
    LogMgr::Log(LogMgr::LOG_FUNCTION, "月卡剩余天数" + std::to_string(days));
    // A count of 1 is enough; 0, also the value without a main role, shows the message and sends
    // nothing.
    if (days < 1) {
      HUDInfo::ShowErrorMsg("开通月卡，可开启宝箱");
      return;
    }
    StartCoroutine(_crFlip(card, false));
  }
}

// Turns one card in steps: request, wait for the reward, show it, tell the others, unlock the
// other row. The request names only the position and the row; the reward comes through the bag
// callbacks, not as a reply here.
engine::Routine UIBattleTeamPVECardFlip::_crFlip(engine::Handle<UIBattleTeamPVECard> card, bool bFree) {
  // Copied before the first wait, since the card may be gone when the routine goes on.
  const int32_t pos = card->pos, tp = card->tp;
  // bOpen is still false during the wait, so this mark is what stops _ShowOtherCard from taking
  // the card.
  mFlipping = card;
  Msg::SetEvent::Req req;
  req.set_evt(kFlipOper);
  req.set_arg_a(pos);
  req.set_arg_b(bFree ? 1 : 0);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
  // mRew and mFlipping hold a single flip, so clicks on both rows are shut out until this one is
  // finished.
  _DisableAllCards();
  UIWaitBlock::ShowUI(GameLang::GetText(bFree ? kTeamFlipWaitFree : kTeamFlipWaitBuy));
  if (!bFree) _EnableRow(lstCardsBuy.Get(), false);
  TeamFlipLog(std::string("team card ") + TeamFlipRowName(tp) + " " + std::to_string(pos + 1) + " turned");
  while (!mRew) co_await engine::WaitForSeconds(0.05f);
  // The loop looks every 0.05 s and ends once OnItemAdd, OnItemUpdate or OnNumericChange has
  // filled mRew.
  const ItemPtr rew = mRew;
  const MainRole* me = PlayerManager::CurMainRole();
  const std::string name = me ? me->mRoleInfo.name() : std::string();
  // The card is resolved again after the wait; if it is gone, the flip is still recorded and sent.
  if (UIBattleTeamPVECard* c = card.Get()) {
    c->ShowItem(name, rew);
    c->Flip(true);
  }
  TeamFlipLog(std::string("team card ") + TeamFlipRowName(tp) + " " + std::to_string(pos + 1) + " shows " + name +
              "'s " + TeamFlipItemText(rew));
  (bFree ? bOpendFree : bOpendBuy) = true;
  mFlipping.Reset();
  BattleSync::FlipCard ev;
  ev.set_tp(tp);
  ev.set_pos(pos);
  // Receivers use the id to find the name to show, and to drop an event of their own.
  ev.set_player(TeamFlipSelfId());
  ev.set_itm1(rew->src.idx());
  ev.set_itmnum1(rew->src.stack());
  if (Battle* b = Battle::Cur(); b && b->mSync) b->mSync->PushBS(BattleSync::BS_FLIPCARD, ev);
  // Emptied before the next flip, whose wait would otherwise end at once with this reward.
  mRew.reset();
  // The two rows unlock each other: after the free flip the paid row opens, and after the paid one
  // the free row, if that flip is still to do. Once both are done the cards stay disabled.
  if (bFree && !bOpendBuy) _EnableCardsBuy();
  if (!bFree && !bOpendFree) _EnableCardsFree();
}

void UIBattleTeamPVECardFlip::OnCDAutoFlip(UICountDown* /*cdflip*/) {
  if (bOpendFree) return;
  FormKit::Show(cdAutoFlip, false);
  UIList* row = lstCards.Get();
  const int32_t n = row ? std::min(row->ActiveCount(), CARDS_NUM) : 0;
  if (n <= 0) return;
  engine::Engine* eng = engine::Engine::Current();
  // Any start works, as the search goes round the row: with n = 4 and start = 2 it tries 2, 3, 0,
  // 1 and takes the first closed card.
  const int32_t start = eng ? eng->random().Range(0, n) : 0;
  for (int32_t k = 0; k < n; ++k) {
    auto* card = dynamic_cast<UIBattleTeamPVECard*>(row->At((start + k) % n));
    if (card && !card->bOpen) {
      TeamFlipLog("team card auto flip");
      OnClickCard(card);
      return;
    }
  }
}

void UIBattleTeamPVECardFlip::OnCDCloseCardBtn(UICountDown* cd) {
  const std::string text = GameLang::GetText(kTeamFlipCloseReady);
  TeamFlipCountDownLabel(cd, kTeamFlipWhite, &text);
  if (widgets::Button* hide = btnHideCards.Get()) hide->SetIsEnabled(true);
}

void UIBattleTeamPVECardFlip::OnBtnHideCards() { _HideCardsPanel(); }

void UIBattleTeamPVECardFlip::_HideCardsPanel() {
  FormKit::Show(btnHideCards, false);
  if (widgets::Animator* a = antMain.Get()) a->Play("HideCards");
  // The back button has been hidden since _OnStart and returns here when cards were dealt.
  FormKit::Show(btnBack, true);
}

// ---- the other fighters' flips ----

void UIBattleTeamPVECardFlip::OnSyncRecv(const Msg::BS::Event& ev) {
  if (ev.ev() != BattleSync::BS_FLIPCARD) return;
  BattleSync::FlipCard pk;
  if (!pk.ParseFromString(ev.buf())) {
    LogMgr::LogError(LogMgr::LOG_UI, "team card: a flip event that does not parse was dropped");
    return;
  }
  // The player's own flip is shown by _crFlip; showing it again would use up a second card.
  if (pk.player() == TeamFlipSelfId()) return;
  // Only a fighter of the team turns cards here; a name outside it is not shown.
  if (BattleSyncRecv::fnIsFightMember)
    if (const std::optional<bool> member = BattleSyncRecv::fnIsFightMember(pk.player()); member && !*member) return;
  _ShowOtherCard(Item::CreateTempItem(pk.itm1(), pk.itmnum1()), pk.player(), pk.tp(), pk.pos());
}

void UIBattleTeamPVECardFlip::_ShowOtherCard(const ItemPtr& itm, int64_t pid, int32_t tp, int32_t pos) {
  PlayerManager* players = PlayerManager::Cur();
  const Player* pl = players ? players->GetPlayer(pid) : nullptr;
  // Without the player there is no name for the face, so the flip is not shown.
  if (!pl) return;
  UIBattleTeamPVECard* card = nullptr;
  if (tp == FLIPT_FREE) {
    // A position out of the row counts from its place in the cycle, never out of it.
    const int32_t from = ((pos % CARDS_NUM) + CARDS_NUM) % CARDS_NUM;
    // The sender's place is tried first. If that card is open or marked by mFlipping, the next
    // ones are tried, wrapping at the end: in a row of 5, from = 3 tries 3, 4, 0, 1, 2.
    for (int32_t k = 0; k < CARDS_NUM && !card; ++k)
      if (UIBattleTeamPVECard* c = Card(FLIPT_FREE, (from + k) % CARDS_NUM); c && !c->bOpen && mFlipping != c) card = c;
  } else if (tp == FLIPT_BUY) {
    // The position sent is not used for paid cards; the first closed card from the start of the
    // row is taken.
    for (int32_t k = 0; k < CARDS_NUM && !card; ++k)
      if (UIBattleTeamPVECard* c = Card(FLIPT_BUY, k); c && !c->bOpen && mFlipping != c) card = c;
  }
  if (!card) return;
  card->ShowItem(pl->mRoleInfo.name(), itm);
  card->Flip(true);
  TeamFlipLog(std::string("team card ") + TeamFlipRowName(tp) + " " + std::to_string(card->pos + 1) + " shows " +
              pl->mRoleInfo.name() + "'s " + TeamFlipItemText(itm));
}

// ---- the reward from the bag ----

void UIBattleTeamPVECardFlip::OnItemAdd(const ItemPtr& it, int32_t oper) {
  // kFlipOper is also the event number of the flip request, and changes with another oper do not
  // end the wait.
  if (oper != kFlipOper || !it) return;
  mRew = Item::CreateTempItem(it->src.idx(), it->src.stack());
}

void UIBattleTeamPVECardFlip::OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) {
  // Only growth of the stack is a reward, and only the difference: from 3 to 5 gives 2.
  if (oper != kFlipOper || !itold || !it || it->src.stack() <= itold->src.stack()) return;
  mRew = Item::CreateTempItem(it->src.idx(), it->src.stack() - itold->src.stack());
}

void UIBattleTeamPVECardFlip::OnItemDel(const ItemPtr& /*it*/, int32_t /*oper*/) {}

void UIBattleTeamPVECardFlip::OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) {
  // A fall, such as a price being paid, is not taken for the reward; a rise from 100 to 150 gives
  // 50 of idx.
  if (oper != kFlipOper || cur <= old) return;
  mRew = Item::CreateTempItem(idx, cur - old);
}

bool UIBattleTeamPVECardFlip::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnHideCards") {
    OnBtnHideCards();
    return true;
  }
  if (name == "OnPressAward") {
    // An argument of another type gives a null cell, which is passed on as not pressed.
    auto* cell = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
    OnPressAward(cell, cell && cell->bPressed);
    return true;
  }
  return UIBattleWin::ReceiveMessage(name, arg);
}
