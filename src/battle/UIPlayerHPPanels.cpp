/*
 * Fills the battle HUD's HP panels from the live attributes of the characters they show. The own
 * panel and the target panel poll HP in Step and compare it with the HP kept from the Step before
 * to feed the loss strip, while an ally's entry changes only when ShowPlayer is called. Hits reach
 * the target panel through SetTargetPlayerDamage, which only notes the target; the next Step makes
 * the switch and draws. The bars go through BattleHUDSetBar and rely on the full width that Start
 * reads from the sprite.
 */
#include "battle/UIPlayerHPPanels.h"

#include <algorithm>
#include <cmath>

#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "actor/tables/RoleInfoMgr.h"
#include "battle/UIHPDecRectList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIUtils.h"

namespace {

// The casts drop the fraction, so 99.9 of 250 reads "99/250".
std::string HPPanelText(float cur, float max) {
  return std::to_string(int64_t(cur)) + "/" + std::to_string(int64_t(max));
}
// A set mRoleBaseInfo wins over the owner's own mRoleInfo; without a character or an owner the
// class is 0.
int32_t HPPanelClass(const PlayerMain* pl) {
  const Player* o = pl ? pl->mOwner : nullptr;
  if (!o) return 0;
  return o->mRoleBaseInfo ? o->mRoleBaseInfo->cls() : o->mRoleInfo.cls();
}
std::string HPPanelName(const PlayerMain* pl) { return pl && pl->mOwner ? pl->mOwner->mRoleInfo.name() : std::string(); }
// Level, face and name, as the own and the ally panels show them.
void HPPanelRole(const PlayerMain* pl, widgets::Label* lvl, widgets::Sprite* face, widgets::Label* name) {
  // pl is read without a check here, so both callers rule out null first.
  FormKit::SetText(lvl, std::to_string(pl->GetLevel()));
  if (face) face->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(HPPanelClass(pl)));
  FormKit::SetText(name, HPPanelName(pl));
}

}  // namespace

void BattleHUDSetBar(widgets::Sprite* bar, float frac, float fullWidth) {
  if (!bar) return;
  // The finite test has to come before the clamp, which would let a NaN through to the fill amount
  // or to lround. Infinities count as an empty bar too.
  frac = std::isfinite(frac) ? std::clamp(frac, 0.0f, 1.0f) : 0.0f;
  // Widths are rounded to whole units: 0.333 of a full width of 200 gives 67.
  if (bar->type() == widgets::SpriteType::Filled)
    bar->SetFillAmount(frac);
  else
    bar->SetWidth(int(std::lround(frac * fullWidth)));
}

// ---- UISelfPlayerHP ----

void UISelfPlayerHP::RegisterFields(engine::ComponentTypeBuilder<UISelfPlayerHP>& b) {
  b.Field("m_fsHP", &UISelfPlayerHP::m_fsHP)
      .Field("m_HPDec", &UISelfPlayerHP::m_HPDec)
      .Field("m_txtName", &UISelfPlayerHP::m_txtName)
      .Field("m_picFace", &UISelfPlayerHP::m_picFace)
      .Field("m_txtHP", &UISelfPlayerHP::m_txtHP)
      .Field("m_txtMP", &UISelfPlayerHP::m_txtMP)
      .Field("m_txtLevel", &UISelfPlayerHP::m_txtLevel)
      .Field("m_fsMP", &UISelfPlayerHP::m_fsMP)
      .Field("m_picMP1", &UISelfPlayerHP::m_picMP1)
      .Field("m_picMP2", &UISelfPlayerHP::m_picMP2)
      .Field("anmDanger", &UISelfPlayerHP::anmDanger)
      .Field("goDlg", &UISelfPlayerHP::goDlg)
      .Field("txtDlg", &UISelfPlayerHP::txtDlg);
}

void UISelfPlayerHP::Start() {
  // The sprite's width at this point counts as a full bar, so it must be read before a bar update
  // shrinks it. Without a sprite the default of 100 stays.
  if (widgets::Sprite* s = m_fsHP.Get()) fHPOriWidth = float(s->width());
  FormKit::Show(goDlg, false);
}

void UISelfPlayerHP::SetPlayer(PlayerMain* pl) {
  m_Player = pl;
  if (!pl || !pl->mPlayerAttr) return;
  // Taking over the current HP keeps the next Step from showing the difference to the previous
  // character as a loss.
  m_LastHP = pl->mPlayerAttr->GetHP();
  HPPanelRole(pl, m_txtLevel.Get(), m_picFace.Get(), m_txtName.Get());
  // A previous HP of 0 makes a living character's HP count as changed, so the text is written, and
  // as a gain, so no loss strip appears.
  _ShowHP(m_LastHP, 0);
}

