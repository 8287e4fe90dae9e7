/*
 * A state machine driven by Update: it visits the card atlas, then a stage fight, then the hero
 * hall, and mTime limits how long most stages wait. Requests to the server are confirmed by their
 * effect: a number is stored before the click and compared on later frames, with nBits for group
 * activation and nCard with nHeld for recycling. The detail form stays open from the group list to
 * the start of the fight. A fight that does not start leads on to the hall, while a missing form
 * usually ends the step through _GiveUp.
 */
#include "AutoAtlas.h"

#include <vector>

#include "AutoForms.h"
#include "AutoTownReturn.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "features/stages/UIDungeon.h"
#include "features/stages/UIDungeonAtlasDetail.h"
#include "features/standings/UIHeroHall.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace {
void AtlasLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoAtlas: " + text); }

// Reads as 0 while there is no bag, so callers can compare counts without a check of their own.
int32_t BagNum(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}

// Looks the form up afresh on each call and gives null when there is no hub or the form is not
// shown. The stages call it every frame instead of keeping a pointer that a closed form could
// leave stale.
UIDungeonAtlasDetail* Detail() {
  UILobby* hub = Lobby::UI();
  return hub ? ShownForm<UIDungeonAtlasDetail>(hub->mUIDungeonItemDetail) : nullptr;
}
}  // namespace

// Restarts the clock with each stage, as the limits in Update are measured from here.
void AutoAtlas::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

// Closes the detail form and then the list, whichever of them are shown, so that the hub is not
// left covered by them.
void AutoAtlas::_GiveUp(const std::string& what) {
  AtlasLog("giving up: " + what);
  if (UILobby* hub = Lobby::UI()) {
    if (UIForm* f = Detail()) hub->HideForm(f);
    if (UIForm* f = ShownForm<UIDungeon>(hub->mUIDungeon)) hub->HideForm(f);
  }
  _Next(Stage::done);
}

