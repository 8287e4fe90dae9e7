/*
 * Works two forms in turn through the hub, with Play as the thread and the other methods as its
 * single actions. The title half opens the form, logs it, picks a tab and asks for a held title,
 * then waits for OnCounterUpdate to raise bAnswered. The role half opens the own view, then reuses
 * it for another player in the town. mTitle and mView keep the forms between frames and may turn
 * null, so each action fetches them anew. _Close ends both halves and the early exits after a form
 * failed to open.
 */
#include "AutoRoleView.h"

#include "AutoForms.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/role/UIRoleView.h"
#include "features/role/UIRoleViewAttr.h"
#include "features/title/TitleUtils.h"
#include "features/title/UITitle.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
void RoleLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoRoleView: " + text); }
// A missing label gives a bare dash, an empty one a pair of quotes, so the log tells them apart.
std::string Quoted(const engine::Handle<widgets::Label>& l) { return l ? "\"" + l->text() + "\"" : "-"; }
// An index of 0 or less is not looked up. A known title 12 reads as its name with (12) after it,
// an unknown one as plain 12.
std::string TitleName(int32_t idx) {
  ItemProMgr::Row row = idx > 0 ? ItemProMgr::Instance().Find(idx) : nullptr;
  return row ? row->name() + " (" + std::to_string(idx) + ")" : std::to_string(idx);
}
}  // namespace

void AutoRoleView::Start() { MainRoleNotifier::Instance().AddListener(this); }
void AutoRoleView::OnDestroy() { MainRoleNotifier::Instance().RemoveListener(this); }

// Title counters are heard only between _WearTitle's request and the end of Play's wait. The
// counter's number is taken as the index of the title now shown.
void AutoRoleView::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  if (!bAwaiting || cnt.type() != TitleUtils::kCounterTitle) return;
  nShown = cnt.num();
  bAnswered = true;
}

engine::Routine AutoRoleView::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoRoleView";
  const std::function<void(UILobby&)> openTitles = [](UILobby& hub) { hub.InvokeTitleView(); };
  co_await RoadOpenForm(*run, mTitle, "title form", "the hub opens the title form", openTitles);
  if (run->GaveUp()) co_return _Close();
  _TellTitles();
  // The tab fills its detail once it is chosen.
  const std::function<bool()> detailShown = [] {
    const UITitleDetail* detail = UITitleDetail::instance_.Get();
    return detail && detail->uilst && detail->gameObject()->activeInHierarchy();
  };
  // A detail that does not come is no reason to give up: _WearTitle checks for the list itself and
  // returns false without one.
  co_await RoadWait(*run, detailShown);
  // False means no request went out, so there is no answer to wait for and the timeout is not
  // spent.
  if (_WearTitle()) {
    const std::function<bool()> answered = [this] { return bAnswered; };
    co_await RoadWait(*run, answered);
    // Stops listening on both outcomes, so a late counter no longer changes nShown or bAnswered.
    bAwaiting = false;
    if (bAnswered) {
      UITitleDetail* detail = UITitleDetail::instance_.Get();
      RoleLog("answer: counter " + std::to_string(TitleUtils::kCounterTitle) + " := " + TitleName(nShown) +
              "; the form's tip reads " + (detail ? Quoted(detail->buttonStatus) : "-"));
    } else {
      RoleLog("no answer to the title request; going on");
    }
  }
  _Close();
  // The hub is fetched only now, as the town may have been left during the waits above.
  UILobby* hub = Lobby::UI();
  if (!hub) {
    run->GiveUp("left the town");
    co_return;
  }
  RoleLog("the hub opens the role view on its attribute half");
  hub->OnClickUIRoleHead();
  co_await RoadAwaitForm(*run, mView, "the role view did not open");
  if (run->GaveUp()) co_return _Close();
  _TellRoleView("its own");
  const std::string other = _OpenOther();
  // An empty name must not reach the wait below: searching for an empty string succeeds in any
  // text, so the test would hold at once.
  if (!other.empty()) {
    // The view shows the other role once it names it.
    const std::function<bool()> named = [this, other] {
      const UIRoleView* view = mView.Get();
      return view && view->eStatus() == UIForm::show && view->txtName &&
             view->txtName->text().find(other) != std::string::npos;
    };
    // The view is already up with the own role, so its status alone would prove nothing; the name
    // tells that the content has changed. After a timeout the log gives whatever the view holds
    // then.
    co_await RoadWait(*run, named);
    _TellRoleView("another role's");
  }
  _Close();
  RoleLog("done");
}

