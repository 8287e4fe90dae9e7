/*
 * Both buttons take the same path: ReceiveMessage turns a message name into OnExit or OnCancel,
 * which look up the HUD afresh through Battle::Cur and do nothing when either is gone. The form
 * itself keeps no state about the choice. _OnShow derives its two labels from the current scene's
 * configuration row, with the row's cate() choosing the wording.
 */
#include "battle/UIBattlePause.h"

#include <string>

#include "battle/Battle.h"
#include "battle/CrusadeMgr.h"
#include "battle/UIBattle.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "platform/widgets/Label.h"
#include "scene/SceneConfMgr.h"
#include "ui/FormKit.h"

void UIBattlePause::OnExit() {
  Battle* b = Battle::Cur();
  UIBattle* ui = b ? b->mUIBattle.Get() : nullptr;
  if (!ui) return;
  ui->HidePauseForm();
  ui->OnUIPauseResult("exit");
}

void UIBattlePause::OnCancel() {
  Battle* b = Battle::Cur();
  UIBattle* ui = b ? b->mUIBattle.Get() : nullptr;
  if (!ui) return;
  ui->HidePauseForm();
  ui->OnUIPauseResult("cancel");
}

bool UIBattlePause::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnExit") OnExit();
  else if (name == "OnCancel") OnCancel();
  else return false;
  return true;
}

void UIBattlePause::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  const Battle* b = Battle::Cur();
  const SceneConfMgr& conf = SceneConfMgr::Instance();
  const auto* row = b ? conf.GetSceneConf(b->SceneIdx()) : nullptr;
  if (!row || !conf.mSceneBaseConf) return;
  // Counts the rows of the same cate that stand before this scene, in table order. The walk stops
  // by address, so `row` has to be an element of this very table; a copy would never match and
  // every row of the kind would be counted.
  int32_t count = 0;
  for (const auto& r : conf.mSceneBaseConf->item()) {
    if (&r == row) break;
    if (r.cate() == row->cate()) ++count;
  }
  const auto* chapter = conf.GetChapterByPVE(row->idx());
  int32_t pos = 0;
  if (chapter) {
    const auto scenes = conf.GetPVEByChapter(chapter->idx());
    // One past the end is the value for a scene its chapter doesn't list: with 5 scenes, the third
    // gives 3 and an unlisted one 6.
    pos = int32_t(scenes.size()) + 1;
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i]->idx() == row->idx()) {
        pos = int32_t(i) + 1;
        break;
      }
  }
  const std::string chap = chapter ? TextFormat::Format("{0}-{1}", chapter->name(), pos) : "";
  // Each listed kind writes both labels, blanking txtSceneNum where it has nothing to say, because
  // the form is reused and would otherwise keep the previous text. Other kinds leave both labels
  // untouched.
  switch (row->cate()) {
    case 10:
      FormKit::SetText(txtChap, chap);
      FormKit::SetText(txtSceneNum, TextFormat::Format(GameLang::GetText(139), count));
      break;
    case 11: FormKit::SetText(txtChap, chap); FormKit::SetText(txtSceneNum, ""); break;
    case 12: FormKit::SetText(txtChap, GameLang::GetText(144)); FormKit::SetText(txtSceneNum, ""); break;
    // `count` excludes the scene itself, hence the + 1: two earlier rows of kind 13 make this one
    // number 3.
    case 13: FormKit::SetText(txtChap, TextFormat::Format(GameLang::GetText(140), count + 1)); FormKit::SetText(txtSceneNum, ""); break;
    case 14:
    case 16:
    case 51: FormKit::SetText(txtChap, row->name()); FormKit::SetText(txtSceneNum, ""); break;
    case 17:
      FormKit::SetText(txtChap, TextFormat::Format(GameLang::GetText(141), CrusadeMgr::Instance().GetStatus().nPassedLevelCount + 1));
      FormKit::SetText(txtSceneNum, "");
      break;
    case 21: FormKit::SetText(txtChap, GameLang::GetText(146)); FormKit::SetText(txtSceneNum, ""); break;
    case 22: FormKit::SetText(txtChap, GameLang::GetText(147)); FormKit::SetText(txtSceneNum, ""); break;
    case 31:
    case 32:
    case 33: FormKit::SetText(txtChap, GameLang::GetText(142)); FormKit::SetText(txtSceneNum, ""); break;
    case 41:
    case 42: FormKit::SetText(txtChap, GameLang::GetText(145)); FormKit::SetText(txtSceneNum, ""); break;
    case 53: FormKit::SetText(txtChap, GameLang::GetText(148)); FormKit::SetText(txtSceneNum, ""); break;
    default: break;
  }
}
