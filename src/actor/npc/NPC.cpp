/*
 * Builds, steps and levels characters no player drives. The constructors copy the table rows;
 * Build then makes the object, its component and its input, with the overrides here replacing
 * single steps of Player's build. NPC and NPCP share _SetUpNPCMainComp and differ in component
 * class, input class and speed. Level attributes are a separate step: ResetLevel reads
 * mSceneNPCConf, so that row has to be set first, and writes to mRoleInfo before the component
 * refreshes from it.
 */
#include "actor/npc/NPC.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerBuildNotifier.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/SkillItem.h"
#include "platform/engine/Engine.h"

namespace {

engine::Engine* Eng() { return engine::Engine::Current(); }

constexpr const char* kBossRing = "Prefab/Effect/common/BossRing";
constexpr const char* kAllyRing = "Prefab/Effect/common/allyRing";

// A bundle group names a file: only letters and digits may come from table text.
bool UsableGroup(std::string_view g) {
  if (g.size() != 3) return false;
  // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
  // bytes from 0x80 up.
  for (char c : g)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Unlike a group, a model name may hold underscores. "12_4" passes here, but is still refused
// because its first three characters "12_" fail UsableGroup.
bool UsableModelName(std::string_view m) {
  if (m.size() < 3) return false;
  for (char c : m)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

// ---- NPC ---------------------------------------------------------------------

NPC::NPC(const Def::Role& role, const Config::RoleNPC::Item& npcConf, GameMode* mode)
    : Player(role, mode), mNpcRoleConf(npcConf) {
  SetPlayerTeam(2);
}

bool NPC::IsBoss() const {
  // The spawn row can make a boss of any role: group 99 is enough, whatever the role's type.
  return mNpcRoleConf.type() == "4" || (mSceneNPCConf && mSceneNPCConf->group_id() == 99);
}

void NPC::GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const {
  // Stays true for a refused model too; callers recognise the refusal by the empty names.
  bIsNPC = true;
  const std::string& model = mNpcRoleConf.model();
  if (!UsableModelName(model) || !UsableGroup(std::string_view(model).substr(0, 3))) {
    // The model text builds a bundle file name: a short or unsafe one names nothing.
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, "NPC model name refused:" + model);
    sGroup.clear();
    sFile.clear();
    return;
  }
  sGroup = model.substr(0, 3);
  sFile = model;
}

int32_t NPC::GetAnmIdx() const {
  const std::string& model = mNpcRoleConf.model();
  int32_t v = 0;
  const char* end = model.data() + model.size();
  auto [p, ec] = std::from_chars(model.data(), end, v);
  // The whole text has to be one number in int range. "1203" gives 120, while "1203_2" stops at
  // the underscore and gives 0.
  if (ec != std::errc() || p != end) return 0;
  return v / 10;
}

void NPC::Build() {
  // Index and name are set before the build because _BuildPlayerBaseObj takes the object's name
  // from mRoleInfo.
  mRoleInfo.set_cls(mNpcRoleConf.idx());
  mRoleInfo.set_name(mNpcRoleConf.name());
  Player::Build();
  engine::GameObject* go = mPlayerGO.Get();
  if (!go || !mSceneNPCConf || mSceneNPCConf->borneff().empty()) return;
  const std::string& eff = mSceneNPCConf->borneff();
  // An unassigned hook and an unknown effect name end in the same log line; the character stays
  // built either way.
  if (!fnInitBornEffect || !fnInitBornEffect(go, eff))
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(899) + eff);
}

void NPC::Update(float fDeltaTime) {
  PlayerMain* comp = mPlayerComponent.Get();
  engine::GameObject* go = mPlayerGO.Get();
  // The component is not stepped by the engine (see _SetUpNPCMainComp), so it advances through
  // this call and pauses while its object is inactive.
  if (comp && go && go->activeInHierarchy()) comp->OnUpdate(fDeltaTime);
}

// The argument is ignored: the base release gets false whatever the caller asks for.
void NPC::Release(bool /*bAfterImage*/) { Player::Release(false); }

engine::GameObject* NPC::BuildPlayerForGUIDisplay() {
  engine::GameObject* go = Player::BuildPlayerForGUIDisplay();
  if (PlayerMain* comp = go ? go->GetComponent<PlayerMain>() : nullptr; comp && comp->mStateMgr)
    comp->mStateMgr->nActType = GetActType();
  return go;
}

void NPC::_BuildPlayerBaseObj() {
  if (mNpcRoleConf.type() != "1") {
    Player::_BuildPlayerBaseObj();
    return;
  }
  PlayerResMgr* res = PlayerResMgr::Cur();
  engine::Engine* eng = Eng();
  // Returning without an object is tolerated later: _SetUpNPCMainComp then adds no component.
  if (!res || !res->pfLobbyNPC || !eng) return;
  engine::GameObject* go = eng->Instantiate(res->pfLobbyNPC);
  if (!go) return;
  go->SetName(mRoleInfo.name() + ":" + std::to_string(i64ID()));
  if (engine::Transform* parent = _PlayerParent()) go->transform()->SetParent(parent);
  mPlayerGO = go;
}

void NPC::_SetUpNPCMainComp(bool bPlainComponent, float fMoveSpeedOri) {
  engine::GameObject* go = mPlayerGO.Get();
  if (!go) return;
  PlayerMain* comp = nullptr;
  if (bPlainComponent) comp = go->AddComponent<PlayerMain>();
  else if (mNpcRoleConf.type() == "1") comp = go->AddComponent<LobbyNPCMain>();
  else comp = go->AddComponent<NPCMain>();
  comp->SetEngineStepped(false);
  mPlayerComponent = comp;
  // NPCMain reaches its table rows by casting mOwner; without it resistances, facing and the
  // configured AI would be missing.
  comp->mOwner = this;
  if (bPlainComponent) comp->mInput = std::make_unique<PlayerInput>(comp);
  else comp->mInput = std::make_unique<PlayerInput_NPC>(comp);
  comp->InitComponents();
  if (comp->mPlayerAttr) comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri = fMoveSpeedOri;
  if (comp->mStateMgr) comp->mStateMgr->nActType = GetActType();
  // The boss test comes first, so a type "5" ally spawned in group 99 gets the boss ring. A plain
  // component can get the boss ring but not the ally ring.
  if (IsBoss()) comp->ReplaceShadow(kBossRing, true);
  else if (!bPlainComponent && mNpcRoleConf.type() == "5") comp->ReplaceShadow(kAllyRing, false);
}

void NPC::_BuildPlayerMainComp() { _SetUpNPCMainComp(false, mNpcRoleConf.move_speed()); }

// Both steps are emptied for NPCs; NPCP brings them back by calling Player's versions by name.
void NPC::_BuildPlayerWeapon(PlayerMain* /*comp*/) {}
void NPC::_BuildWing(PlayerMain* /*comp*/) {}

void NPC::ResetLevel(float fLevel) {
  // A reference of 0 counts as not set and becomes 1; 2.5 is passed on unchanged.
  const float ref = mSceneNPCConf && mSceneNPCConf->attrref() != 0 ? mSceneNPCConf->attrref() : 1.0f;
  ResetLevelAndAttrRef(fLevel, ref);
}

// fLevel must satisfy IsLevel, since converting NaN or a number beyond int range is undefined. At
// 12.5 the stored level is 12, while GetAttr still receives 12.5 and can blend between rows.
void NPC::ResetLevelAndAttrRef(float fLevel, float fAttrRef) {
  // Halves go to the even neighbour (the default rounding mode).
  mRoleInfo.set_lvl(static_cast<int32_t>(std::nearbyint(fLevel)));
  const Config::SceneNPC::Item none;
  const int32_t type = NPCRoleConf::GetAttrIdx(mSceneNPCConf ? *mSceneNPCConf : none, mNpcRoleConf);
  NPCRoleConf::StPtr attr = NPCRoleConf::Instance().GetAttr(type, fAttrRef, fLevel);
  if (!attr) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Attr not found:" + std::to_string(mNpcRoleConf.idx()));
    return;
  }
  NPCRoleConf::CopyRoleAttr(*mRoleInfo.mutable_attr(), *attr, true);
  PlayerMain* comp = mPlayerComponent.Get();
  // Before the build there is no component; the new attributes then just wait in mRoleInfo.
  if (!comp || !comp->mPlayerAttr) return;
  comp->mPlayerAttr->RefreshBattleAttr();
  if (fnRefreshUstateAttrForce) fnRefreshUstateAttrForce(comp);
  comp->NotifyUstateChanged();
  // Last on purpose: HP is filled only after role attributes and unit states have been folded in
  // again.
  comp->mPlayerAttr->SetHPToMax();
}

