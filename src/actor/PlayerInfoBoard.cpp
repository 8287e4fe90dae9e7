/*
 * Puts a floating board over a character: name, title icon, HP bar, warning bar, status text and
 * speech bubble. The container clones a board from one of two hidden templates, ties it to a
 * character and fills it once. After that a caller drives it through three entry points, for
 * visibility, place and contents, while counter and event listeners, held while the board is
 * enabled, refresh the title and play gift effects. Much of the per-frame work is skipped by
 * comparing stamps of the engine's change counters with those saved at the end of the last run, so
 * each stamp must be taken after the board's own switches and moves.
 */
#include "actor/PlayerInfoBoard.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFormRes.h"
#include "ui/UIUtils.h"

namespace {

// Without a memo the object is searched by name first, and by tag if no object has that name. The
// answer may be none, when no object is found or it carries no camera.
const engine::Camera* MainCamera(engine::Engine& eng, engine::FindMemo* mainCam) {
  engine::GameObject* go = nullptr;
  if (mainCam) {
    go = mainCam->Find(eng, "Main Camera", "MainCamera");
  } else {
    go = eng.Find("Main Camera");
    if (!go) go = eng.FindWithTag("MainCamera");
  }
  // Every board asks each frame: the camera found last stays the first on its object while it
  // lives, since components are only ever added behind it.
  static engine::Handle<engine::Camera> lastCam;
  const engine::Camera* main = lastCam.Get();
  // The cached camera counts only while it sits on the object just found; another object, or none,
  // replaces the cache, so a camera on a former object is not returned.
  if (!go || !main || main->gameObject() != go) {
    main = go ? go->GetComponent<engine::Camera>() : nullptr;
    lastCam = const_cast<engine::Camera*>(main);
  }
  return main;
}

// One memo for every board: a change of the hierarchy costs one find of the main camera, not one a board.
engine::FindMemo& BoardsMainCam() {
  static engine::FindMemo memo;
  return memo;
}

// Compares bits, not values: 0.0 and -0.0 differ, which costs one needless recomputation, while a
// NaN equals the same NaN, so an invalid value does not count as a change on each call.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(engine::Vector3 a, engine::Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

}  // namespace

// Goes through viewport coordinates, which both cameras share: the world point is projected by the
// main camera, its depth is replaced by `z`, and the UI camera turns the result into a point of
// its own world. On false `out` is untouched, so a caller may keep its former position.
bool ScenePointToUI(engine::Vector3 world, const widgets::Camera* ui, float z, engine::Vector3& out,
                    engine::FindMemo* mainCam) {
  if (!ui) return false;
  const engine::Camera* main = MainCamera(ui->engine(), mainCam);
  // Written as a negated comparison so that a NaN aspect is refused together with zero and
  // negative ones.
  if (!main || !(ui->aspect() > 0)) return false;
  const engine::Vector3 v = main->WorldToViewportPoint(world);
  const engine::Vector3 at = ui->ViewportToWorldPoint({v.x, v.y, z});
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
  out = at;
  return true;
}

namespace {

// An unset handle, or one whose object has been destroyed, is skipped, so callers need not check
// the optional parts of a layout.
void ShowGo(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* go = h.Get()) go->SetActive(on);
}
template <class W>
void ShowWidget(const engine::Handle<W>& h, bool on) {
  if (W* w = h.Get()) w->gameObject()->SetActive(on);
}
bool IsTitleSubclass(int32_t sub) { return sub >= 4200 && sub <= 4299; }

}  // namespace

// ---- PlayerInfoBoardContainer ----

