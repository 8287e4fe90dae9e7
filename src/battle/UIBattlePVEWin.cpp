/*
 * Presents a won level in stages, each started by a message name that ReceiveMessage maps to an
 * operation. The stages with waits run as coroutines: stars, gold, experience and items, and
 * _crCount is the shared count-up awaited by the gold and experience stages. _OnStart hides what
 * the stages later reveal, and the amounts come from the gained items or, for two categories, from
 * the scene's item group. The experience stage starts the item stage itself, and the item stage
 * ends by showing the leave button.
 */
#include "battle/UIBattlePVEWin.h"

#include <cmath>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattleResultParts.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/TextureMgr.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "scene/SceneConfMgr.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIUtils.h"

namespace {
void PVEWinAnim(engine::Component* form, const char* state) {
  if (auto* anim = form->gameObject()->GetComponent<widgets::Animator>()) anim->Play(state);
}

void PVEWinSound(const char* file, float vol, PubAudioPlayer::ePubAudioType type) {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(file, vol, 1, type);
}

// Gives 0 without a mode or a scene row, which sends the gold and experience stages down their
// ordinary counting path.
int32_t PVEWinCate() {
  const GameMode* mode = GameMode::Cur();
  const auto* row = mode ? mode->SceneConf() : nullptr;
  return row ? row->cate() : 0;
}

const SceneConfMgr::SceneRow* PVEWinSceneRow() {
  const Battle* b = Battle::Cur();
  return b ? SceneConfMgr::Instance().GetSceneConf(b->SceneIdx()) : nullptr;
}

// Without an engine the step is 0 s; _crCount still advances then, because it adds at least one a
// frame.
float PVEWinDeltaTime() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->time().deltaTime : 0.0f;
}
}  // namespace

void UIBattlePVEWin::RegisterFields(engine::ComponentTypeBuilder<UIBattlePVEWin>& b) {
  AddFields(b);
  b.Field("picRole", &UIBattlePVEWin::picRole)
      .Field("effRemarkSmash", &UIBattlePVEWin::effRemarkSmash)
      .Field("effRemarkSmash2", &UIBattlePVEWin::effRemarkSmash2)
      .Field("plStars", &UIBattlePVEWin::plStars)
      .Field("arStarEff", &UIBattlePVEWin::arStarEff)
      .Field("plDetail", &UIBattlePVEWin::plDetail)
      .Field("plTime", &UIBattlePVEWin::plTime)
      .Field("txtTotalTime", &UIBattlePVEWin::txtTotalTime)
      .Field("effPassTime", &UIBattlePVEWin::effPassTime)
      .Field("plAward", &UIBattlePVEWin::plAward)
      .Field("plAwardGold", &UIBattlePVEWin::plAwardGold)
      .Field("effGainGold", &UIBattlePVEWin::effGainGold)
      .Field("picAwardGold", &UIBattlePVEWin::picAwardGold)
      .Field("txtAwardGold", &UIBattlePVEWin::txtAwardGold)
      .Field("plAwardExp", &UIBattlePVEWin::plAwardExp)
      .Field("effGainExp", &UIBattlePVEWin::effGainExp)
      .Field("picAwardExp", &UIBattlePVEWin::picAwardExp)
      .Field("txtAwardExp", &UIBattlePVEWin::txtAwardExp)
      .Field("plAwardGlory", &UIBattlePVEWin::plAwardGlory)
      .Field("txtAwardGlory", &UIBattlePVEWin::txtAwardGlory)
      .Field("goFirstPass", &UIBattlePVEWin::goFirstPass)
      .Field("goFirstPassExtraExp", &UIBattlePVEWin::goFirstPassExtraExp)
      .Field("fNumberRunDuration", &UIBattlePVEWin::fNumberRunDuration)
      .Field("fNumberRunMinSpeed", &UIBattlePVEWin::fNumberRunMinSpeed);
}

