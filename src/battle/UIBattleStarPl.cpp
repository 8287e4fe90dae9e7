/*
 * Shows two star conditions of the current scene and whether each is met at the moment. Update
 * calls RefreshStarCondition at intervals, and opening or closing the panel calls it at once; it
 * reads the scene's settings and passes each condition to _ShowRow, which writes text, mark and
 * colour. Separately, DoStart runs a routine that opens the panel and closes it later, and either
 * button handler cancels that routine.
 */
#include "battle/UIBattleStarPl.h"

#include <algorithm>
#include <cmath>

#include "actor/npc/NPCSpawner.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/UIPlayerHPPanels.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace {

// Gives 0 when there is no character or no attributes, so a missing ally fails any required share
// above 0.
float StarHPShare(const PlayerMain* pl) {
  if (!pl || !pl->mPlayerAttr) return 0;
  return HPFraction::Of(pl->mPlayerAttr->GetHP(), pl->mPlayerAttr->GetMaxHp());
}

int32_t StarRound(double v) { return int32_t(std::nearbyint(v)); }

// The handle is resolved again after the wait, because the animator may be gone by then.
engine::Routine StarOpenForAWhile(engine::Handle<widgets::Animator> ant) {
  if (widgets::Animator* a = ant.Get()) a->Play("Open");
  co_await engine::WaitForSeconds(3);
  if (widgets::Animator* a = ant.Get()) a->Play("Close");
}

}  // namespace

namespace engine::fields {
template <>
UIBattleStarPl::StarCClust Read<UIBattleStarPl::StarCClust>(const nlohmann::json& j, const ObjectLookup& find) {
  if (!j.is_object()) throw TemplateError("expected {\"pl\": reference, \"txt\": reference, \"pic\": reference}");
  // A key left out leaves its handle empty, and _ShowRow skips a row with an empty handle.
  UIBattleStarPl::StarCClust r;
  if (j.contains("pl")) r.pl = Read<Handle<GameObject>>(j["pl"], find);
  if (j.contains("txt")) r.txt = Read<Handle<widgets::Label>>(j["txt"], find);
  if (j.contains("pic")) r.pic = Read<Handle<widgets::Sprite>>(j["pic"], find);
  return r;
}
}  // namespace engine::fields

void UIBattleStarPl::RegisterFields(engine::ComponentTypeBuilder<UIBattleStarPl>& b) {
  b.Field("cc1", &UIBattleStarPl::cc1)
      .Field("cc2", &UIBattleStarPl::cc2)
      .Field("btnOpen", &UIBattleStarPl::btnOpen)
      .Field("antPanel", &UIBattleStarPl::antPanel)
      .Field("clSucc", &UIBattleStarPl::clSucc)
      .Field("clFail", &UIBattleStarPl::clFail)
      .Field("trMoveDest", &UIBattleStarPl::trMoveDest);
}

void UIBattleStarPl::DoStart() {
  if (!gameObject()->activeInHierarchy()) return;
  mStartRoutine.Stop();
  mStartRoutine = StartCoroutine(StarOpenForAWhile(antPanel));
}

void UIBattleStarPl::Update() {
  fLastUpdateEllaps += engine().time().deltaTime;
  // The counter starts at 999, which makes the first Update refresh at once.
  if (fLastUpdateEllaps <= UPDATE_INTERVAL) return;
  fLastUpdateEllaps = 0;
  RefreshStarCondition();
}

void UIBattleStarPl::OnBtnOpen() {
  if (widgets::Animator* a = antPanel.Get()) a->Play("Open");
  RefreshStarCondition();
  // Cancels the timed close from DoStart, which would otherwise shut the panel the player just
  // opened.
  mStartRoutine.Stop();
}

void UIBattleStarPl::OnBtnClose() {
  if (widgets::Animator* a = antPanel.Get()) a->Play("Close");
  RefreshStarCondition();
  mStartRoutine.Stop();
}

