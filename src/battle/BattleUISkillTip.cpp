/*
 * Shows which skills of a combo chain have been used, and fills a fixed tip with the skills of
 * chain 1. The moving tip listens to the battle skill notifier: a start from a different chain
 * rebuilds the list, and each start then repaints the marks and restarts the hide timer. Update
 * clears the list once that timer runs out. The chain is held as a character handle plus an index,
 * so it may resolve to null between calls.
 */
#include "battle/BattleUISkillTip.h"

#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/Battle.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetRepositioner.h"

namespace {
// A missing sprite, skill or pro leaves the current picture as it is.
void SkillTipIcon(widgets::Sprite* pic, const std::shared_ptr<SkillItem>& sk) {
  if (pic && sk && sk->pro) UIUtils::SetAtlasAndSprite(pic, sk->pro->icon());
}
}  // namespace

void BattleUISkillTipBtn::RegisterFields(engine::ComponentTypeBuilder<BattleUISkillTipBtn>& b) {
  b.Field("picIcon", &BattleUISkillTipBtn::picIcon)
      .Field("picArrow", &BattleUISkillTipBtn::picArrow)
      .Field("picRound", &BattleUISkillTipBtn::picRound);
}

void BattleUISkillTip::RegisterFields(engine::ComponentTypeBuilder<BattleUISkillTip>& b) {
  b.Field("lstBtn", &BattleUISkillTip::lstBtn).Field("grBtn", &BattleUISkillTip::grBtn);
}

PlayerSkillChain* BattleUISkillTip::mCurChain() const {
  PlayerMain* pl = mChainOwner.Get();
  return pl && pl->mBattleSkills && nChainIdx >= 0 ? pl->mBattleSkills->GetChainByIndex(nChainIdx) : nullptr;
}

void BattleUISkillTip::DoStart() {
  // The Empty test keeps a repeated DoStart from subscribing twice.
  if (mLifelong.Empty()) mLifelong.JoinInstance<PlayerBattleSkillNotifier>(this);
  mChainOwner = nullptr;
  nChainIdx = -1;
  _Clear();
}

void BattleUISkillTip::OnDestroy() {
  mLifelong.LeaveAll();
}

void BattleUISkillTip::_Clear() {
  if (UIList* l = lstBtn.Get()) l->Duplicate(0);
}

void BattleUISkillTip::OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& /*psk*/) {
  if (!sch) return;
  // The binding is set before the marks are refreshed, because _RefreshMarks resolves the chain
  // through mCurChain.
  if (sch != mCurChain()) {
    mChainOwner = sch->mOwner ? sch->mOwner->mPlayer : nullptr;
    nChainIdx = sch->mChainIndex;
    _Rebuild(sch);
  }
  _RefreshMarks();
  mLastUpdateTime = 0;
}

// Forgetting the chain makes its next start rebuild the list, while Update can still time out the
// items on show.
void BattleUISkillTip::OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& /*psk*/) {
  // The list stays until the hide delay.
  if (sch && sch == mCurChain()) {
    mChainOwner = nullptr;
    nChainIdx = -1;
  }
}

void BattleUISkillTip::_Rebuild(PlayerSkillChain* ch) {
  UIList* l = lstBtn.Get();
  if (!l) return;
  // Only chains 1 and 2 have a tip; starting another one empties the list.
  if (ch->mChainIndex != 1 && ch->mChainIndex != 2) {
    l->Duplicate(0);
    return;
  }
  const int n = ch->ChainLength();
  if (n < 2) return;
  l->Duplicate(n);
  if (UIWidgetRepositioner* g = grBtn.Get()) g->Reposition();
  for (int i = 0; i < n; ++i)
    if (auto* it = dynamic_cast<BattleUISkillTipBtn*>(l->At(i))) {
      SkillTipIcon(it->picIcon.Get(), ch->GetSkillByOrder(i));
      // Arrows join neighbours, so a chain of 3 shows them on items 0 and 1 but not on 2.
      if (widgets::Sprite* arrow = it->picArrow.Get()) arrow->gameObject()->SetActive(i < n - 1);
    }
}

void BattleUISkillTip::_RefreshMarks() {
  UIList* l = lstBtn.Get();
  PlayerSkillChain* ch = mCurChain();
  if (!l || !ch) return;
  for (int i = 0; i < l->nActiveCount; ++i) {
    auto* it = dynamic_cast<BattleUISkillTipBtn*>(l->At(i));
    if (!it) continue;
    // At stage 1, items 0 and 1 are marked as used and item 2 is not.
    const bool used = ch->mCurStage >= i;
    if (widgets::Sprite* icon = it->picIcon.Get()) icon->SetColor(used ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 1, 1});
    if (widgets::Sprite* ring = it->picRound.Get())
      ring->SetColor(used ? engine::Color{1, 1, 0.4f, 1} : engine::Color{0.7f, 0.7f, 0.7f, 1});
  }
}

void BattleUISkillTip::Update() {
  UIList* l = lstBtn.Get();
  // An empty list needs no timing; OnSkillStart sets the timer back to 0.
  if (!l || l->nActiveCount == 0) return;
  mLastUpdateTime += engine().time().deltaTime;
  if (mLastUpdateTime >= HIDE_DELAY) _Clear();
}

void BattleUISkillTipStatic::RegisterFields(engine::ComponentTypeBuilder<BattleUISkillTipStatic>& b) {
  b.Field("arPicSk", &BattleUISkillTipStatic::arPicSk).Field("picSkCD", &BattleUISkillTipStatic::picSkCD);
}

void BattleUISkillTipStatic::OnEnable() {
  Battle* b = Battle::Cur();
  PlayerMain* self = b ? b->GetSelfPlayer() : nullptr;
  PlayerSkillChain* ch = self && self->mBattleSkills ? self->mBattleSkills->GetChainByIndex(1) : nullptr;
  // The chain must have a skill for every sprite; a shorter one leaves all the pictures unchanged.
  if (!ch || ch->ChainLength() < static_cast<int>(arPicSk.size())) return;
  for (size_t i = 0; i < arPicSk.size(); ++i) SkillTipIcon(arPicSk[i].Get(), ch->GetSkillByOrder(static_cast<int>(i)));
  SkillTipIcon(picSkCD.Get(), ch->GetSkillByOrder(0));
}
