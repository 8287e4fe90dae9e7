/*
 * Carries an arena fight from its start effect to its win form. OnArenaBegin saves the own rank
 * record and plays the effect, whose end comes back through OnStartEffectEnd and starts the
 * battle. Rank events and own-rank updates are kept as they arrive, and OnBattleWinShow hands them
 * to the win form.
 */
#include "battle/UIBattleArena.h"

#include "battle/Battle_Arena.h"
#include "battle/UIBattleArenaEffect.h"
#include "battle/UIBattleArenaSucc.h"
#include "battle/UIBattlePVP.h"
#include "battle/UIPlayerHPPanels.h"
#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "ui/UIFormRes.h"

void UIBattleArena::RegisterFields(engine::ComponentTypeBuilder<UIBattleArena>& b) {
  RegisterHUDFields(b);
  b.Field("mUIRivalHP", &UIBattleArena::mUIRivalHP).Field("txtCountDown", &UIBattleArena::txtCountDown);
}

UIBattleArena* UIBattleArena::Load(engine::Transform* parent) {
  UIBattleArena* ui = LoadView<UIBattleArena>("UIBattleArena", parent);
  if (ui) LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattle.Load UIBattleArena");
  return ui;
}

Battle_Arena* UIBattleArena::GetArena() const { return mBattle.Of(Battle_Arena::Cur()); }

void UIBattleArena::_Awake() {
  UIBattle::_Awake();
  mLifelong.JoinInstance<EventLogMgr>(this);
  if (fnRankListen) fnRankListen(this, true);
}

void UIBattleArena::_OnDestroy() {
  UIBattle::_OnDestroy();
  // Pairs with the add in _Awake: the hook was given a raw pointer to this view, so it has to be
  // dropped before the view is gone.
  if (fnRankListen) fnRankListen(this, false);
}

void UIBattleArena::_InitComponents() {
  if (!trAnchorRight.Get()) trAnchorRight = engine().CreateGameObject("AnchorRight", transform());
  _InitCombo();
  _InitDamageNum();
  _InitTemplateWidgets();
}

void UIBattleArena::OnArenaBegin(int32_t nMyRank) {
  nMyRankAtBegin = nMyRank;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattle.OnArenaBegin " + std::to_string(nMyRank));
  // Taken before the fight, because the win form compares it with mNewRank. Without the hook it
  // stays empty and no best-rank record is shown.
  mOldRank = fnGetMyRankEntry ? fnGetMyRankEntry(Battle_Arena::RANK_ARENA) : std::nullopt;
  if (!mArenaEff.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIBattleArenaEffect", trAnchorForm))
      mArenaEff = go->GetComponent<UIBattleArenaEffect>();
  UIBattleArenaEffect* eff = mArenaEff.Get();
  if (!eff) {
    // Without its start effect the fight must still start: at the view's next frame.
    bStartPending = true;
    return;
  }
  // The owner has to be set before DoStart, which fills the labels only with an owner at hand.
  eff->mOwner = this;
  eff->DoStart();
}

void UIBattleArena::OnStartEffectEnd() {
  // A fight that has already left not_start is not started again, so a repeated end event changes
  // nothing.
  if (Battle_Arena* a = GetArena(); a && a->mState == Battle::State::not_start) a->BattleStart();
}

void UIBattleArena::OnEventLogUpdate(const Def::Event& ev) { mRankChangeEv = ev; }

void UIBattleArena::OnSelfRankUpdate() {
  mNewRank = fnGetMyRankEntry ? fnGetMyRankEntry(Battle_Arena::RANK_ARENA) : std::nullopt;
}

void UIBattleArena::OnBattleWinShow(UIBattleWin* ui) {
  UIBattle::OnBattleWinShow(ui);
  auto* succ = dynamic_cast<UIBattleArenaSucc*>(ui);
  if (!succ) return;
  // Each value is passed on only if it has arrived by now.
  if (mRankChangeEv) succ->ShowRankChange(*mRankChangeEv);
  if (mNewRank) succ->SetRankMaxChange(mOldRank, mNewRank);
}

void UIBattleArena::_HideUIOnBattleEnd() {
  UIBattle::_HideUIOnBattleEnd();
  if (UISelfPlayerHP* hp = mUIRivalHP.Get()) hp->gameObject()->SetActive(false);
}

void UIBattleArena::_BattleUpdate(float dt) {
  UIBattle::_BattleUpdate(dt);
  if (bStartPending) {
    // Cleared before the call, so the delayed start is tried once.
    bStartPending = false;
    OnStartEffectEnd();
  }
  Battle_Arena* a = GetArena();
  // The clock moves only in the run state; outside it the label keeps its last text. With a total
  // of 90 and 30 elapsed, ClockText gets 60.
  if (widgets::Label* txt = txtCountDown.Get(); txt && a && a->mState == Battle::State::run)
    txt->SetText(UIBattlePVP::ClockText(a->TOTAL_TIME - a->mBattleTimeEllaps));
}
