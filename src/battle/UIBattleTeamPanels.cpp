/*
 * Refreshes two HUD panels from the player manager about five times a second. Each panel adds up
 * frame time and, at 0.2 seconds, fills its rows anew, so joins, departures and new damage show
 * without any event. In the allies panel ShowChat finds the speaker among the players the last
 * rebuild put into the entries, and shares one bubble timer per entry with OnUpdate, which hides
 * the bubble. The ranking sorts its players first, then hands each row the leader's damage as the
 * scale of its bar.
 */
#include "battle/UIBattleTeamPanels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/BattleStatistic.h"
#include "battle/UIPlayerHPPanels.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetRepositioner.h"

namespace {

bool TeamPanelShown(const UIPlayerHP* e) { return e && e->gameObject()->activeSelf(); }
bool TeamPanelBubbleShown(const UIPlayerHP* e) {
  const engine::GameObject* dlg = e ? e->goDlg.Get() : nullptr;
  return dlg && dlg->activeSelf();
}
std::string TeamPanelName(const Player* p) { return p ? p->mRoleInfo.name() : std::string(); }

}  // namespace

float BattleTeamDamageOf(const Player* pl) { return pl && pl->mStatistics ? pl->mStatistics->m_fDamage : 0.0f; }

// ---- UIBattleAllies ----

void UIBattleAllies::RegisterFields(engine::ComponentTypeBuilder<UIBattleAllies>& b) {
  b.Field("mAllyHP1", &UIBattleAllies::mAllyHP1).Field("mAllyHP2", &UIBattleAllies::mAllyHP2);
}

// Empties both entries and restarts the bubble timers; teammates come back with the next _Rebuild.
void UIBattleAllies::StartShow() {
  for (auto* e : {mAllyHP1.Get(), mAllyHP2.Get()})
    if (e) e->ShowPlayer(nullptr);
  fShowDlg1Ellaps = 0;
  fShowDlg2Ellaps = 0;
}

void UIBattleAllies::OnUpdate() {
  // While the panel is hidden, neither the rebuild interval nor the bubble timers advance.
  if (!gameObject()->activeInHierarchy()) return;
  const float dt = engine().time().deltaTime;
  fLastUpdateEllaps += dt;
  if (fLastUpdateEllaps >= 0.2f) {
    fLastUpdateEllaps = 0;
    _Rebuild();
  }
  // t is the entry's own timer, taken by reference; it runs only while the bubble is up.
  auto bubble = [&](UIPlayerHP* e, float& t) {
    if (!TeamPanelBubbleShown(e)) return;
    t += dt;
    if (t > DLG_TIME) e->HideDialog();
  };
  bubble(mAllyHP1.Get(), fShowDlg1Ellaps);
  bubble(mAllyHP2.Get(), fShowDlg2Ellaps);
}

void UIBattleAllies::_Rebuild() {
  UIPlayerHP* entries[2] = {mAllyHP1.Get(), mAllyHP2.Get()};
  // Cleared before the checks, so no entry keeps a teammate who has left, and both stay empty
  // without a main role.
  for (UIPlayerHP* e : entries)
    if (e) e->ShowPlayer(nullptr);
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (!players || !me) return;
  int found = 0;
  std::string names;
  for (int32_t i = 0; i < players->GetPlayerCount() && found < 2; ++i) {
    Player* p = players->GetPlayerByIndex(i);
    if (!p || p == me || !p->PlayerComponent() || p->nTeam != me->nTeam) continue;
    // A missing entry still uses up its place, and the teammate's name still goes into the log
    // line.
    if (UIPlayerHP* e = entries[found]) e->ShowPlayer(p->PlayerComponent());
    names += (found ? ", " : "") + TeamPanelName(p);
    ++found;
  }
  nMostShown = std::max(nMostShown, found);
  // This runs several times a second, so only a changed line-up is logged.
  if (names != mLastShown) {
    mLastShown = names;
    LogMgr::Log(LogMgr::LOG_UI, "hud: allies " + (names.empty() ? std::string("none") : names));
  }
}

