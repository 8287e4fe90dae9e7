/*
 * Steps through the guild's forms and the monument goals, one stage at a time, from a per-frame
 * Update. Some stages wait for time to pass or a form to show, others for an answer that a
 * listener callback records in nRankAnswers, bMatchAnswered or bMailUpdated, which Update then
 * reads. The ranking and mail listeners are added when the wait stage ends, the match listener in
 * _Match. The monument rows are built by this component itself and live until _End, which both the
 * normal end and _GiveUp reach.
 */
#include "AutoGuildWar.h"

#include "AutoForms.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "core/LogMgr.h"
#include "features/social/GuildManager.h"
#include "features/social/MonumentPro.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "features/social/UIGuildInfo.h"
#include "features/social/UIGuildWarMatch.h"
#include "features/social/UIMonumentItem.h"
#include "features/standings/UIGuildWar.h"
#include "features/standings/UIGuildWarDetail.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyFuncNotif.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"

namespace {
void GuildWarLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoGuildWar: " + text); }

// Null both without a client and without a guild manager, so callers have one pointer to test.
GuildManager* Guilds() { return Client::Cur() ? Client::Cur()->mGuildManager.get() : nullptr; }

std::string YesNo(bool b) { return b ? "yes" : "no"; }
}  // namespace

// Covers a component destroyed midway, before _End has taken the listeners off. It runs whichever
// stage was reached, so some of them may never have been added.
void AutoGuildWar::OnDestroy() {
  RulingBattleMatchMgr::Instance().RemoveListener(this);
  RankListMgr::Instance().RemoveListener(this);
  if (MailManager* m = MailManager::Cur()) m->RemoveListener(this);
}

// Restarting the clock with the stage makes the pauses and limits in Update count from the stage's
// entry.
void AutoGuildWar::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoGuildWar::_GiveUp(const std::string& what) {
  GuildWarLog("giving up: " + what);
  _End();
}

// Destroys the game objects made in _Monuments; a handle may have gone empty by then, hence the
// test on each. The listeners come off here too, so later answers no longer reach a finished step.
void AutoGuildWar::_End() {
  for (auto& h : lstRows)
    if (UIMonumentItem* r = h.Get()) engine().Destroy(r->gameObject());
  lstRows.clear();
  RulingBattleMatchMgr::Instance().RemoveListener(this);
  RankListMgr::Instance().RemoveListener(this);
  if (MailManager* m = MailManager::Cur()) m->RemoveListener(this);
  GuildWarLog("done");
  _Next(Stage::done);
}

void AutoGuildWar::OnRankUpdate(int32_t type) {
  // Both ends belong to the range: 16409 counts, 16410 does not.
  if (type >= 16400 && type <= 16409) ++nRankAnswers;
}

void AutoGuildWar::OnMatchUpdate() {
  // Only the first update within the match stage counts; the flag stops later ones from logging
  // again.
  if (mStage != Stage::match || bMatchAnswered) return;
  bMatchAnswered = true;
  GuildWarLog("the match request was answered; waiting in the queue");
}

void AutoGuildWar::OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) {
  // The end value is exclusive. Mails of other types leave bMailUpdated alone, so they cannot end
  // the claim stage.
  if (mail.type() >= MonumentPro::MAIL_MONUMENT && mail.type() < MonumentPro::MAIL_MONUMENT_END) {
    GuildWarLog("the reward mail " + std::to_string(mail.id()) + " went from status " + std::to_string(nOldStatus) +
                " to " + std::to_string(mail.status()));
    bMailUpdated = true;
  }
}