void PlayerInfoBoardContainer::RegisterFields(engine::ComponentTypeBuilder<PlayerInfoBoardContainer>& b) {
  b.Field("goPrefabInfoBoard", &PlayerInfoBoardContainer::goPrefabInfoBoard)
      .Field("goPrefabLobbyNPCInfoBoard", &PlayerInfoBoardContainer::goPrefabLobbyNPCInfoBoard)
      .Field("clOtherPlayerName", &PlayerInfoBoardContainer::clOtherPlayerName)
      .Field("clSelfPlayerName", &PlayerInfoBoardContainer::clSelfPlayerName)
      .Field("clLobbyNPC", &PlayerInfoBoardContainer::clLobbyNPC)
      .Field("clElitNPC", &PlayerInfoBoardContainer::clElitNPC)
      .Field("clBossNPC", &PlayerInfoBoardContainer::clBossNPC);
}

// The templates are live scene objects, so they are switched off here; a clone is switched on when
// it is created.
void PlayerInfoBoardContainer::Start() {
  ShowGo(goPrefabInfoBoard, false);
  ShowGo(goPrefabLobbyNPCInfoBoard, false);
}

// Returns none for a missing player, a player without its component, an unset template or a
// template without a board component; in the last case the clone is destroyed at once so that no
// stray object stays under the container.
PlayerInfoBoard* PlayerInfoBoardContainer::CreateInfoBoardForPlayer(Player* pl, bool bIsLobbyNPC) {
  PlayerMain* comp = pl ? pl->PlayerComponent() : nullptr;
  engine::GameObject* prefab = bIsLobbyNPC ? goPrefabLobbyNPCInfoBoard.Get() : goPrefabInfoBoard.Get();
  if (!comp || !prefab) return nullptr;
  engine::GameObject* go = UICloneUtils::Clone(prefab, transform());
  PlayerInfoBoard* board = go ? go->GetComponent<PlayerInfoBoard>() : nullptr;
  if (!board) {
    if (go) engine().DestroyImmediate(go);
    return nullptr;
  }
  go->SetActive(true);
  // The owner and the character must both be set before the refreshes below: RefreshBaseinfo
  // returns early without either, and a refresh triggered by the activation above would have found
  // neither.
  board->mOwner = this;
  board->SetPlayer(comp);
  // The scale is read before the parent is set and written back afterwards, so the clone keeps its
  // local scale whatever the reparenting does to it.
  const engine::Vector3 scale = go->transform()->localScale();
  board->SetPosition(comp->GetPos());
  go->transform()->SetParent(transform());
  go->transform()->SetLocalScale(scale);
  board->RefreshBaseinfo();
  // A step of 0 brings the switches and bars up to date without using up any countdown.
  board->RefreshBattleInfo(0);
  ++nBoardsMade;
  return board;
}

// ---- PlayerInfoBoard ----

void PlayerInfoBoard::RegisterFields(engine::ComponentTypeBuilder<PlayerInfoBoard>& b) {
  b.Field("goLogic", &PlayerInfoBoard::goLogic)
      .Field("mTxtName", &PlayerInfoBoard::mTxtName)
      .Field("mTxtInfo1", &PlayerInfoBoard::mTxtInfo1)
      .Field("picHPBG", &PlayerInfoBoard::picHPBG)
      .Field("picHPBar", &PlayerInfoBoard::picHPBar)
      .Field("picWarnBG", &PlayerInfoBoard::picWarnBG)
      .Field("picWarnBar", &PlayerInfoBoard::picWarnBar)
      .Field("antWarnEnd", &PlayerInfoBoard::antWarnEnd)
      .Field("titleLabel", &PlayerInfoBoard::titleLabel)
      .Field("titleIcon", &PlayerInfoBoard::titleIcon)
      .Field("titleC", &PlayerInfoBoard::titleC)
      .Field("goDlg", &PlayerInfoBoard::goDlg)
      .Field("txtDlg", &PlayerInfoBoard::txtDlg)
      .Field("picDlgBG", &PlayerInfoBoard::picDlgBG)
      .Field("txtDlg2", &PlayerInfoBoard::txtDlg2)
      .Field("picDlgBG2", &PlayerInfoBoard::picDlgBG2)
      .Field("mTxtInfo2", &PlayerInfoBoard::mTxtInfo2)
      .Field("fDlgCountDown", &PlayerInfoBoard::fDlgCountDown)
      .Field("flowerEff", &PlayerInfoBoard::flowerEff)
      .Field("flowerEff2", &PlayerInfoBoard::flowerEff2)
      .Field("arenaSprite", &PlayerInfoBoard::arenaSprite);
}