void UIBattleAllies::ShowChat(int64_t id, const std::string& msg) {
  auto holds = [id](const UIPlayerHP* e) {
    const PlayerMain* pl = e ? e->mPlayer.Get() : nullptr;
    return TeamPanelShown(e) && pl && pl->mOwner && pl->mOwner->i64ID() == id;
  };
  UIPlayerHP* e = nullptr;
  float* timer = nullptr;
  if (holds(mAllyHP1.Get())) {
    e = mAllyHP1.Get();
    timer = &fShowDlg1Ellaps;
  } else if (holds(mAllyHP2.Get())) {
    e = mAllyHP2.Get();
    timer = &fShowDlg2Ellaps;
  }
  // Chat from anyone not in an entry is dropped here. Past this line timer is set too, and holds
  // has found mPlayer and mOwner non-null for the log.
  if (!e) return;
  // The timer restarts with each message, so one arriving 2 seconds into a bubble keeps it up for
  // another 3.
  e->ShowDialog(msg);
  *timer = 0;
  LogMgr::Log(LogMgr::LOG_UI, "hud: ally " + TeamPanelName(e->mPlayer->mOwner) + " says " + msg);
}

// ---- UIBattleTeamDamageInfo ----

void UIBattleTeamDamageInfo::RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamDamageInfo>& b) {
  b.Field("txtName", &UIBattleTeamDamageInfo::txtName)
      .Field("txtDamage", &UIBattleTeamDamageInfo::txtDamage)
      .Field("picDamage", &UIBattleTeamDamageInfo::picDamage);
}

void UIBattleTeamDamageInfo::ShowInfo(Player* pl, int32_t index, float fDamage) {
  if (!pl) return;
  const bool mine = pl == PlayerManager::CurMainRole();
  const engine::Color cl = mine ? engine::Color{114 / 255.0f, 160 / 255.0f, 222 / 255.0f, 1}
                                : engine::Color{215 / 255.0f, 235 / 255.0f, 247 / 255.0f, 1};
  const float dam = BattleTeamDamageOf(pl);
  if (widgets::Label* n = txtName.Get()) {
    n->SetColor(cl);
    n->SetText(TextFormat::Format("{0}.{1}：", index, TeamPanelName(pl)));
  }
  if (widgets::Label* d = txtDamage.Get()) {
    d->SetColor(cl);
    d->SetText(std::to_string(int64_t(std::nearbyint(dam))));
  }
  if (widgets::Sprite* bar = picDamage.Get()) {
    UIUtils::SetAtlasAndSprite(bar, mine ? "Ui/tiao5" : "Ui/tiao4");
    // The leader's own bar, and everyone's before any damage, is full.
    bar->SetFillAmount(dam == fDamage ? 1.0f : HPFraction::Of(dam, fDamage));
  }
}

// ---- UIBattleTeamDamage ----

void UIBattleTeamDamage::RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamDamage>& b) {
  b.Field("uilstPlayers", &UIBattleTeamDamage::uilstPlayers).Field("grPlayers", &UIBattleTeamDamage::grPlayers);
}

void UIBattleTeamDamage::OnUpdate() {
  fLastUpdateEllaps += engine().time().deltaTime;
  if (fLastUpdateEllaps < 0.2f) return;
  // Reset before the checks below, so a missing list or main role is retried after another
  // interval, not every frame.
  fLastUpdateEllaps = 0;
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  UIList* list = uilstPlayers.Get();
  if (!players || !me || !list) return;
  // The main role goes in first, so it has a row however many players there are and, the sort
  // being stable, precedes others with equal damage: with 80 against 120 and 80 it comes second.
  // The others are picked in manager order, before the sort.
  std::vector<Player*> ranked{me};
  for (int32_t i = 0; i < players->GetPlayerCount() && ranked.size() < 3; ++i)
    if (Player* p = players->GetPlayerByIndex(i); p && p != me) ranked.push_back(p);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Player* a, const Player* b) { return BattleTeamDamageOf(a) > BattleTeamDamageOf(b); });
  list->Duplicate(int(ranked.size()));
  if (UIWidgetRepositioner* g = grPlayers.Get()) g->Reposition();
  // ranked holds at least the main role, so front() is valid, and after the sort it has the
  // highest damage.
  const float lead = BattleTeamDamageOf(ranked.front());
  std::string line;
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (auto* row = dynamic_cast<UIBattleTeamDamageInfo*>(list->At(int(i)))) row->ShowInfo(ranked[i], int32_t(i + 1), lead);
    line += (i ? ", " : "") + std::to_string(i + 1) + "." + TeamPanelName(ranked[i]) + " " +
            std::to_string(int64_t(std::nearbyint(BattleTeamDamageOf(ranked[i]))));
  }
  // An early return above leaves the previous ranking text in place.
  sLastRanking = line;
}