void AutoRoleView::_TellTitles() {
  UITitle* form = mTitle.Get();
  if (!form) return;
  std::string attrs;
  for (const auto& [name, v] : TitleUtils::attrTotal) attrs += " " + name + " " + std::to_string(v);
  RoleLog("the title form shows " + Quoted(form->txtName) + ", titles' combat (owned/all) " +
          Quoted(form->fightValueLabel) + ", totals" + attrs + ", shown title " +
          TitleName(TitleUtils::ShownTitleIdx()) + "; next combat title quest at " +
          std::to_string(TitleUtils::getNextQuestCombat()));
  engine::Transform* tabs = form->tggTabs ? form->tggTabs->transform() : nullptr;
  engine::Transform* tabA = tabs ? tabs->Find(UITitle::titleA) : nullptr;
  // As a click does: the group takes the tab, then the form turns to it.
  auto* tg = tabA ? tabA->gameObject()->GetComponent<widgets::Toggle>() : nullptr;
  // Without the tab the form stays as it opened, and Play goes on to its wait for the detail.
  if (!tg) return;
  form->tggTabs->SetSelection(tg, true);
  form->OnSelTab(tg);
}

// Logs the rows of the open tab and requests the first title that is held but not yet shown. With
// rows missing, shown, held, held, the third is chosen. Returns true only when ReqTitle was
// called, which is what Play's wait relies on.
bool AutoRoleView::_WearTitle() {
  UITitleDetail* detail = UITitleDetail::instance_.Get();
  UIList* list = detail ? detail->uilst.Get() : nullptr;
  if (!list) return false;
  RoleLog("tab " + std::string(UITitle::titleA) + ": kind combat " + Quoted(detail->myFightLabelOfSub) + ", held " +
          Quoted(detail->haveCountLabel));
  UITitleDetailItem* pick = nullptr;
  for (int i = 0; i < list->ActiveCount(); ++i) {
    auto* row = dynamic_cast<UITitleDetailItem*>(list->At(i));
    // Rows of another type or without an item are passed over, as everything below reads the item.
    if (!row || !row->_item) continue;
    const bool owned = TitleUtils::findMyTitle(row->_item->idx()) != nullptr;
    const bool shown = owned && TitleUtils::ShownTitleIdx() == row->_item->idx();
    RoleLog("  " + row->_item->name() + ": " + (shown ? "shown" : owned ? "held" : "missing") +
            (row->titleStatus && row->titleStatus->gameObject()->activeSelf() ? ", mark " + row->titleStatus->spriteName() : ""));
    // The loop runs on after the pick so that the remaining rows are logged too.
    if (owned && !shown && !pick) pick = row;
  }
  if (!pick) {
    RoleLog("no held title left to show");
    return false;
  }
  // ReqTitle takes no argument, so the row has to be made the detail's choice before it is called.
  detail->OnActivate(pick->gameObject()->GetComponent<widgets::Toggle>());
  nAsked = pick->_item->idx();
  RoleLog("request Msg.OperItems.Req 200312: show " + TitleName(nAsked) + " (button " + Quoted(detail->buttonStatus) +
          ")");
  // Both flags are set before the request, so an answer arriving during the call counts and an
  // earlier one does not.
  bAwaiting = true;
  bAnswered = false;
  detail->ReqTitle();
  return true;
}

// May be called at any point of Play: a form that was not opened, is gone or is not showing is
// skipped, and without a hub neither is touched.
void AutoRoleView::_Close() {
  UILobby* hub = Lobby::UI();
  if (UITitle* t = mTitle.Get(); t && hub && t->eStatus() == UIForm::show) t->OnClose();
  if (UIRoleView* v = mView.Get(); v && hub && v->eStatus() == UIForm::show) v->OnClose();
}

void AutoRoleView::_TellRoleView(const char* whose) {
  UIRoleView* view = mView.Get();
  UIRoleViewAttr* p = view ? view->mUIRoleAttr.Get() : nullptr;
  // The attribute panel is a handle of its own, so it is tested apart from the view.
  if (!view || !p) return;
  RoleLog(std::string("the role view shows ") + whose + " role " + Quoted(view->txtName) + ", experience " +
          Quoted(view->txtExp) + ", " + Quoted(p->txtShortID) + ", play time " + Quoted(p->txtTotalTime) + ", combat " +
          Quoted(p->fightVal) + ", damage add " + Quoted(p->txtDamAddr) + ", guild " + Quoted(p->groupName) +
          ", title " + (p->titleIcon && p->titleIcon->gameObject()->activeSelf() ? "shown" : "none") +
          ", skill share " + Quoted(p->skilText) + ", jewelry share " + Quoted(p->jewelryText) + ", pets " +
          std::to_string(p->petList ? p->petList->ActiveCount() : 0));
}

// Picks the last player in the list that has a class and is no NPC, since the loop does not stop
// at a match. It returns the name and not the pointer, because the player may leave the town while
// Play waits.
std::string AutoRoleView::_OpenOther() {
  std::vector<Player*> others = PlayerManager::Cur() ? PlayerManager::Cur()->GetAllPlayerExceptMainRole() : std::vector<Player*>{};
  Player* other = nullptr;
  for (Player* p : others)
    if (p && p->mRoleInfo.cls() != 0 && !p->IsNPC()) other = p;
  UILobby* hub = Lobby::UI();
  if (!other || !hub) {
    RoleLog("no other role stands in the town");
    return {};
  }
  const std::string name = other->mRoleInfo.name();
  RoleLog("the hub opens the role view of " + name);
  hub->InvokeUIRoleInfo_Player(other);
  return name;
}