// Clears whatever sample text and parts the template shows, so nothing of it appears before the
// first refresh. Missing widgets are tolerated.
void PlayerInfoBoard::Awake() {
  for (auto* l : {mTxtName.Get(), titleLabel.Get(), mTxtInfo1.Get()})
    if (l) l->SetText("");
  ShowWidget(picHPBG, false);
  ShowWidget(picWarnBG, false);
  ShowWidget(antWarnEnd, false);
  ShowWidget(titleIcon, false);
  ShowGo(goDlg, false);
}

// The refresh catches up on title changes that were announced while the board was disabled and not
// listening.
void PlayerInfoBoard::OnEnable() {
  _Listen(true);
  RefreshBaseinfo();
}

void PlayerInfoBoard::OnDisable() { _Listen(false); }

void PlayerInfoBoard::OnDestroy() { _Listen(false); }

// The flag makes this idempotent: a disable followed by a destroy removes the listeners once, and
// a repeated enable does not register twice. The board must be out of both lists before it is
// gone, since they hold it by plain pointer.
void PlayerInfoBoard::_Listen(bool on) {
  if (on == mListening) return;
  mListening = on;
  if (on) {
    EventLogMgr::Instance().AddListener(this);
    MainRoleNotifier::Instance().AddListener(this);
  } else {
    EventLogMgr::Instance().RemoveListener(this);
    MainRoleNotifier::Instance().RemoveListener(this);
  }
}

// Clearing the stamp makes the next UpdateSelfActive look at the new character instead of reusing
// the answer found for the former one.
void PlayerInfoBoard::SetPlayer(PlayerMain* pl) {
  mPlayer = pl;
  mActiveAt = 0;
}

// Places the board 0.2 units above the given point, as seen by the main camera. The UI camera is
// looked up by the board's layer and kept until it is gone.
void PlayerInfoBoard::SetPosition(engine::Vector3 vPos) {
  if (!mCam.Get()) mCam = widgets::Camera::FindCameraForLayer(engine(), gameObject()->layer());
  const widgets::Camera* ui = mCam.Get();
  const engine::Vector3 world = vPos + engine::Vector3{0, 0.2f, 0};
  // Most frames nothing of it moved: the board stands where the last placing put it. While no
  // object was made, destroyed, switched, moved between parents, renamed or retagged since, the
  // find of the main camera gives the placing's camera again, which stays the first on its
  // object while it lives.
  if (mPlaced && ui) {
    // Everything the projection depends on is compared: the point, both cameras' identity, lens
    // values and transforms, and the board's own transform, so a board moved by someone else is
    // placed again.
    const Placing& p = mPlacing;
    const engine::Camera* main = p.main.Get();
    if (main && p.foundAt == engine::GameObject::HierarchyChanges() &&
        p.identityAt == engine::GameObject::IdentityChanges() && p.ui.Get() == ui && Same(p.world, world) &&
        Same(p.fov, main->fieldOfView) && Same(p.mainAspect, main->aspect()) &&
        Same(p.uiSize, ui->orthographicSize()) && Same(p.uiAspect, ui->aspect()) &&
        main->transform()->UnchangedSince(p.at) && ui->transform()->UnchangedSince(p.at) &&
        transform()->UnchangedSince(p.at))
      return;
  }
  // Cleared before the attempt, so a failed projection leaves no record that a later call could
  // take for a valid placing; the board itself stays where it was.
  mPlaced = false;
  // Fetched for the record below. ScenePointToUI uses the same memo, and its success implies that
  // this camera exists, so `main` can be read without a further check.
  const engine::Camera* main = ui ? MainCamera(ui->engine(), &BoardsMainCam()) : nullptr;
  engine::Vector3 at;
  if (!ScenePointToUI(world, ui, 0, at, &BoardsMainCam())) return;
  const uint64_t foundAt = engine::GameObject::HierarchyChanges(), identityAt = engine::GameObject::IdentityChanges();
  transform()->SetPosition(at);
  mPlaced = true;
  mPlacing.world = world;
  mPlacing.fov = main->fieldOfView;
  mPlacing.mainAspect = main->aspect();
  mPlacing.uiSize = ui->orthographicSize();
  mPlacing.uiAspect = ui->aspect();
  // Taken after SetPosition, so that the board's own move does not count as a change on the next
  // call.
  mPlacing.at = engine::Transform::Changes();
  mPlacing.foundAt = foundAt;
  mPlacing.identityAt = identityAt;
  mPlacing.main = const_cast<engine::Camera*>(main);
  mPlacing.ui = const_cast<widgets::Camera*>(ui);
}