void UISelfPlayerHP::_ShowHP(float cur, float prev) {
  PlayerMain* pl = m_Player.Get();
  const float max = pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetMaxHp() : 0.0f;
  BattleHUDSetBar(m_fsHP.Get(), HPFraction::Of(cur, max), fHPOriWidth);
  // The text is rebuilt only when HP moved, not on each frame.
  if (std::fabs(cur - prev) > 0.001f) FormKit::SetText(m_txtHP, HPPanelText(cur, max));
  // Only losses reach the strip: a drop from 80 to 60 of 100 pushes 0.6 and 0.8. The test of max
  // guards both divisions.
  if (prev - cur > 0.01f && max > 0)
    if (UIHPDecRectList* dec = m_HPDec.Get()) dec->PushHPDecRect(cur / max, prev / max);
}

void UISelfPlayerHP::_ShowMP(float mp) {
  // Each full 100 MP lights one mark and the bar shows the rest: 150 MP gives one mark and a bar
  // of 0.5. Only two marks exist, so k is capped at 2 for the bar; 250 MP gives both marks and
  // 0.5, and from 300 on the bar stays full.
  const int k = int(std::floor(mp / 100));
  FormKit::Show(m_picMP1.Get() ? m_picMP1->gameObject() : nullptr, k > 0);
  FormKit::Show(m_picMP2.Get() ? m_picMP2->gameObject() : nullptr, k > 1);
  if (widgets::Sprite* f = m_fsMP.Get()) f->SetFillAmount(std::clamp(mp / 100 - float(std::min(k, 2)), 0.0f, 1.0f));
}

void UISelfPlayerHP::ShowDlg(const std::string& txt) {
  FormKit::Show(goDlg, true);
  FormKit::SetText(txtDlg, txt);
  // Restarting the clock gives a new text its whole DLG_TIME even while an older one is still up.
  fDlgEllapse = 0;
}

void UISelfPlayerHP::Update() { Step(engine().time().deltaTime); }

void UISelfPlayerHP::Step(float dt) {
  PlayerMain* pl = m_Player.Get();
  if (pl && pl->mPlayerAttr) {
    const float hp = pl->mPlayerAttr->GetHP();
    // m_LastHP must still hold the HP of the previous Step here; it is overwritten only after the
    // strip has used it.
    _ShowHP(hp, m_LastHP);
    _ShowMP(pl->mPlayerAttr->GetMP());
    m_LastHP = hp;
    const float frac = HPFraction::Of(hp, pl->mPlayerAttr->GetMaxHp());
    // The warning shows below a fifth of the maximum but not at 0, so it goes out on death.
    FormKit::Show(anmDanger, frac > 0 && frac < 0.2f);
  }
  engine::GameObject* dlg = goDlg.Get();
  // The bubble's clock runs whether or not a player is set.
  if (dlg && dlg->activeSelf()) {
    fDlgEllapse += dt;
    if (fDlgEllapse > DLG_TIME) dlg->SetActive(false);
  }
}

// ---- UITargetPlayerHP ----

void UITargetPlayerHP::RegisterFields(engine::ComponentTypeBuilder<UITargetPlayerHP>& b) {
  b.Field("plAll", &UITargetPlayerHP::plAll)
      .Field("picBarBG", &UITargetPlayerHP::picBarBG)
      .Field("fsHP", &UITargetPlayerHP::fsHP)
      .Field("txtHP", &UITargetPlayerHP::txtHP)
      .Field("decHP", &UITargetPlayerHP::decHP)
      .Field("txtBarCount", &UITargetPlayerHP::txtBarCount)
      .Field("txtName", &UITargetPlayerHP::txtName)
      .Field("picRoleHead", &UITargetPlayerHP::picRoleHead)
      .Field("txtLevel", &UITargetPlayerHP::txtLevel)
      .Field("picCross", &UITargetPlayerHP::picCross)
      .Field("fHPOriWidth", &UITargetPlayerHP::fHPOriWidth)
      .Field("m_arSpriteBar", &UITargetPlayerHP::m_arSpriteBar)
      .Field("bShowOnlyBoss", &UITargetPlayerHP::bShowOnlyBoss);
}