// With a total of 1000, 0.5 s, a minimum of 200 and a frame of 0.02 s, the share is 40 and the
// minimum 4, so the step is 40. A total of 50 has a share of 2, so the minimum of 4 wins.
int32_t UIBattlePVEWin::CountStep(int32_t total, float fDuration, float fMinSpeed, float dt) {
  // A zero duration would divide: the total is reached at once then.
  const float full = fDuration > 0 ? std::nearbyint(float(total) / fDuration * dt) : float(total);
  // On very short frames both values can round to 0, as 200 * 0.002 = 0.4 does; the caller has to
  // guard against a step of nothing.
  const float least = std::nearbyint(fMinSpeed * dt);
  return int32_t(std::max(full, least));
}

// 89.6 s rounds to 90 and reads "01 : 30". Zero and negative times read "00 : 00", and minutes do
// not roll over into hours, so 3600 s reads "60 : 00".
std::string UIBattlePVEWin::PassTimeText(float fSeconds) {
  const int64_t s = fSeconds > 0 ? int64_t(std::nearbyint(fSeconds)) : 0;
  return TextFormat::Format("{0:D2} : {1:D2}", s / 60, s % 60);
}

// Looks only at the group's two fixed slots and takes the minimum number as the amount; if both
// slots name the item, the first one counts.
int32_t UIBattlePVEWin::_GetDetailAwardNum(int32_t group, int32_t item) {
  const auto* row = ItemGroupConfMgr::Instance().GetAGroupConf(group);
  if (!row) return 0;
  if (item == row->fix_a()) return row->num_min_a();
  if (item == row->fix_b()) return row->num_min_b();
  return 0;
}

int32_t UIBattlePVEWin::_Gained(int32_t idx) const { return cnItemGain.GetItemNum(idx); }

void UIBattlePVEWin::_OnStart() {
  _PlayBattleResultComeoutSound();
  // The leave button stays hidden until _crItems has gone through its last item, so the form is
  // not left by it in the middle of the presentation.
  FormKit::Show(btnBack, false);
  for (auto* go : {plStars.Get(), plDetail.Get(), goFirstPass.Get(), goFirstPassExtraExp.Get(), plAward.Get()})
    FormKit::Show(go, false);
  if (const MainRole* me = PlayerManager::CurMainRole(); me && picRole.Get())
    picRole->SetMainTexture(TextureMgr::Instance().LoadTex("stand" + std::to_string(me->mRoleInfo.cls())));
  PVEWinAnim(this, "BattleResult");
  PVEWinSound("common/victorybg", 0.5f, PubAudioPlayer::ePubAudioType::ui1);
  PVEWinSound("common/victorysound", 1, PubAudioPlayer::ePubAudioType::ui2);
}

void UIBattlePVEWin::_PlayBattleResultComeoutSound() {
  PVEWinSound("common/PVEComeOut", 1, PubAudioPlayer::ePubAudioType::pub);
}

void UIBattlePVEWin::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  UIBattleWin::ShowResult(res, gains);
  // The time is read from the current battle, not from the result message; without a battle the
  // label is left as it is.
  const Battle* b = Battle::Cur();
  if (b && txtTotalTime.Get()) txtTotalTime->SetText(PassTimeText(b->mBattleTimeEllaps));
}

void UIBattlePVEWin::OnAnmResultSmash() {
  UIBattleResultPlay(effRemarkSmash.Get());
  UIBattleResultPlay(effRemarkSmash2.Get());
}

void UIBattlePVEWin::OnAnmShowPassTime() { UIBattleResultPlay(effPassTime.Get()); }

void UIBattlePVEWin::OnAnmShowStars() { StartCoroutine(_crStars()); }

engine::Routine UIBattlePVEWin::_crStars() {
  // Without a scene row the stage ends here: no stars, no detail panel and no change to the
  // "BattleResultRemark" animation.
  if (!PVEWinSceneRow()) co_return;
  FormKit::Show(plStars, true);
  // The stars are first set to their unlit picture, but only when exactly three are wired.
  if (arStarEff.size() == 3)
    for (auto& h : arStarEff)
      if (UIBattleResultStar* s = h.Get(); s && s->picStar.Get()) s->picStar->SetSpriteName("star_no");
  co_await engine::WaitForSeconds(0.25f);
  if (mBattleRes.has_level()) {
    // The earned number is capped by the wired entries, which keeps the index below in range; a
    // result of three with two entries lights two.
    const int32_t stars = std::min<int32_t>(mBattleRes.level().star(), int32_t(arStarEff.size()));
    for (int32_t i = 0; i < stars; ++i) {
      if (UIBattleResultStar* s = arStarEff[size_t(i)].Get()) {
        if (s->picStar.Get()) s->picStar->SetSpriteName("star");
        s->PlayAnim();
      }
      // The pause belongs to the position, not to the star, so a missing entry still takes its
      // 0.18 s.
      co_await engine::WaitForSeconds(0.18f);
    }
    if (stars > 0) co_await engine::WaitForSeconds(0.5f);
  }
  // Three stars bring this about 0.25 + 3 * 0.18 + 0.5 = 1.29 s after the stage began; with no
  // stars it comes after 0.25 s.
  FormKit::Show(plDetail, true);
  PVEWinAnim(this, "BattleResultRemark");
}