void AutoGuildWar::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      // The town entry asks for the own guild; the dots and the card read its answer.
      if (GuildManager* g = Guilds(); g && !g->CurGuild() && mTime <= kStepSeconds) return;
      RankListMgr::Instance().AddListener(this);
      if (MailManager* m = MailManager::Cur()) m->AddListener(this);
      _ReadDots();
      _Next(Stage::card);
      break;
    }
    case Stage::card:
      if (mTime < 0.3f) return;
      // _ReadDots opened this card one stage earlier. If it did not open, there is nothing to hide
      // and the map is opened all the same.
      if (UIForm* card = hub ? hub->mGuildInfo.Get() : nullptr) hub->HideForm(card);
      GuildWarLog("the hub opens the fort map");
      hub->InvokeGuildWar();
      _Next(Stage::map);
      break;
    case Stage::map:
      if (hub && ShownForm<UIGuildWar>(hub->mUIGuildWar)) {
        if (mTime < 0.5f) return;
        return _ReadMap();
      }
      // Tested only while the map is not shown; once it is, the half second above decides.
      if (mTime > kStepSeconds) _GiveUp("the fort map did not show");
      break;
    case Stage::detail:
      // The detail polls its fort's ranking while shown.
      if (mTime < 1.2f) return;
      GuildWarLog("fort rankings answered while the detail was shown: " + std::to_string(nRankAnswers));
      // Detail and map are closed separately, each only if still up, before _Match opens the next
      // panel.
      if (UIGuildWarDetail* d = mDetail.Get(); d && d->gameObject()->activeSelf()) d->gameObject()->SetActive(false);
      if (UIGuildWar* map = hub ? ShownForm<UIGuildWar>(hub->mUIGuildWar) : nullptr) map->OnClose();
      _Match();
      break;
    case Stage::match: {
      auto* panel = hub && hub->mUIGuildWarMatch ? hub->mUIGuildWarMatch->gameObject()->GetComponent<UIGuildWarMatch>()
                                                 : nullptr;
      // Running out of time is not a failure here: the stage logs it and goes on, so the monuments
      // are still read.
      if (!bMatchAnswered && mTime <= kStepSeconds) return;
      // An answer after 0.2 s still leaves the panel up until 1.5 s, and its waiting time is
      // logged after that.
      if (mTime < 1.5f) return;
      if (!bMatchAnswered) GuildWarLog("no answer to the match request");
      if (panel && panel->gameObject()->activeSelf()) {
        GuildWarLog("waited " + LabelText(panel->txtTime) + " s; closing the matching panel");
        panel->OnClose();
      }
      // Follows on the line number _Match wrote, and runs even when the panel has already gone.
      if (GuildManager* g = Guilds()) g->ResetGuildWarLineId();
      _Monuments();
      break;
    }
    case Stage::monument:
      // A row with a winner shows the winner's name once the answer to its card request is in.
      if (mTime < 0.5f || (!_WinnersNamed() && mTime <= kStepSeconds)) return;
      for (auto& h : lstRows)
        if (UIMonumentItem* r = h.Get())
          GuildWarLog("monument \"" + r->m_Conf->brief() + "\": state " + std::to_string(r->nState) + ", first " +
                      (r->m_txtName && !r->m_txtName->text().empty() ? r->m_txtName->text() : std::string("unknown")));
      // A second pass, so that all rows are logged before a claim can change a state. The return
      // after the first claim keeps it to a single one.
      for (auto& h : lstRows)
        if (UIMonumentItem* r = h.Get(); r && r->nState == UIMonumentItem::kToTake) {
          GuildWarLog("claiming the reward of \"" + r->m_Conf->brief() + "\"");
          // Cleared before the claim: an earlier mail update is not taken for the answer, and one
          // that arrives during the call is kept.
          bMailUpdated = false;
          r->OnGetMailReward();
          _Next(Stage::claim);
          return;
        }
      GuildWarLog("no monument reward to claim");
      _End();
      break;
    case Stage::claim:
      if (bMailUpdated) {
        // The rows were kept through the claim so that their new states can be read here; _End
        // destroys them next.
        for (auto& h : lstRows)
          if (UIMonumentItem* r = h.Get()) GuildWarLog("monument \"" + r->m_Conf->brief() + "\" now in state " + std::to_string(r->nState));
        // The hook may be unset, so it is tested before the call; unset reads as "off".
        GuildWarLog(std::string("the hub's rank mark is ") + (UILobbyFuncNotif::fnMonumentHasReward && UILobbyFuncNotif::fnMonumentHasReward() ? "on" : "off"));
        _End();
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("no answer to the claim");
      break;
    case Stage::done:
      break;
  }
}

// Tells whether the wait for names can end. Rows without a winner and rows already destroyed do
// not hold it up, while a winner's row with no label or an empty one does. Of three rows, one with
// winner id 0, one named and one with an empty label, the last makes the result false.
bool AutoGuildWar::_WinnersNamed() const {
  for (const auto& h : lstRows) {
    const UIMonumentItem* r = h.Get();
    if (r && r->WinnerId() != 0 && (!r->m_txtName || r->m_txtName->text().empty())) return false;
  }
  return true;
}