void NPC::InitBornUstate() {
  PlayerMain* comp = mPlayerComponent.Get();
  if (!comp || !comp->mUstateMgr || !mSceneNPCConf || mSceneNPCConf->ustate().empty()) return;
  const std::string_view text = mSceneNPCConf->ustate();
  // Each turn takes the text up to the next semicolon. "12,0.5;7;30,2" yields "12,0.5", "7" and
  // "30,2"; the middle entry has no comma and starts nothing.
  for (size_t start = 0;;) {
    const size_t semi = text.find(';', start);
    const std::string_view entry = text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    const size_t comma = entry.find(',');
    // Only "id,strength" entries start a unit state.
    if (comma != std::string_view::npos && entry.find(',', comma + 1) == std::string_view::npos) {
      int32_t id = 0;
      // An id that does not parse is passed on as 0; the entry is not dropped.
      if (!GameUtils::TryParseInt(entry.substr(0, comma), id)) id = 0;
      const float strength = GameUtils::String2Float(entry.substr(comma + 1));
      if (PlayerMain::fnAddUstate) PlayerMain::fnAddUstate(comp->mUstateMgr, id, 99999.0f, strength, 1, comp, 0);
    }
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  // Refilled after the states are added, as they may have changed the maximum.
  if (comp->mPlayerAttr) comp->mPlayerAttr->SetHPToMax();
}

// ---- NPCP --------------------------------------------------------------------

NPCP::NPCP(const Def::Role& role, const Config::RoleNPC::Item& npcConf, const Config::RoleNPCP::Item& npcpConf,
           GameMode* mode)
    : NPC(role, npcConf, mode), mNPCPConf(npcpConf) {
  for (const Def::Item& rec : role.item()) {
    // Records with field 0 stay out of the equipment, but _InitSkills applies no such test to the
    // items it reads.
    if (rec.field() == 0) continue;
    if (ItemPtr it = Item::ParsePB(rec)) mEquipList->AddUpdateItem(it, false);
  }
}

void NPCP::GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const {
  bIsNPC = false;
  // The base row's class wins; mRoleInfo's is the fallback. Class 3 gives "31", and the RoleNPC
  // row's model is not used.
  const int32_t cls = mRoleBaseInfo ? mRoleBaseInfo->cls() : mRoleInfo.cls();
  sGroup = std::to_string(cls) + "1";
  sFile = sGroup;
}

// Runs the steps itself and does not call NPC::Build, which would overwrite the role's class and
// name with the RoleNPC row's. An earlier object is destroyed first, so a repeated build leaves no
// second one.
void NPCP::Build() {
  if (engine::GameObject* go = mPlayerGO.Get()) Eng()->DestroyImmediate(go);
  mPlayerGO.Reset();
  mPlayerComponent.Reset();
  _RefreshRoleBaseInfo();
  NPC::_BuildPlayerBaseObj();
  _BuildPlayerMainComp();
  PlayerMain* comp = mPlayerComponent.Get();
  if (comp) {
    _BuildPlayerModel(comp, fnIsBattleMode && fnIsBattleMode(mParentMode));
    _BuildPlayerWeapon(comp);
    _BuildWing(comp);
  }
  _FinishBuildPlayer();
  bDirty = false;
  // Needs the component from the steps above, because the battle skill manager hangs on it.
  _InitSkills();
  const int32_t cls = mRoleBaseInfo ? mRoleBaseInfo->cls() : mRoleInfo.cls();
  if (comp) comp->StartAI("PVP" + std::to_string(cls));
  PlayerBuildNotifier::Instance().NotifyPlayerBuild(this, false);
}

// The plain component means NPCMain's overrides do not run here, and the speed is a fixed 4, not
// the row's move_speed.
void NPCP::_BuildPlayerMainComp() { _SetUpNPCMainComp(true, 4.0f); }

void NPCP::_BuildPlayerWeapon(PlayerMain* comp) { Player::_BuildPlayerWeapon(comp); }

void NPCP::_BuildWing(PlayerMain* comp) { Player::_BuildWing(comp); }

void NPCP::_InitSkills() {
  for (const Def::Item& rec : mRoleInfo.item()) {
    ItemPtr it = Item::ParsePB(rec);
    // Only records that parse to a SkillItem are added; other items are passed over.
    if (it && std::dynamic_pointer_cast<SkillItem>(it) && mSkills) mSkills->AddUpdate(it, false);
  }
  if (PlayerMain* comp = mPlayerComponent.Get()) {
    if (!comp->mBattleSkills) comp->mBattleSkills = std::make_unique<PlayerBattleSkillMgr>(comp);
    comp->mBattleSkills->InitForBattle();
  }
}

// ---- NPCHidden -----------------------------------------------------------------

NPCHidden::NPCHidden(const Def::Role& role, const Config::RoleNPC::Item& npcConf)
    : Player(role), mNpcRoleConf(npcConf) {
  SetPlayerTeam(2);
}

void NPCHidden::GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const {
  sGroup.clear();
  sFile.clear();
  bIsNPC = false;
}

// Replaces Player's build entirely: no model, weapon, input or AI is set up here. Without an
// engine it stops after refreshing the role data.
void NPCHidden::Build() {
  mRoleInfo.set_cls(mNpcRoleConf.idx());
  mRoleInfo.set_name(mNpcRoleConf.name());
  _RefreshRoleBaseInfo();
  engine::Engine* eng = Eng();
  if (!eng) return;
  if (engine::GameObject* old = mPlayerGO.Get()) eng->DestroyImmediate(old);
  // Hidden from the scene and never saved: no find reaches it; its creator destroys it.
  engine::GameObject* go = eng->CreateGameObject(mRoleInfo.name() + ":" + std::to_string(i64ID()));
  go->hideFlags = engine::HideFlags::HideAndDontSave;
  mPlayerGO = go;
  // This component's Start and OnPlayerBuildComplete are empty, and NPCHidden::Update does
  // nothing, so the caster only holds state for others to use.
  auto* comp = go->AddComponent<NPCMainHidden>();
  comp->SetEngineStepped(false);
  mPlayerComponent = comp;
  comp->mOwner = this;
  comp->InitComponents();
  if (comp->mPlayerAttr) comp->mPlayerAttr->RefreshBattleAttr();
  PlayerBuildNotifier::Instance().NotifyPlayerBuild(this, false);
}