// Counts from `from` to `to`, while `total` only sets the speed. From 0 to 1000 at 0.02 s a frame
// it adds 40 each time and ends after 25 frames. When `from` is not below `to` nothing is written,
// which is why the callers put "+0" on the label first. The label is looked up again on every
// frame because it may go away between frames.
engine::Routine UIBattlePVEWin::_crCount(engine::Handle<widgets::Label> label, int32_t from, int32_t to, int32_t total) {
  int32_t value = from;
  while (value < to) {
    // At least one a frame: a rate of nothing would never finish.
    value = std::min(to, value + std::max(1, CountStep(total, fNumberRunDuration, fNumberRunMinSpeed, PVEWinDeltaTime())));
    if (widgets::Label* l = label.Get()) l->SetText("+" + std::to_string(value));
    co_await engine::NextFrame{};
  }
}

void UIBattlePVEWin::OnAnmShowGainGold() { StartCoroutine(_crGold()); }

engine::Routine UIBattlePVEWin::_crGold() {
  UIBattleResultPlay(effGainGold.Get());
  if (!txtAwardGold.Get() || !picAwardGold.Get()) co_return;
  txtAwardGold->SetText("+0");
  const int32_t cate = PVEWinCate();
  // These two categories show a fixed amount from the scene row's group_b instead of the gained
  // items, and it is written at once without a count-up.
  if (cate == 44 || cate == 45) {
    const auto* row = PVEWinSceneRow();
    txtAwardGold->SetText("+" + std::to_string(_GetDetailAwardNum(row ? row->group_b() : 0, 401008)));
    UIUtils::SetAtlasAndSprite(picAwardGold.Get(), "BattleResult/integral");
    co_return;
  }
  UIUtils::SetAtlasAndSprite(picAwardGold.Get(), "BattleResult/gold");
  const int32_t gold = _Gained(ITEM_GOLD);
  co_await _crCount(txtAwardGold, 0, gold, gold);
}

// The two-part count needs a first pass, a scene row and more experience than the row's own
// amount. With 300 in the row and 450 gained, the label runs to 300, the first-pass mark appears,
// and it runs on to 450. When both are equal there is no extra part to show, so the plain count is
// used.
void UIBattlePVEWin::OnAnmShowGainExp() {
  const Battle_PVE* pve = Battle_PVE::Cur();
  const auto* row = PVEWinSceneRow();
  const int32_t gained = _Gained(ITEM_EXP);
  if (pve && pve->bFirstTimeForCurPVE && row && gained > row->exp()) StartCoroutine(_crFirstPassExp(row->exp(), gained));
  else StartCoroutine(_crExp());
}

engine::Routine UIBattlePVEWin::_crExp() {
  UIBattleResultPlay(effGainExp.Get());
  if (!txtAwardExp.Get() || !picAwardExp.Get()) co_return;
  txtAwardExp->SetText("+0");
  const int32_t cate = PVEWinCate();
  if (cate == 44 || cate == 45) {
    const auto* row = PVEWinSceneRow();
    txtAwardExp->SetText("+" + std::to_string(_GetDetailAwardNum(row ? row->group_b() : 0, 401009)));
    UIUtils::SetAtlasAndSprite(picAwardExp.Get(), "BattleResult/anger");
    // Nothing is counted in this branch, so the items can start right away; the ordinary path
    // below waits for its count to finish.
    OnAnmShowAwardItem();
    co_return;
  }
  UIUtils::SetAtlasAndSprite(picAwardExp.Get(), "BattleResult/exp");
  const int32_t exp = _Gained(ITEM_EXP);
  co_await _crCount(txtAwardExp, 0, exp, exp);
  OnAnmShowAwardItem();
}