// Shows the board while its character is in the main logic and active in the hierarchy, and
// returns whether it is shown. Leaving the logic is a plain flag that moves no counter, so it is
// read on each call: with the character active and the board shown, setting the flag gives false
// against true and the shortcut below is not taken.
bool PlayerInfoBoard::UpdateSelfActive() {
  PlayerMain* pl = mPlayer.Get();
  const bool inLogic = pl && pl->mOwner && !pl->mOwner->bRemoveFromMainLogic;
  // While nothing was switched or moved between parents since the last call, the character's
  // object and the board are as it found and left them.
  if (mActiveAt == engine::GameObject::HierarchyChanges() && (inLogic && mPlayerActive) == mSelfShown)
    return mSelfShown;
  const bool show = inLogic && pl->gameObject()->activeInHierarchy();
  if (gameObject()->activeSelf() != show) gameObject()->SetActive(show);
  // Recorded apart from `inLogic`, so that a character coming back into the logic makes the
  // shortcut's comparison fail and the board is shown again.
  mPlayerActive = pl && pl->gameObject()->activeInHierarchy();
  mSelfShown = gameObject()->activeSelf();
  // Stamped after the switch above, which itself moves the counter; stamped earlier, the shortcut
  // would miss after each change.
  mActiveAt = engine::GameObject::HierarchyChanges();
  return mSelfShown;
}

// Chooses the name, its colour and the title by the kind of character: the own one, an NPC or
// another player. It does nothing until the character, its role row, the container and both labels
// are there, and then leaves the earlier contents alone.
void PlayerInfoBoard::RefreshBaseinfo() {
  PlayerMain* pl = mPlayer.Get();
  PlayerInfoBoardContainer* owner = mOwner.Get();
  widgets::Label* name = mTxtName.Get();
  widgets::Label* info = mTxtInfo1.Get();
  if (!pl || !pl->mOwner || !pl->GetRoleInfo() || !owner || !name || !info) return;
  // Reset on each refresh and set again for NPCs alone, so RefreshBattleInfo runs the bars for no
  // other kind of character.
  bShowBar = false;
  Player* who = pl->mOwner;
  const std::string lvName = TextFormat::Format("Lv{0} {1}", pl->GetLevel(), pl->GetRoleInfo()->name());
  auto hideHPBar = [&] {
    if (picHPBG.Get() && picHPBar.Get()) ShowWidget(picHPBG, false);
  };
  if (auto* me = dynamic_cast<MainRole*>(who)) {
    name->SetText(lvName);
    name->SetColor(owner->clSelfPlayerName);
    hideHPBar();
    _SetTitle(me->GetCounterNum(COUNTER_ITEM_TITLE, 0), true);
  } else if (auto* npc = dynamic_cast<NPC*>(who)) {
    bShowBar = true;
    const Config::RoleNPC::Item& conf = npc->mNpcRoleConf;
    // The boss test comes before the type tests, so a boss gets the boss look whatever its type.
    // An NPC that matches no branch keeps the name text it had.
    if (npc->IsBoss()) {
      name->SetText(conf.title() + conf.name());
      name->SetColor(owner->clBossNPC);
    } else if (conf.type() == "1") {
      name->SetText(conf.name());
      name->SetColor(owner->clLobbyNPC);
      info->SetText(conf.title());
      info->SetColor(owner->clLobbyNPC);
    } else if (conf.type() == "3") {
      name->SetText(conf.title() + "-" + conf.name());
      name->SetColor(owner->clElitNPC);
    }
    // Starts the comparison in _UpdateBars from the present HP. Otherwise an NPC with 500 HP would
    // be compared with an older value, and its bar would light up as if it had just been hit.
    if (pl->mPlayerAttr) fLastHP = pl->mPlayerAttr->GetHP();
  } else {
    name->SetText(lvName);
    name->SetColor(owner->clOtherPlayerName);
    hideHPBar();
    _SetTitle(who->GetCounterNum(COUNTER_ITEM_TITLE, 0), false);
  }
}