void UIBattleStarPl::OnAnmDone() {
  if (widgets::Button* b = btnOpen.Get()) b->SetIsEnabled(true);
}

bool UIBattleStarPl::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnOpen") OnBtnOpen();
  else if (name == "OnBtnClose") OnBtnClose();
  else if (name == "OnAnmDone") OnAnmDone();
  else return false;
  return true;
}

void UIBattleStarPl::RefreshStarCondition() {
  Battle* b = Battle::Cur();
  const Config::SceneBase::Item* conf = b ? b->SceneConf() : nullptr;
  if (!conf) return;
  if (conf->cond_type_2() == 0 && conf->cond_type_3() == 0) {
    gameObject()->SetActive(false);
    return;
  }
  _ShowRow(cc1, conf->cond_type_2(), conf->cond_arg_2(), mLast1);
  _ShowRow(cc2, conf->cond_type_3(), conf->cond_arg_3(), mLast2);
}

void UIBattleStarPl::_ShowRow(StarCClust& row, int32_t type, int32_t n, std::string& last) {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  widgets::Label* txt = row.txt.Get();
  widgets::Sprite* pic = row.pic.Get();
  Battle* b = Battle::Cur();
  if (!me || !b || !row.pl.Get() || !txt || !pic) return;
  auto text = [](int32_t id, auto... v) { return TextFormat::FormatData(GameLang::GetText(id), v...); };
  bool met = true;
  switch (type) {
    case 0:  // no check
      // Type 0 counts as met, and the code after the switch still sets its mark.
      txt->SetText(text(156));
      txt->SetColor(clSucc);
      break;
    case 1: {  // within a time
      // With n = 60 and 45.4 s gone, 45 is taken off and 15 are left; at 60 s left is 0 and the
      // star is unmet. The max keeps the upper bound from falling below 0, which std::clamp does
      // not allow.
      const int32_t left = std::clamp(n - StarRound(b->mBattleTimeEllaps), 0, std::max(n, 0));
      txt->SetText(text(158, n, left));
      met = left > 0;
      break;
    }
    case 2: txt->SetText(text(159, n)); break;
    case 3: txt->SetText(text(160, n)); break;
    case 4: txt->SetText(text(161, n)); break;
    case 5: {  // own HP above a share
      const float share = StarHPShare(me);
      // n is in ten-thousandths: 5000 shows as 50 and is met from a share of 0.5 upward.
      txt->SetText(text(157, n / 100, StarRound(share * 100)));
      met = float(n) / 10000.0f <= share;
      break;
    }
    case 6:
    case 7: {  // the friendly NPCs: the last one's HP share, or how many there are
      PlayerMain* ally = nullptr;
      int32_t count = 0;
      if (NPCSpawner* sp = b->mNPCSpawner.get())
        for (int32_t i = 0; i < sp->GetPlayerCount(); ++i)
          if (Player* p = sp->GetPlayerByIndex(i); p && p->nTeam == 1) {
            // Counts each one on team 1, even without a component; the share for type 6 comes from
            // the last that has one.
            ++count;
            if (p->PlayerComponent()) ally = p->PlayerComponent();
          }
      if (type == 6) {
        const float share = StarHPShare(ally);
        txt->SetText(text(162, n / 100, StarRound(share * 100)));
        met = float(n) / 10000.0f <= share;
      } else {
        txt->SetText(text(163, count, n));
        met = count >= n;
      }
      break;
    }
    default: break;
  }
  pic->SetSpriteName(met ? "st1" : "st2");
  txt->SetColor(met ? clSucc : clFail);
  const std::string shown = txt->text() + (met ? " (met)" : " (not met)");
  // The panel refreshes several times a second, so only a changed text or mark is counted and
  // logged.
  if (shown != last) {
    last = shown;
    ++nRowsShown;
    LogMgr::Log(LogMgr::LOG_UI, "hud: star " + shown);
  }
}
