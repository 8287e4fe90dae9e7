/*
 * Plays one skill in a small battle between a copy of the main role and a dummy, then removes
 * itself. ShowSkill stores the skill index, builds both fighters and starts crShowSkill, which
 * casts, waits for the caster and its shots to finish, and tears the scene down. Meanwhile Update
 * steps the fighters and the shared MiniBattle instance each frame. Either fighter may lack a
 * component, and the dummy may be absent, so later steps test for both.
 */
#include "features/skill/SkillPreviewMiniScene.h"

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "battle/MiniBattle.h"
#include "battle/ShootMgr.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "item/EquipmentList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
// Works on a clone, so the main role's own attributes stay untouched. Caster and dummy both get
// attack 1 and defence 1000 over the main role's other values.
Def::RoleAttr PreviewAttr(const MainRole& me) {
  Def::RoleAttr a = Player::CloneAttr(me.mRoleInfo.attr());
  a.set_atk(1);
  a.set_def(1000);
  return a;
}

// Copies just the item's idx and field; id and stack are always 1, so these records cannot be told
// apart by id. An empty slot adds nothing.
void AddPreviewItem(Def::Role& role, const ItemPtr& it) {
  if (!it) return;
  Def::Item* rec = role.add_item();
  rec->set_id(1);
  rec->set_stack(1);
  rec->set_idx(it->src.idx());
  rec->set_field(it->src.field());
}
}  // namespace

SkillPreviewMiniScene::~SkillPreviewMiniScene() {
  // The characters' objects go with the scene; their logic objects go here.
  for (std::shared_ptr<Player>* p : {&plMain, &plEnemy})
    if (*p) (*p)->Release(false);
}

// Without a main role the result is an empty record. Otherwise class, type, two worn items and the
// current dress are copied, while level and scene are fixed; id 1 keeps it distinct from the
// dummy's 2.
Def::Role SkillPreviewMiniScene::MakeCopyRole(engine::Vector3 pos) {
  Def::Role role;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return role;
  role.set_id(1);
  role.set_cls(me->mRoleInfo.cls());
  role.set_lvl(10);
  role.set_scene(1);
  role.set_type(me->mRoleInfo.type());
  role.set_deleted(false);
  *role.mutable_attr() = PreviewAttr(*me);
  if (me->mEquipList) {
    AddPreviewItem(role, me->mEquipList->GetEquipByField(1));
    AddPreviewItem(role, me->mEquipList->GetEquipByField(12));
  }
  AddPreviewItem(role, me->GetCurDressItem());
  *role.mutable_pos() = GameUtils::Convert(pos);
  return role;
}

Def::Role SkillPreviewMiniScene::MakeDummyRole(engine::Vector3 pos) {
  Def::Role role;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return role;
  role.set_id(2);
  role.set_cls(kDummyClass);
  role.set_lvl(10);
  role.set_scene(1);
  role.set_deleted(false);
  *role.mutable_attr() = PreviewAttr(*me);
  *role.mutable_pos() = GameUtils::Convert(pos);
  return role;
}

// The fighters must exist before the routine starts, since it casts through plMain. One call per
// object, because the routine ends by destroying it.
void SkillPreviewMiniScene::ShowSkill(int32_t idx) {
  nSkIdx = idx;
  _CreatePlayer1();
  _CreatePlayer2();
  StartCoroutine(crShowSkill());
}

// Both creators call this before Build so the parent transform and the display switches are
// already in place. It also gives the dummy its battle, as its constructor is passed null there.
void SkillPreviewMiniScene::_SetParams(Player& pl) {
  pl.mParamEx.trPlayerRoot = transform();
  pl.mParamEx.bShowUIInfo = false;
  pl.mParamEx.bShowPet = false;
  pl.mParamEx.bShowRide = false;
  pl.mParentMode = MiniBattle::GetInstance();
}

