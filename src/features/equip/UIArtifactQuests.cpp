// The artifact form's unlock section: the chain of quests that unlocks a locked artifact.
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "features/equip/UIArtifact.h"
#include "features/equip/UIArtifactUpStarTip.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneConfMgr.h"

namespace {

constexpr int32_t kEvRoleLevel = 100103, kEvRoleCombat = 100120, kEvItemDel = 200102, kEvArtifactUp = 203003,
                  kEvScenePass = 300101;
constexpr int32_t kTextLevel = 542, kTextScene = 543, kTextSceneNo = 544, kTextItemDel = 545, kTextCombat = 546,
                  kTextArtifactUp = 547;

// Quest data comes through PlayerItemUtils::hooks, whose entries may be unset, so an unset hook
// gives the same null as a missing row.
PlayerItemUtils::QuestRow QuestRowOf(int32_t idx) {
  const auto& h = PlayerItemUtils::hooks;
  return h.fnGetQuestDetailConf ? h.fnGetQuestDetailConf(idx) : nullptr;
}
// The role's quest status; -1 without a record.
int32_t QuestStatusOf(int32_t idx) {
  // The -1 stays below the valid statuses, which lets ShowUnlockQuestMes tell "no record" from
  // "recorded but not done". An unset hook also counts as no record.
  const auto& h = PlayerItemUtils::hooks;
  return h.fnQuestStatus ? h.fnQuestStatus(idx) : -1;
}

// Green needs v >= t without forceRed: 10 of 10 gives "[00FF60](10/10)[-]", while 9 of 10 is red.
// forceRed keeps even 0 of 0 red, for goals that have nothing to count from yet.
std::string QuestProgress(int64_t v, int64_t t, bool forceRed) {
  const char* fmt = !forceRed && v >= t ? "[00FF60]({0}/{1})[-]" : "[FF0000]({0}/{1})[-]";
  return TextFormat::FormatData(fmt, v, t);
}

}  // namespace

// Uses nArtifactIndex to find the chain's header row and passes its idx on. Without a header it
// returns before touching the list, so what was shown before stays.
void UIArtifact::_ShowAltarInfo() {
  const auto& h = PlayerItemUtils::hooks;
  const PlayerItemUtils::QuestRow header = h.fnGetArtifactQuestConfByOrder ? h.fnGetArtifactQuestConfByOrder(nArtifactIndex)
                                                                          : nullptr;
  if (!header) return;
  ShowUnlockQuestMes(header->idx());
  if (widgets::Label* l = txtOpenArtifact.Get()) l->gameObject()->SetActive(true);
}