void UITargetPlayerHP::Start() {
  if (widgets::Sprite* s = fsHP.Get()) fHPOriWidth = float(s->width());
}

void UITargetPlayerHP::SetTargetPlayerDamage(PlayerMain* TargetP, float fHPCur, float fHPDec) {
  if (!TargetP) return;
  // Several hits in one frame keep the HP before the first of them.
  if (mReportedSinceFrame && m_PlayerLastHit.Get() == TargetP) return;
  // With bShowOnlyBoss set, a hit on a player or an ordinary NPC leaves the panel on its present
  // target.
  if (bShowOnlyBoss) {
    auto* npc = dynamic_cast<NPCMain*>(TargetP);
    if (!npc || !npc->IsBoss()) return;
  }
  m_PlayerLastHit = TargetP;
  // fHPCur is the HP after the hit, so 70 left after a loss of 30 gives 100 as the strip's start.
  m_PlayerHPBeforeLastHit = fHPCur + fHPDec;
  mReportedSinceFrame = true;
}

void UITargetPlayerHP::Update() { Step(engine().time().deltaTime); }

void UITargetPlayerHP::Step(float dt) {
  bool bSwitch = false;
  if (mReportedSinceFrame) {
    PlayerMain* hit = m_PlayerLastHit.Get();
    // Only a change of target counts as a switch; further hits on the shown one are picked up by
    // the HP polling below.
    if (hit && hit != m_Player.Get()) {
      m_Player = hit;
      bSwitch = true;
    }
    // Cleared even without a switch, so that the first hit after this Step is recorded afresh.
    mReportedSinceFrame = false;
  }
  PlayerMain* pl = m_Player.Get();
  if (!pl || !pl->mPlayerAttr) {
    FormKit::Show(plAll, false);
    return;
  }
  auto* npc = dynamic_cast<NPCMain*>(pl);
  // Only NPCs have a face of their own in the role configuration; for others owner stays null and
  // the face comes from the class picture.
  const NPC* owner = npc ? dynamic_cast<const NPC*>(pl->mOwner) : nullptr;
  if (bSwitch) {
    ++nTargetsShown;
    FormKit::Show(plAll, true);
    FormKit::SetText(txtName, HPPanelName(pl));
    const std::string face = owner ? owner->mNpcRoleConf.face()
                                   : "Head/" + RoleInfoMgr::Instance().GetRoleFacePic(HPPanelClass(pl));
    if (widgets::Sprite* head = picRoleHead.Get()) UIUtils::SetAtlasAndSprite(head, face);
  }
  FormKit::SetText(txtLevel, "Lv." + std::to_string(pl->GetLevel()));
  const float hp = pl->mPlayerAttr->GetHP();
  const float hpmax = pl->mPlayerAttr->GetMaxHp();
  float perBar = hpmax;
  if (npc) {
    // 0 marks the bar size as not yet worked out. The cap at hpmax keeps an NPC weaker than the
    // table row from getting a bar it could never fill.
    if (mHpPerBar_Multi == 0) {
      auto row = NPCRoleConf::Instance().GetAttrNoRef(2, float(pl->GetLevel()));
      mHpPerBar_Multi = row ? std::min(float(row->hp()), hpmax) : hpmax;
    }
    perBar = mHpPerBar_Multi;
  }
  // No HP per bar (a maximum of 0, an attribute row of 0 HP): nothing to divide by.
  const float h = perBar > 0 ? hp / perBar : 0.0f;
  int bar = 0;
  float frac = h;
  if (npc) {
    // bar counts the full bars beneath the top one and frac is what the top one holds. With 2500
    // HP at 1000 per bar, h is 2.5, bar 2 and frac 0.5, and the count reads "x3". A player has a
    // single bar and keeps bar at 0.
    bar = engine::Mathf::ToIntSaturated(std::floor(h));
    frac = h - float(bar);
  }
  auto barSprite = [&](int i) -> const std::string& {
    // The lambda returns a reference, so the empty name needs static storage. The modulo reuses
    // the sprites from the start once there are more bars than names.
    static const std::string none;
    return m_arSpriteBar.empty() ? none : m_arSpriteBar[size_t(i) % m_arSpriteBar.size()];
  };
  if (widgets::Sprite* s = fsHP.Get()) {
    BattleHUDSetBar(s, frac, fHPOriWidth);
    s->SetSpriteName(barSprite(bar));
  }
  // The background takes the sprite of the next bar down, so that bar appears as the top one
  // drains; under the last bar lies the fixed background.
  if (widgets::Sprite* bg = picBarBG.Get()) bg->SetSpriteName(bar == 0 ? "BarBossBG" : barSprite(bar - 1));
  FormKit::SetText(txtBarCount, bar < 1 ? std::string() : "x" + std::to_string(int64_t{bar} + 1));
  FormKit::SetText(txtHP, HPPanelText(hp, hpmax));
  if (UIHPDecRectList* dec = decHP.Get(); dec && perBar > 0) {
    if (bSwitch) {
      dec->Clear();
      // After a switch m_LastHP still belongs to the old target, so the strip starts from the HP
      // noted with the hit. Both values are in bars and may exceed 1.
      dec->PushHPDecRect(h, m_PlayerHPBeforeLastHit / perBar);
    } else {
      dec->PushHPDecRect(h, m_LastHP / perBar);
    }
  }
  m_LastHP = hp;
  if (widgets::Sprite* cross = picCross.Get()) {
    FormKit::Show(cross->gameObject(), hp <= 0);
    if (hp > 0) {
      m_DeadTime = 0;
    } else {
      m_DeadTime += dt;
      // A dead target stays for just over a second with its cross. Dropping m_Player makes the
      // next Step hide the panel, and lets a later hit on the same character count as a switch
      // again.
      if (m_DeadTime > 1) {
        m_Player = nullptr;
        m_PlayerLastHit = nullptr;
        mReportedSinceFrame = false;
      }
    }
  }
}