// The icon is hidden first, so each early return below leaves the character without a title icon.
// An index below 1 means no title.
void PlayerInfoBoard::_SetTitle(int32_t nTitleIdx, bool bOwnRole) {
  widgets::Sprite* icon = titleIcon.Get();
  if (!icon) return;
  icon->gameObject()->SetActive(false);
  if (nTitleIdx < 1) return;
  // The own character's title must also be confirmed by the hook; with the hook unset, no own
  // title is shown. Other players' titles skip this test.
  if (bOwnRole && !(fnFindMyTitle && fnFindMyTitle(nTitleIdx))) return;
  const ItemProMgr::Row row = ItemProMgr::Instance().Find(nTitleIdx);
  if (!row || !IsTitleSubclass(row->subclass())) return;
  icon->gameObject()->SetActive(true);
  if (engine::GameObject* holder = bOwnRole ? titleC.Get() : nullptr) {
    // The children are copied to a list of their own first, because destroying them may change the
    // one being walked.
    const std::vector<engine::Transform*> old(holder->transform()->Children().begin(), holder->transform()->Children().end());
    for (engine::Transform* child : old) engine().Destroy(child->gameObject());
    // An animated title names its bundle and template as "bundle/template".
    const std::string& res = row->icon();
    // Split at the first slash: "a/b/c" gives bundle "a" and template "b/c". Without a slash, or
    // with another subclass, the holder stays empty.
    if (const size_t slash = res.find('/'); row->subclass() == 4203 && slash != std::string::npos)
      UIFormRes::LoadUIObjectFromBundle(res.substr(0, slash), res.substr(slash + 1), holder->transform());
  }
  UIUtils::SetAtlasAndSprite(icon, row->icon());
}

void PlayerInfoBoard::RefreshBattleInfo() { RefreshBattleInfo(engine().time().deltaTime); }

// Runs the per-frame part: the bars, the status text and the speech bubble's countdown. The bubble
// counts down even while the rest of the board is hidden.
void PlayerInfoBoard::RefreshBattleInfo(float dt) {
  PlayerMain* pl = mPlayer.Get();
  if (!pl) return;
  const bool noShadow = pl->mStateMgr && pl->mStateMgr->mStateMgrBattleAttr.noshadow;
  const bool shown = pl->eInSceneState == ePlayerInSceneState::normal && !noShadow;
  // While no object was switched since the last refresh ended, both objects are as it left them.
  if (mSwitchedAt != engine::GameObject::HierarchyChanges() || mLogicShown != shown) ShowGo(goLogic, shown);
  if (shown) {
    if (bShowBar) _UpdateBars(dt);
    if (widgets::Label* info = mTxtInfo1.Get(); info && PlayerAttr::UstateAttrOf)
      if (const PlayerUstateAttr* us = PlayerAttr::UstateAttrOf(*pl); us && us->sHeadText != info->text())
        info->SetText(us->sHeadText);
  }
  // Tested before the step is subtracted, so the bubble is still shown in the call that uses up
  // its time. With 0.5 s and steps of 0.3 it is shown at 0.5 and 0.2, then hidden by the call that
  // finds -0.1.
  const bool dlg = fDlgCountDown > 0;
  if (mSwitchedAt != engine::GameObject::HierarchyChanges() || mDlgShown != dlg) ShowGo(goDlg, dlg);
  if (dlg) fDlgCountDown -= dt;
  mLogicShown = shown;
  mDlgShown = dlg;
  // Taken last, after the bars and both switches, so that this run's own changes do not force the
  // next run to switch again.
  mSwitchedAt = engine::GameObject::HierarchyChanges();
}

