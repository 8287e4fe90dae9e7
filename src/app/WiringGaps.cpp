// The reach of a few lower-area hooks that stand on their own: the board's guild-dungeon title
// asks the current mode's scene category, the fight scripts' rank lists, and the role
// selection's 3D view of the chosen role.
#include "actor/PlayerMain.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/act/PlayerStateMgr.h"
#include "app/Wiring.h"
#include "battle/BattleLuaBinding.h"
#include "features/quest/RankListMgr.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "fx/ui/UIPlayer3D.h"
#include "login/UIRoleSelect.h"
#include "mode/GameMode.h"
#include "platform/lua/LuaClass.h"

void WireGaps() {
  PlayerMain::fnCurSceneCate = []() -> int32_t {
    const GameMode* mode = GameMode::Cur();
    const Config::SceneBase::Item* row = mode ? mode->SceneConf() : nullptr;
    return row ? row->cate() : 0;
  };
  BattleLuaBinding::fnRankListMgr = [] { return lua::LuaValue::Object(&RankListMgr::Instance()); };

  UIRoleSelect::fnCreateMiniScene = [](const std::string& kind) -> engine::Component* {
    UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
    return root ? root->CreateMiniScene(kind) : nullptr;
  };
  UIRoleSelect::fnPlayerViewOf = [](engine::Component* scene) -> engine::Component* {
    return scene ? scene->gameObject()->GetComponentInChildren<UIPlayer3D>() : nullptr;
  };
  UIRoleSelect::fnShowRole = [](engine::Component* view, const Def::Role& role) {
    auto* v = dynamic_cast<UIPlayer3D*>(view);
    if (!v) return;
    v->ShowPlayer(&role);
    PlayerMainForGUI* model = v->mPlayerObj.Get();
    if (model && model->mStateMgr) model->mStateMgr->SetStateByParam(160);
  };
  UIRoleSelect::fnRotateView = [](engine::Component* view, float angle) {
    if (auto* v = dynamic_cast<UIPlayer3D*>(view)) v->SetRotation(angle);
  };
}