engine::Routine UIBattlePVEWin::_crFirstPassExp(int32_t base, int32_t gained) {
  UIBattleResultPlay(effGainExp.Get());
  if (!txtAwardExp.Get() || !picAwardExp.Get()) co_return;
  txtAwardExp->SetText("+0");
  UIUtils::SetAtlasAndSprite(picAwardExp.Get(), "BattleResult/exp");
  co_await _crCount(txtAwardExp, 0, base, base);
  FormKit::Show(goFirstPass, true);
  co_await engine::WaitForSeconds(0.3f);
  PVEWinSound("ui/endStar", 0.7f, PubAudioPlayer::ePubAudioType::pub);
  co_await engine::WaitForSeconds(0.3f);
  FormKit::Show(goFirstPassExtraExp, true);
  // Starting at the base keeps the number already on the label. The speed follows the whole gain:
  // for 300 to 450 at 0.02 s a frame the step is 18, so nine frames finish it.
  co_await _crCount(txtAwardExp, base, gained, gained);
  OnAnmShowAwardItem();
}

void UIBattlePVEWin::OnAnmShowAwardItem() { StartCoroutine(_crItems()); }

engine::Routine UIBattlePVEWin::_crItems() {
  UIList* list = uilstAwardItem.Get();
  if (!list || !grAwardItem.Get()) co_return;
  FormKit::Show(plAward, true);
  // Gold and experience have stages of their own and are left out here. The separate list also
  // keeps the loop steady across its waits, whatever happens to cnItemGain meanwhile.
  std::vector<ItemPtr> shown;
  for (const ItemPtr& it : cnItemGain.lstItem)
    if (it && it->src.idx() != ITEM_GOLD && it->src.idx() != ITEM_EXP) shown.push_back(it);
  // All entries are made up front and hidden, then revealed one at a time by the loop.
  list->Duplicate(int(shown.size()));
  for (int i = 0; i < list->ActiveCount(); ++i) FormKit::Show(list->At(i), false);
  int used = 0;
  for (const ItemPtr& it : shown) {
    // The list is looked up again for each item, since the form's widgets may have gone during the
    // 0.2 s wait; the pointer taken at the top must not be used after a wait.
    UIListItem* entry = uilstAwardItem.Get() ? uilstAwardItem->At(used) : nullptr;
    if (!entry) continue;
    FormKit::Show(entry, true);
    // Each reveal changes the number of visible entries, so the grid is laid out again before the
    // panel is moved to the new cell.
    if (UIGrid* g = grAwardItem.Get()) g->Reposition();
    // The entry may itself be the item button or carry it on a child object.
    auto* cell = dynamic_cast<UIItemButton*>(entry);
    if (!cell) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
    if (!cell) continue;
    FormKit::Show(cell, true);
    cell->ShowItemContent(it);
    cell->goEvent = gameObject();
    if (auto* anim = cell->gameObject()->GetComponent<widgets::Animator>()) anim->Play("Play");
    UIUtils::DraggablePanelShowChild(uiscrAwardItem.Get(), cell);
    ++used;
    co_await engine::WaitForSeconds(0.2f);
  }
  // Five items delay the button by about a second; with no items to show it appears at once.
  FormKit::Show(btnBack, true);
}

// The names are plain strings sent from outside, so renaming an operation leaves its string here
// as it is. Names not listed go on to the base form, whose answer is returned.
bool UIBattlePVEWin::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnAnmResultSmash") OnAnmResultSmash();
  else if (name == "OnAnmShowStars") OnAnmShowStars();
  else if (name == "OnAnmShowPassTime") OnAnmShowPassTime();
  else if (name == "OnAnmShowGainGold") OnAnmShowGainGold();
  else if (name == "OnAnmShowGainExp") OnAnmShowGainExp();
  else if (name == "OnAnmShowAwardItem") OnAnmShowAwardItem();
  else return UIBattleWin::ReceiveMessage(name, arg);
  return true;
}