void PlayerInfoBoard::_UpdateBars(float dt) {
  PlayerMain* pl = mPlayer.Get();
  // At rest (no bar, no warning, the same HP bits) and with nothing switched since the last run
  // left every part at rest, that run's switches stand and nothing else would change.
  if (pl && pl->mPlayerAttr && mBarsRestAt == engine::GameObject::HierarchyChanges() && fHPBarRemainTime == 0 &&
      fWarningFadeRemainTime == 0 && dt >= 0 && std::bit_cast<uint32_t>(pl->mPlayerAttr->GetHP()) == std::bit_cast<uint32_t>(fLastHP) &&
      !(pl->mStateMgr && pl->mStateMgr->mStateMgrBattleAttr.nWarningBarFrame >= 1))
    return;
  // Withdrawn until this run ends at rest, so an early return or a running bar is not mistaken for
  // rest.
  mBarsRestAt = 0;
  widgets::Sprite *hpBG = picHPBG.Get(), *hpBar = picHPBar.Get(), *warnBG = picWarnBG.Get(), *warnBar = picWarnBar.Get();
  widgets::Animator* flash = antWarnEnd.Get();
  if (!pl || !pl->mPlayerAttr || !hpBG || !hpBar || !warnBG || !warnBar || !flash) return;
  fHPBarRemainTime = std::max(0.0f, fHPBarRemainTime - dt);
  fWarningFadeRemainTime = std::max(0.0f, fWarningFadeRemainTime - dt);
  const float hp = pl->mPlayerAttr->GetHP();
  // The HP is compared with that of the previous run, so a change of up to 0.1 in one run does not
  // bring up the bar, however many such runs follow each other.
  if (std::fabs(hp - fLastHP) > 0.1f) fHPBarRemainTime = HP_BAR_SHOW_TIME;
  fLastHP = hp;
  const PlayerStateMgrBattleAttr* ba = pl->mStateMgr ? &pl->mStateMgr->mStateMgrBattleAttr : nullptr;
  const int frame = ba ? ba->nWarningBarFrame : 0, total = ba ? ba->nWarningBarTotalFrame : 0;
  // The warning has reached its last frame, such as 12 of 12: both bars give way to the flash.
  // While the frame stays at the total, each run starts the flash and its time afresh.
  if (frame >= 1 && frame == total) {
    hpBG->gameObject()->SetActive(false);
    warnBG->gameObject()->SetActive(false);
    flash->gameObject()->SetActive(true);
    flash->Play("Show", 0, 0);
    fWarningFadeRemainTime = WARNING_FADE_TIME;
  } else if (frame < 1) {
    const bool show = fHPBarRemainTime > 0;
    hpBG->gameObject()->SetActive(show);
    warnBG->gameObject()->SetActive(false);
    // A maximum of 0 shows an empty bar instead of dividing by it.
    const float max = pl->mPlayerAttr->GetMaxHp();
    if (show) hpBar->SetFillAmount(max > 0 ? hp / max : 0.0f);
  } else {
    // A warning in progress outranks the HP bar. Frame 3 of 12 fills a quarter; a total of 0 gives
    // an empty bar.
    warnBG->gameObject()->SetActive(true);
    hpBG->gameObject()->SetActive(false);
    warnBar->SetFillAmount(total > 0 ? float(frame) / float(total) : 0.0f);
  }
  // Covers all three cases above: the flash outlives the warning's last frame until its fade time
  // has run out.
  flash->gameObject()->SetActive(fWarningFadeRemainTime > 0);
  const bool noWarning = frame < 1;
  if (widgets::Label* name = mTxtName.Get()) name->gameObject()->SetActive(noWarning);
  if (widgets::Label* info = mTxtInfo1.Get()) info->gameObject()->SetActive(noWarning);
  // Rest is recorded after all the switches above, so the stamp includes them and the next run can
  // return early.
  if (noWarning && fHPBarRemainTime == 0 && fWarningFadeRemainTime == 0) mBarsRestAt = engine::GameObject::HierarchyChanges();
}