void SkillPreviewMiniScene::_CreatePlayer1() {
  // Falls back to the scene's own position when no marker is bound.
  const engine::Vector3 pos = trPlayer ? trPlayer->transform()->position() : transform()->position();
  plMain = std::make_shared<Player>(MakeCopyRole(pos), MiniBattle::GetInstance());
  _SetParams(*plMain);
  plMain->Build();
  plMain->SetPlayerTeam(1);
  if (PlayerMain* comp = plMain->PlayerComponent()) {
    if (comp->mStateMgr) comp->mStateMgr->SetStateByType(kStateStand);
    comp->SetPos(pos.x, pos.y, pos.z);
  }
  if (MiniBattle* mb = MiniBattle::GetInstance()) mb->AddRefTempPlayer(plMain);
}

void SkillPreviewMiniScene::_CreatePlayer2() {
  const Config::RoleNPC::Item* prof = NPCRoleConf::Instance().Find(kDummyClass);
  // The NPC constructor needs a profile, so without one plEnemy stays empty and the skill plays
  // with a null target.
  if (!prof) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "SkillPreview: no NPC profile of class 2031, no dummy");
    return;
  }
  const engine::Vector3 pos = trEnemy ? trEnemy->transform()->position() : transform()->position();
  plEnemy = std::make_shared<NPC>(MakeDummyRole(pos), *prof, nullptr);
  _SetParams(*plEnemy);
  plEnemy->Build();
  plEnemy->SetPlayerTeam(2);
  if (PlayerMain* comp = plEnemy->PlayerComponent()) {
    if (comp->mStateMgr) comp->mStateMgr->SetStateByType(kStateStand);
    comp->SetFace(1);
    comp->StopAI();
  }
  if (MiniBattle* mb = MiniBattle::GetInstance()) mb->AddRefTempPlayer(plEnemy);
}

void SkillPreviewMiniScene::Update() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  if (plMain) plMain->Update(dt);
  if (plEnemy) plEnemy->Update(dt);
  if (MiniBattle* mb = MiniBattle::GetInstance()) mb->OnUpdate();
}

bool SkillPreviewMiniScene::_CasterStandsAndNoShootLeft() const {
  PlayerMain* comp = plMain ? plMain->PlayerComponent() : nullptr;
  // A copy that could not be built has nothing to play.
  if (comp && comp->mStateMgr && comp->mStateMgr->GetCurState() != kStateStand) return false;
  // Asks for the shots of the current battle. Dead handles and inactive shot objects count as
  // finished, and no manager means no shots.
  if (const ShootMgr* mgr = ShootMgr::ForBattle(Battle::Cur()))
    for (const engine::Handle<ShootObj>& h : mgr->lstShoot)
      if (const ShootObj* s = h.Get(); s && s->gameObject()->activeSelf()) return false;
  return true;
}

engine::Routine SkillPreviewMiniScene::crShowSkill() {
  co_await engine::WaitForSeconds(1.0f);
  if (PlayerMain* comp = plMain ? plMain->PlayerComponent() : nullptr) {
    PlayerMain* dummy = plEnemy ? plEnemy->PlayerComponent() : nullptr;
    if (comp->mTargetMgr) comp->mTargetMgr->SetTarget(dummy);
    if (comp->mStateMgr) {
      // A skill without a detail row goes to the stand state, so the caster's half of the wait
      // below is met at once.
      if (const auto* row = SkillConfMgr::Instance().GetSkillDetailConf(nSkIdx))
        comp->mStateMgr->SetStateByParam(row->act_id());
      else
        comp->mStateMgr->SetStateByType(kStateStand);
      LogMgr::Log(LogMgr::LOG_FUNCTION, "SkillPreview: skill " + std::to_string(nSkIdx) + " enters state " +
                                            std::to_string(comp->mStateMgr->GetCurState()));
    }
  }
  while (!_CasterStandsAndNoShootLeft()) co_await engine::WaitForSeconds(0.1f);
  co_await engine::WaitForSeconds(0.5f);
  // The battle is released before the object is destroyed; the fighters' logic objects are
  // released afterwards, in the destructor.
  MiniBattle::ReleaseInstance();
  gameObject()->SetActive(false);
  engine().Destroy(gameObject());
}