void AutoAtlas::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole() ||
          hub->GetActiveNonModalForm()) {
        // The one-second delay below starts over whenever the town is not ready or a form is up.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      AtlasLog("the hub opens the card atlas list");
      hub->InvokeUIDungeon(nullptr);
      _Next(Stage::list);
      break;
    }
    case Stage::list: {
      UIDungeon* list = hub ? ShownForm<UIDungeon>(hub->mUIDungeon) : nullptr;
      if (!list) {
        if (mTime > kStepSeconds) _GiveUp("the atlas list did not show");
        return;
      }
      if (mTime < 0.5f) return;
      UIDungeonAtlasItem* open = nullptr;
      // Every atlas with an item is logged, but the first unlocked one is kept for opening.
      for (UIDungeonAtlasItem* e : list->ShownItems()) {
        if (!e->CurItem) continue;
        AtlasLog("atlas " + e->CurItem->name() + (e->BUnLocked ? " unlocked, " : " locked, ") +
                 (e->lblNum ? e->lblNum->text() : std::string()) + " groups");
        if (!open && e->BUnLocked) open = e;
      }
      if (!open) return _GiveUp("no atlas is unlocked");
      AtlasLog("opening " + open->CurItem->name());
      open->OnClick();
      _Next(Stage::detail);
      break;
    }
    case Stage::detail: {
      UIDungeonAtlasDetail* d = Detail();
      if (!d) {
        if (mTime > kStepSeconds) _GiveUp("the atlas detail form did not show");
        return;
      }
      if (mTime < 0.6f) return;
      AtlasLog("stage " + std::string(d->mPveConf ? d->mPveConf->name() : "none") + ", tickets " +
               (d->mlblTicketNum ? d->mlblTicketNum->text() : std::string()));
      for (UIDungeonAtlasGroupItem* g : d->mUICombineList->ShownGroups()) {
        // A group qualifies when it is not active yet and the form says it can be activated now.
        const bool can = !g->mBAlreadyActived && g->mBCanActiveNow;
        AtlasLog("group " + std::to_string(g->nGroupIdx) + (g->mBAlreadyActived ? " active" : can ? " can be activated" : " lacks cards") +
                 ", " + (g->mlblAddAttr ? g->mlblAddAttr->text() : std::string()));
        // _Next below changes mStage, so this test lets one activation through; the loop still
        // runs on to log the remaining groups.
        if (can && mStage == Stage::detail) {
          // The count of active groups is taken before the click, for the activate stage to
          // compare: 2 before and 3 after shows that the server has answered.
          nBits = PlayerItemUtils::GetAtlasGroupActiveNum(g->nAtlasIdx);
          AtlasLog("activating group " + std::to_string(g->nGroupIdx));
          g->OnClickActiveBtn();
          _Next(Stage::activate);
        }
      }
      // Without a group to activate the stage is still detail here, and the step goes on to the
      // card list by the same path.
      if (mStage == Stage::detail) _Next(Stage::activate);
      break;
    }
    case Stage::activate: {
      UIDungeonAtlasDetail* d = Detail();
      if (!d) return _GiveUp("the atlas detail form closed");
      // Reads 0 if the form has no current atlas item. The stage ends as soon as the count differs
      // from nBits, or after 5 s without a change.
      const int32_t now = d->mCurAtlasBaseItem ? PlayerItemUtils::GetAtlasGroupActiveNum(d->mCurAtlasBaseItem->idx()) : 0;
      if (now == nBits && mTime < 5.0f) return;
      AtlasLog(now != nBits ? "the server activated the group: " + std::to_string(now) + " active" : "no group activated");
      AtlasLog("opening the card list");
      d->OnClickTuJianBtn();
      _Next(Stage::cards);
      break;
    }
    case Stage::cards: {
      UIDungeonAtlasDetail* d = Detail();
      if (!d) return _GiveUp("the atlas detail form closed");
      if (mTime < 0.3f) return;
      UIDungeonCardList* cards = d->mUICardList.Get();
      for (UIDungeonAtlasPackageGroup* b : cards->Blocks())
        for (UIItemButton* c : b->Cards())
          AtlasLog("card " + std::to_string(c->mItem ? c->mItem->src.idx() : 0) + ": " +
                   (c->txtNameNum2 ? c->txtNameNum2->text() : std::string()));
      // The batch button is expected to bring up the recycle panel at once; if the panel is
      // missing or inactive, there is no surplus to confirm.
      cards->OnBtnRecycleBatch();
      if (!cards->plRecycle || !cards->plRecycle->gameObject()->activeSelf()) {
        AtlasLog("nothing to recycle");
        _Next(Stage::fight);
        return;
      }
      AtlasLog("recycling " + std::to_string(cards->plRecycle->lstItemRecy.size()) + " kinds of surplus cards");
      // The first listed card stands for the whole batch. Its count is stored before the
      // confirmation, since a later reading might already show the result.
      nCard = cards->plRecycle->lstItemRecy.front()->src.idx();
      nHeld = BagNum(nCard);
      cards->plRecycle->OnBtnConfirm();
      _Next(Stage::recycle);
      break;
    }
    case Stage::recycle: {
      UIDungeonAtlasDetail* d = Detail();
      if (!d) return _GiveUp("the atlas detail form closed");
      // Any change in that card's count counts as the answer; if 6 were held and 4 remain, the
      // recycling is logged with 4. After 5 s the fight is started regardless.
      if (BagNum(nCard) == nHeld && mTime < 5.0f) return;
      AtlasLog(BagNum(nCard) != nHeld ? "recycled: card " + std::to_string(nCard) + " now " + std::to_string(BagNum(nCard))
                                      : "no answer to the recycling");
      d->OnClickTuJianCloseBtn();
      AtlasLog("starting the atlas fight");
      d->OnClickFightBtn();
      _Next(Stage::fight);
      break;
    }
    case Stage::fight:
      if (Battle::Cur()) {
        // The 2 s run from the start of this stage, not from the battle's appearance, so a battle
        // that took longer to load is left on the first frame it is seen.
        if (mTime < 2.0f) return;
        LeaveFightForTown(AtlasLog, "in the atlas stage");
        _Next(Stage::returning);
        return;
      }
      if (mTime > kStepSeconds) {
        AtlasLog("the atlas fight did not start");
        // The detail form is still up when no fight started, so it is hidden before the hall is
        // opened.
        if (UILobby* h = Lobby::UI())
          if (UIForm* f = Detail()) h->HideForm(f);
        _OpenHall();
      }
      break;
    case Stage::returning:
      if (BackInTown(AtlasLog)) {
        if (!hub || hub->GetActiveNonModalForm()) return;
        _OpenHall();
        return;
      }
      if (mTime > kStepSeconds) _GiveUp("no way back to the town");
      break;
    case Stage::hall: {
      UIHeroHall* hall = hub ? ShownForm<UIHeroHall>(hub->mUIHeroHall) : nullptr;
      if (!hall) {
        if (mTime > kStepSeconds) _GiveUp("the hero hall did not show");
        return;
      }
      UIHeroHallRole* first = hall->_GetCurHeroHallObject(0);
      // The hall can be shown before its entries are filled. The first entry is given up to 5 s,
      // after which an empty hall is logged with 0 heroes.
      if (!(first && first->gameObject()->activeSelf()) && mTime < 5.0f) return;
      int n = 0;
      for (int i = 0; i < 5; ++i)
        if (UIHeroHallRole* s = hall->_GetCurHeroHallObject(i); s && s->gameObject()->activeSelf()) {
          ++n;
          AtlasLog("hero " + std::to_string(i + 1) + ": " + (s->txtHighLanderName ? s->txtHighLanderName->text() : std::string()) +
                   ", HP " + (s->txtHp ? s->txtHp->text() : std::string()));
        }
      AtlasLog(std::to_string(n) + " heroes, " + std::to_string(hall->GetRemainTimes()) + " challenges left");
      if (first && first->gameObject()->activeSelf()) {
        AtlasLog("challenging the first hero");
        first->OnStartChallenge();
        // The challenge leads to a buff panel; the step logs the offered scene and goes back
        // without choosing, then closes the hall.
        if (UIHeroHallSelectBuff* buff = UIHeroHallSelectBuff::Instance(); buff && buff->gameObject()->activeSelf()) {
          AtlasLog("the buff panel offers scene " + std::to_string(buff->CurScene()) + "; going back");
          buff->OnBack();
        }
      }
      hub->HideForm(hall);
      AtlasLog("done");
      _Next(Stage::done);
      break;
    }
    case Stage::done:
      break;
  }
}

// Moves to the hall stage even when there is no hub; that stage then finds no form and gives up
// after kStepSeconds.
void AutoAtlas::_OpenHall() {
  AtlasLog("the hub opens the hero hall");
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIHeroHall();
  _Next(Stage::hall);
}