// ---- UIPlayerHP ----

void UIPlayerHP::RegisterFields(engine::ComponentTypeBuilder<UIPlayerHP>& b) {
  b.Field("m_fsHP", &UIPlayerHP::m_fsHP)
      .Field("m_fsMP", &UIPlayerHP::m_fsMP)
      .Field("m_HPDec", &UIPlayerHP::m_HPDec)
      .Field("m_txtName", &UIPlayerHP::m_txtName)
      .Field("m_picFace", &UIPlayerHP::m_picFace)
      .Field("m_txtHP", &UIPlayerHP::m_txtHP)
      .Field("m_txtMP", &UIPlayerHP::m_txtMP)
      .Field("m_txtLevel", &UIPlayerHP::m_txtLevel)
      .Field("goSync", &UIPlayerHP::goSync)
      .Field("goDlg", &UIPlayerHP::goDlg)
      .Field("txtDlg", &UIPlayerHP::txtDlg);
}

void UIPlayerHP::Start() {
  if (widgets::Sprite* s = m_fsHP.Get()) fHPOriWidth = float(s->width());
  FormKit::Show(goDlg, false);
}

// Draws the entry once from the current values; the class has no Update, so the caller repeats the
// call to keep it fresh. A null player or one without attributes hides the whole entry.
void UIPlayerHP::ShowPlayer(PlayerMain* pl) {
  mPlayer = pl;
  if (!pl || !pl->mPlayerAttr) {
    FormKit::Show(gameObject(), false);
    return;
  }
  FormKit::Show(gameObject(), true);
  HPPanelRole(pl, m_txtLevel.Get(), m_picFace.Get(), m_txtName.Get());
  const float hp = pl->mPlayerAttr->GetHP(), max = pl->mPlayerAttr->GetMaxHp();
  BattleHUDSetBar(m_fsHP.Get(), HPFraction::Of(hp, max), fHPOriWidth);
  FormKit::SetText(m_txtHP, HPPanelText(hp, max));
  engine::GameObject* mark = goSync.Get();
  const PlayerBattleSyncStatus* s = pl->mSync.get();
  using RS = PlayerBattleSyncStatus::eReadyStatus;
  if (s && s->mSyncMode == SyncDef::SYNCM_ACTIVE) {
    // In active sync mode the mark shows until the player is in play. Any other status leaves it
    // as it was.
    if (s->mStatus == RS::none || s->mStatus == RS::ready)
      FormKit::Show(mark, true);
    else if (s->mStatus == RS::play)
      FormKit::Show(mark, false);
  } else {
    FormKit::Show(mark, false);
  }
}

// Unlike the own panel's bubble this one has no clock and stays until HideDialog.
void UIPlayerHP::ShowDialog(const std::string& msg) {
  FormKit::Show(goDlg, true);
  FormKit::SetText(txtDlg, msg);
}

void UIPlayerHP::HideDialog() { FormKit::Show(goDlg, false); }