// The header's end_arg_b is the number of steps, and their rows follow it by idx: header 500 with
// 3 steps reads rows 501 to 503 into cells 0 to 2. False means no header, no steps or no list,
// with nothing changed. True does not promise that each row was found, as a missing one only
// leaves its cell unfilled.
bool UIArtifact::ShowUnlockQuestMes(int32_t idx) {
  const PlayerItemUtils::QuestRow header = QuestRowOf(idx);
  const int32_t n = header ? header->end_arg_b() : 0;
  if (n < 1) return false;
  UIList* list = uiQuestlst.Get();
  if (!list) return false;
  list->Duplicate(n);
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t roleLvl = me ? me->mRoleInfo.lvl() : 0;
  const int32_t roleCombat = me ? me->mRoleInfo.combat() : 0;
  const auto& h = PlayerItemUtils::hooks;
  for (int32_t i = 1; i <= n; ++i) {
    auto* cell = dynamic_cast<UIArtifactQuestItem*>(list->At(i - 1));
    // The sum is made in 64 bits so that a header idx near INT32_MAX cannot overflow; a result out
    // of range is skipped before the narrowing cast.
    const int64_t qidx = int64_t{idx} + i;
    if (!cell || qidx > INT32_MAX) continue;
    const PlayerItemUtils::QuestRow q = QuestRowOf(static_cast<int32_t>(qidx));
    if (!q) continue;
    const int32_t status = QuestStatusOf(q->idx());
    // A status of 0 or more means the role has a record, and only one above 2 counts as done, so 2
    // is still open and 3 is finished.
    const bool hasRecord = status >= 0;
    const bool recordDone = status > 2;
    widgets::Label* goal = cell->questString.Get();
    widgets::Label* value = cell->myValue.Get();
    widgets::Sprite* mark = cell->statusIcon.Get();
    auto setMark = [&](bool on) {
      if (mark) mark->gameObject()->SetActive(on);
    };
    const int32_t t = q->end_arg_b();
    // For level, combat and scene goals the counter reads the role's current state while the mark
    // follows the quest record, so a green counter can stand beside a hidden mark.
    switch (q->end_evt()) {
      case kEvRoleLevel:
        if (goal) goal->SetText(TextFormat::FormatData(GameLang::GetText(kTextLevel), t));
        if (value) value->SetText(QuestProgress(roleLvl, t, false));
        setMark(recordDone);
        break;
      case kEvRoleCombat:
        if (goal) goal->SetText(TextFormat::FormatData(GameLang::GetText(kTextCombat), t));
        if (value) value->SetText(QuestProgress(roleCombat, t, false));
        setMark(recordDone);
        break;
      case kEvItemDel: {
        if (goal) goal->SetText(TextFormat::FormatData(GameLang::GetText(kTextItemDel), t));
        // A record without a stored argument counts as progress 0.
        const std::optional<int32_t> arg = h.fnRoleQuestArg ? h.fnRoleQuestArg(q->idx()) : std::nullopt;
        if (value) value->SetText(hasRecord ? QuestProgress(arg.value_or(0), t, false) : QuestProgress(0, t, true));
        // Without a record the mark shows only for a goal below 1, which needs no progress.
        setMark(hasRecord ? recordDone : t < 1);
        break;
      }
      case kEvArtifactUp: {
        // The goal concerns the artifact whose idx is 100 lower than the shown one. An idx of 100
        // or less gives a value below 1, and the search in mlstActive is skipped.
        const int32_t prevIdx = mItmBase ? mItmBase->idx() - 100 : 0;
        const ItemBaseRow prevRow = ItemProMgr::Instance().Find(prevIdx);
        if (goal && prevRow)
          goal->SetText(TextFormat::FormatData(GameLang::GetText(kTextArtifactUp), prevRow->name(), t));
        ItemPtr prev;
        if (prevIdx >= 1)
          for (const ItemPtr& a : mlstActive)
            if (a && a->src.idx() == prevIdx) prev = a;
        if (value) value->SetText(prev ? QuestProgress(prev->src.lvl(), t, false) : QuestProgress(0, t, true));
        // A finished record is not enough here: the earlier artifact must also be in mlstActive.
        setMark(prev && recordDone);
        break;
      }
      case kEvScenePass: {
        const int32_t s = q->end_arg_a();
        const auto* scene = SceneConfMgr::Instance().GetSceneConf(s);
        if (goal)
          goal->SetText(scene ? TextFormat::FormatData(GameLang::GetText(kTextScene), scene->name())
                              : TextFormat::FormatData(GameLang::GetText(kTextSceneNo), s));
        const bool passed = h.fnScenePassed && h.fnScenePassed(s);
        if (value) {
          value->SetText("");
          value->SetText(QuestProgress(passed ? 1 : 0, 1, false));
        }
        setMark(recordDone);
        break;
      }
      default:
        break;
    }
    // Reads the mark back after the switch, so it is the opposite of whatever the case set. A cell
    // without a mark widget shows unGet.
    if (widgets::Label* l = cell->unGet.Get()) l->gameObject()->SetActive(!(mark && mark->gameObject()->activeSelf()));
  }
  if (auto* g = list->gameObject()->GetComponent<UIGrid>()) g->Reposition();
  return true;
}