void AutoGuildWar::_ReadDots() {
  GuildManager* g = Guilds();
  const Def::Guild* guild = g ? g->CurGuild() : nullptr;
  if (!guild) {
    GuildWarLog("the role has no guild; the guild dots are off");
  } else {
    GuildWarLog("guild " + guild->name() + " dots: hub " + YesNo(g->CheckGuildNotif()) + ", applications " +
                YesNo(g->CheckGuildApplcate()) + ", prayers " + YesNo(g->CheckGuildPray()) + ", guild PVE " +
                YesNo(g->CheckGuildPVE()) + ", exploration " + YesNo(g->CheckGuildExplore()) + ", fort rewards " +
                YesNo(g->CheckGuildReward()));
  }
  // Used without a test, because the wait stage calls this method only after it has found the hub.
  UILobby* hub = Lobby::UI();
  auto* card = dynamic_cast<UIGuildInfo*>(hub->InvokeGuildInfo());
  if (!card) {
    GuildWarLog("the guild card did not open");
    return;
  }
  card->ShowGuildInfoByGuild(guild);
  GuildWarLog("the guild card: " + LabelText(card->txtName) + ", " + LabelText(card->txtLv) + ", " +
              LabelText(card->txtExp) + ", " + LabelText(card->txtMemberNum) + ", " + LabelText(card->txtMaster));
}

// Needs the map on show: the map stage calls it in the same frame in which it found the hub and
// the form.
void AutoGuildWar::_ReadMap() {
  UILobby* hub = Lobby::UI();
  UIGuildWar* map = ShownForm<UIGuildWar>(hub->mUIGuildWar);
  const auto buttons = map->ShownButtons();
  GuildWarLog("the fort map shows " + std::to_string(buttons.size()) + " forts; " + LabelText(map->txtBattleTitle));
  // The scale is cut to four characters of std::to_string's six decimals, so 0.85 becomes
  // "0.850000" and is logged as "0.85". A button without a scene base is logged as fort 0.
  for (UIGuildWarBtn* b : buttons)
    GuildWarLog("fort " + std::to_string(b->mSceneBase ? b->mSceneBase->sn() : 0) + " " + LabelText(b->txtName) +
                ": scale " + std::to_string(b->transform()->localScale().x).substr(0, 4) + ", look " +
                std::to_string(b->nLook) + ", held by " +
                (LabelText(b->txtGuildName).empty() ? std::string("nobody") : LabelText(b->txtGuildName)));
  // Without a fort there is no detail to show, so that stage is skipped.
  if (buttons.empty()) {
    map->OnClose();
    _Match();
    return;
  }
  UIGuildWarBtn* first = buttons.front();
  first->OnFortInfo();
  // Read after OnFortInfo, the call that brings up the detail, and kept as a handle because a
  // later frame closes it.
  mDetail = first->mGuildWarDetail.Get();
  // Starts the count anew, so rankings answered while the map alone was open are left out of the
  // detail's figure.
  nRankAnswers = 0;
  if (UIGuildWarDetail* d = mDetail.Get())
    GuildWarLog("the detail of " + LabelText(d->txtName) + ": " + LabelText(d->txtDesc));
  _Next(Stage::detail);
}

void AutoGuildWar::_Match() {
  UILobby* hub = Lobby::UI();
  GuildManager* g = Guilds();
  // The war line is the fort entered from the guild hall; the dev town has no hall, so the
  // main fort's line stands for it.
  if (g) g->nGuildWarLine = 1;
  // Cleared before the listener is added, since OnMatchUpdate ignores an answer while the flag is
  // set.
  bMatchAnswered = false;
  RulingBattleMatchMgr::Instance().AddListener(this);
  GuildWarLog("the matching panel opens for the main fort");
  hub->InvokeGuildWarMatchView();
  _Next(Stage::match);
}

// Builds one bare row per goal, with just a name label, so that UIMonumentItem works out state and
// winner without a form being opened. The rows are read in the monument stage, once their names
// had time to come.
void AutoGuildWar::_Monuments() {
  const auto& rows = MonumentPro::Instance().GetLstReward();
  GuildWarLog("the monuments list " + std::to_string(rows.size()) + " goals; the hub's rank mark is " +
              (UILobbyFuncNotif::fnMonumentHasReward && UILobbyFuncNotif::fnMonumentHasReward() ? "on" : "off"));
  for (const auto& row : rows) {
    engine::GameObject* go = engine().CreateGameObject("AutoMonumentRow");
    engine::GameObject* name = engine().CreateGameObject("Name");
    name->transform()->SetParent(go->transform());
    auto* item = go->AddComponent<UIMonumentItem>();
    // The label is attached before ShowItemConf, so the row already has it when it is given its
    // goal.
    item->m_txtName = name->AddComponent<widgets::Label>();
    item->ShowItemConf(row);
    lstRows.emplace_back(item);
  }
  // With no goals there is nothing to wait for or claim, so the step ends here.
  if (lstRows.empty()) return _End();
  _Next(Stage::monument);
}