// Fills one of two label and background pairs and turns the other off; a `tp` other than 1 or 2
// leaves both as they are but still sets the time. The bubble's object is switched by the next
// RefreshBattleInfo, not here, so a time of 0 or less takes it down.
void PlayerInfoBoard::ShowDlg(const std::string& text, float tm, int tp) {
  widgets::Label *t1 = txtDlg.Get(), *t2 = txtDlg2.Get();
  widgets::Sprite *bg1 = picDlgBG.Get(), *bg2 = picDlgBG2.Get();
  if (!t1 || !t2 || !bg1 || !bg2) return;
  if (tp == 2) {
    t2->SetText(text);
    t2->SetEnabled(true);
    bg2->SetEnabled(true);
    t1->SetEnabled(false);
    bg1->SetEnabled(false);
  } else if (tp == 1) {
    t1->SetText(text);
    t1->SetEnabled(true);
    bg1->SetEnabled(true);
    // The text must be set before it is measured. The background is the printed size, cut to whole
    // units, plus a margin: 200 by 30 becomes 260 by 80.
    const engine::Vector2 sz = t1->printedSize();
    bg1->SetDimensions(int(sz.x) + 60, int(sz.y) + 50);
    t2->SetEnabled(false);
    bg2->SetEnabled(false);
  }
  fDlgCountDown = tm;
  if (tm > 0 && !text.empty()) {
    PlayerMain* pl = mPlayer.Get();
    const Def::Role* role = pl ? pl->GetRoleInfo() : nullptr;
    LogMgr::Log(LogMgr::LOG_UI, "hud: " + (role ? role->name() : std::string("?")) + " says: " + text);
  }
}

// Switching the board off moves the hierarchy counter, so the next UpdateSelfActive decides afresh
// and shows the board again if the character is still active and in the main logic.
void PlayerInfoBoard::NotifyPlayerDie() { gameObject()->SetActive(false); }

void PlayerInfoBoard::OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& cnt) {
  if (cnt.type() == COUNTER_ITEM_TITLE) RefreshBaseinfo();
}

// Reacts on the own character's board alone, and to events that name that character as `role_b`.
void PlayerInfoBoard::OnEventLogUpdate(const Def::Event& evt) {
  PlayerMain* pl = mPlayer.Get();
  MainRole* me = PlayerManager::CurMainRole();
  if (!pl || !me || pl->mOwner != me || evt.role_b() != me->i64ID()) return;
  if (evt.event() == EVENT_OPER_FLOWER) {
    engine::Handle<engine::GameObject> eff;
    if (evt.type() == 506001 || evt.type() == 506002) eff = flowerEff;
    else if (evt.type() == 506003) eff = flowerEff2;
    if (!eff.Get()) return;
    eff->SetActive(true);
    // The effect is captured as a weak handle, so if its object is destroyed within the 3 s the
    // delayed call does nothing.
    Invoke("flower", 3, [eff] { ShowGo(eff, false); });
  } else if (evt.event() == EVENT_OPER_ARENA) {
    // The challenge notice waits 3 s and then does nothing.
    Invoke("arena", 3, [] {});
  }
}
