/*
 * Keeps the operations that machine expressions call by name, and checks and converts the
 * arguments of those calls. Construction registers each declared row as "Class.Func", then hands
 * the map to ActionNodeUtils and ActionMachine, and adds the operators last. A declared operation
 * gets its body through BindImpl; its call checks the object, converts the arguments by declared
 * kind and then runs that body. Operators share the same map but carry their function from
 * registration. Apart from the calls, the map holds field accessors per object kind, and
 * FuncBindDescMgr turns tab-separated lines into descriptions of functions.
 */
#include "scene/GameFunctionMap.h"

#include "core/LogMgr.h"
#include "scene/ActionMachine.h"
#include "scene/ActionNodeUtils.h"

namespace ActionNode {

namespace {
using K = eParamKind;
// One row of the table below. cls is both the prefix of the registered name and, when bStatic is
// false, the kind the call's object must have. That object is passed as the first argument and is
// not listed in params.
struct GameFuncDecl {
  const char* cls;
  const char* func;
  bool bStatic;
  std::vector<K> params;
};

// Every game operation callable from machines, per class, in registration order.
const std::vector<GameFuncDecl>& GameFuncDecls() {
  // Built on the first call, so it is ready even if a map is constructed during static
  // initialisation. A body receives its converted arguments in the order of params, so a change to
  // a row has to be matched in the body bound to that name.
  static const std::vector<GameFuncDecl> decls = {
    {"ActionNodeUtils", "log", true, {K::Value}},
    {"ActionNodeUtils", "Null", true, {}},
    {"ActionMachine", "EnableTrigger", true, {K::Text}},
    {"ActionMachine", "DisableTrigger", true, {K::Text}},
    {"ActionMachine", "Print", true, {K::Text}},
    {"ActionMachine", "PrintError", true, {K::Text}},
    {"ActionMachine", "TriggerEvent", true, {K::Value, K::Int}},
    {"ActionMachine", "CurThreadID", true, {}},
    {"ActionMachine", "SetThreadName", true, {K::Text}},
    {"ActionMachine", "RemoveThread", true, {K::Text}},
    {"StoryPlayer", "DoStart", true, {}},
    {"StoryPlayer", "DoEnd", true, {}},
    {"StoryPlayer", "CameraEnable", true, {K::Float, K::Float}},
    {"StoryPlayer", "CameraDisable", true, {}},
    {"StoryPlayer", "CameraStop", true, {}},
    {"StoryPlayer", "CameraSetMoveDamping", true, {K::Float}},
    {"StoryPlayer", "CameraSetMoveMaxSpeed", true, {K::Float}},
    {"StoryPlayer", "CameraSetDistMaxSpeed", true, {K::Float}},
    {"StoryPlayer", "CameraMove", true, {K::Float, K::Float}},
    {"StoryPlayer", "CameraMoveImmediate", true, {}},
    {"StoryPlayer", "CameraFollowMainRole", true, {K::Float, K::Float}},
    {"StoryPlayer", "CameraFollowNPC", true, {K::Int, K::Float, K::Float}},
    {"StoryPlayer", "CameraSlideIn", true, {K::Float}},
    {"StoryPlayer", "StoryUIFadeIn", true, {}},
    {"StoryPlayer", "StoryUIFadeOut", true, {}},
    {"StoryPlayer", "StartDialogAndWait", true, {K::Int}},
    {"StoryPlayer", "IsStoryPlaying", true, {}},
    {"StoryPlayer", "BattleHoldLogic", true, {}},
    {"StoryPlayer", "BattleUnholdLogic", true, {}},
    {"StoryPlayer", "MainRoleAct", true, {K::Int}},
    {"StoryPlayer", "MainRoleSlip", true, {K::Float, K::Float, K::Float, K::Float}},
    {"StoryPlayer", "MainRoleMove", true, {K::Float, K::Float}},
    {"StoryPlayer", "MainRoleTeleport", true, {K::Float, K::Float, K::Float}},
    {"StoryPlayer", "MainRoleFace", true, {K::Int}},
    {"StoryPlayer", "MainRoleDlgBox", true, {K::Text, K::Float, K::Int}},
    {"StoryPlayer", "MainRoleShow", true, {}},
    {"StoryPlayer", "MainRoleHide", true, {}},
    {"StoryPlayer", "NPCSpawn", true, {K::Int}},
    {"StoryPlayer", "LobbyNPCSpawn", true, {K::Int}},
    {"StoryPlayer", "NPCAct", true, {K::Int, K::Int}},
    {"StoryPlayer", "NPCSlip", true, {K::Int, K::Float, K::Float, K::Float, K::Float}},
    {"StoryPlayer", "NPCMove", true, {K::Int, K::Float, K::Float}},
    {"StoryPlayer", "NPCFace", true, {K::Int, K::Int}},
    {"StoryPlayer", "NPCDlgBox", true, {K::Int, K::Text, K::Float, K::Int}},
    {"StoryPlayer", "NPCRemove", true, {K::Int}},
    {"StoryPlayer", "NPCKill", true, {K::Int}},
    {"StoryPlayer", "HidePlayersExceptMainRole", true, {}},
    {"StoryPlayer", "ShowPlayersExceptMainRole", true, {}},
    {"StoryPlayer", "HideAllNPC", true, {}},
    {"StoryPlayer", "ShowAllNPC", true, {}},
    {"StoryPlayer", "LobbyEntranceHide", true, {}},
    {"StoryPlayer", "LobbyEntranceShow", true, {}},
    {"ReflectionUtils", "TypeName", true, {K::Value}},
    {"ReflectionUtils", "ObjectHasMethod", true, {K::Value, K::Text}},
    {"ReflectionUtils", "ObjectHasField", true, {K::Value, K::Text}},
    {"ReflectionUtils", "ObjectGetMember", true, {K::Value, K::Text}},
    {"ReflectionUtils", "ObjectSetMember", true, {K::Value, K::Text, K::Value}},
    {"PlayerMain", "GetID", false, {}},
    {"PlayerMain", "CanBeHitBy", false, {K::Character}},
    {"PlayerMain", "StartAI", false, {K::Text}},
    {"PlayerMain", "StopAI", false, {}},
    {"PlayerMain", "ShakeBody", false, {K::Float, K::Float, K::Float}},
    {"PlayerMain", "TransformPoint", false, {K::Vec3}},
    {"PlayerMain", "TransformDir", false, {K::Vec3}},
    {"PlayerMain", "GetStatus", false, {}},
    {"PlayerMain", "GetPos", false, {}},
    {"PlayerMain", "SetAction", false, {K::Int}},
    {"PlayerMain", "SetActionForce", false, {K::Int}},
    {"PlayerMain", "SetFaceToPlayer", false, {K::Character}},
    {"PlayerMain", "SetFace", false, {K::Int}},
    {"PlayerMain", "GetFace", false, {}},
    {"PlayerMain", "GetFaceVector", false, {}},
    {"PlayerMain", "CreateShoot", false, {K::Int, K::Vec3, K::Vec3, K::Character}},
    {"PlayerMain", "BeHit", false, {K::Int, K::Int, K::Character}},
    {"PlayerMain", "SetPos", false, {K::Vec3}},
    {"PlayerMain", "SetCountDown", false, {K::Int, K::Float}},
    {"PlayerMain", "GetCountDown", false, {K::Int}},
    {"PlayerMain", "GetRoleInfo", false, {}},
    {"PlayerMain", "InvokeSkillChain", false, {K::Int}},
    {"PlayerMain", "GetBeHitPos", false, {}},
    {"PlayerMain", "ShowDialogText", false, {K::Text, K::Float, K::Int}},
    {"PlayerMain", "SetVar", false, {K::Text, K::Value}},
    {"PlayerMain", "GetVar", false, {K::Text}},
    {"PlayerMain", "GetLevel", false, {}},
    {"PlayerMain", "IsValidTarget", false, {}},
    {"PlayerMain", "SetOverallScale", false, {K::Float}},
    {"Battle", "GetCur", true, {}},
    {"Battle", "SetHoldLogicForPlayers", false, {K::Bool}},
    {"Battle", "InstantKill", false, {K::Character}},
    {"Battle", "InstantKillQuiet", false, {K::Character}},
    {"Battle", "SetCountDownKillEvent", false, {K::Int, K::Int, K::Int, K::Int, K::Text}},
    {"Battle", "SetKillGroupCountEvent", false, {K::Int, K::Int, K::Text}},
    {"Battle", "ShowDialog", false, {K::Int}},
    {"Battle", "GetSelfPlayer", false, {}},
    {"Battle", "GetBoss", false, {}},
    {"Battle", "GetPlayerByID", false, {K::Long}},
    {"Battle", "InvokeSceneEvent", false, {K::Int, K::Int}},
    {"Battle", "InvokeSceneEventForce", false, {K::Int, K::Int}},
    {"Battle", "GetNPCBySerial", false, {K::Int}},
    {"Battle", "GetNPCGroupRemain", false, {K::Int}},
    {"Battle", "GetSceneObjBySerial", false, {K::Int}},
    {"Battle", "GetSceneObjWithTag", false, {K::Text}},
    {"Battle", "SpawnPubEffect", false, {K::Text, K::Vec3}},
    {"Battle", "GetTotalSectionCount", false, {}},
    {"Battle", "SetBlockerZone", false, {K::Int, K::Bool}},
    {"Battle", "SpawnNPC", false, {K::Int, K::Int, K::Int, K::Vec3, K::Int}},
    {"Battle", "SpawnNPCSummon", false, {K::Int, K::Int, K::Int, K::Vec3, K::Int, K::Long}},
    {"Battle", "SpawnNPCInSceneNPC", false, {K::Int}},
    {"Battle", "CutScene", false, {K::Int, K::Text, K::Text, K::Int}},
    {"Battle", "DestroyAllEnemyQuiet", false, {}},
    {"Battle", "SetPauseAll", false, {K::Bool}},
    {"Battle", "CreateShoot", false, {K::Character, K::Int, K::Vec3, K::Vec3, K::Character}},
    {"Battle", "CreateHiddenNPC", false, {K::Int, K::Int, K::Float}},
    {"Battle", "GetLastDeadNPC", false, {}},
    {"Battle", "ScanOneTarget", false, {K::Int, K::Float, K::Float, K::Float, K::Float, K::Text}},
    {"Battle", "NegativeTeam", false, {K::Int}},
    {"Battle", "RepositionCameraRef", false, {K::Float, K::Float}},
    {"Battle", "GetNPCByIdx", false, {K::Int}},
    {"Lobby", "GetNPCByIdx", false, {K::Int}},
    {"Battle", "GetNPCBySn", false, {K::Int}},
    {"Lobby", "GetNPCBySn", false, {K::Int}},
    {"Battle", "NPCExist", false, {}},
    {"Lobby", "NPCExist", false, {}},
    {"Battle", "SpawnNPCBySerial", false, {K::Int}},
    {"Lobby", "SpawnNPCBySerial", false, {K::Int}},
    {"Battle", "StartLogic", false, {K::Text, K::Text}},
    {"Lobby", "StartLogic", false, {K::Text, K::Text}},
    {"Battle", "StopLogic", false, {K::Text}},
    {"Lobby", "StopLogic", false, {K::Text}},
    {"Battle", "StartMachine", false, {K::Text}},
    {"Lobby", "StartMachine", false, {K::Text}},
    {"Battle", "StartMachineWithParams", false, {K::Text, K::ParamSet}},
    {"Lobby", "StartMachineWithParams", false, {K::Text, K::ParamSet}},
    {"PlayerTargetMgr", "SetTargetTypeFilter", false, {K::Text}},
    {"PlayerTargetMgr", "SetTarget", false, {K::Character}},
    {"PlayerTargetMgr", "ValidateTarget", false, {K::Float}},
    {"PlayerTargetMgr", "GetTargetByIndex", false, {K::Int}},
    {"PlayerTargetMgr", "SetLastHitPlayer", false, {K::Character}},
    {"PlayerTargetMgr", "GetLastHitPlayer", false, {}},
    {"PlayerTargetMgr", "GetLastHitPlayerEllaps", false, {}},
    {"PlayerTargetMgr", "SetLastAttacker", false, {K::Character}},
    {"PlayerTargetMgr", "GetLastAttacker", false, {}},
    {"PlayerTargetMgr", "ScanTarget", false, {K::Float, K::Float, K::Float, K::Float, K::Text}},
    {"PlayerTargetMgr", "ScanMultipleTarget", false, {K::Float, K::Float, K::Float, K::Float, K::Int}},
    {"PlayerTargetMgr", "RemoveTarget", false, {K::Character}},
    {"PlayerTargetMgr", "TargetExist", false, {}},
    {"PlayerTargetMgr", "GetTarget", false, {}},
    {"PlayerTargetMgr", "GetRandomTarget", false, {}},
    {"PlayerTargetMgr", "ClearTarget", false, {}},
    {"PlayerAI", "AddLog", false, {K::Text}},
    {"PlayerAI", "PushActionWait", false, {K::Float}},
    {"PlayerAI", "PushActionMove", false, {K::Float, K::Float, K::Float}},
    {"PlayerAI", "PushActionFollowMove", false, {K::Character, K::Float, K::Float, K::Float}},
    {"PlayerAI", "PushActionTurnToTarget", false, {}},
    {"PlayerAI", "PushActionState", false, {K::Text}},
    {"PlayerAI", "PushActionAttack", false, {K::Int, K::Float}},
    {"PlayerAI", "PushActionAttackForce", false, {K::Int, K::Float}},
    {"PlayerAI", "PushActionAddLog", false, {K::Text}},
    {"PlayerAI", "PushActionSkill", false, {K::Int}},
    {"PlayerAI", "SetMsg", false, {K::Text}},
    {"PlayerAI", "ForceUpdate", false, {}},
    {"PlayerAI", "Clear", false, {}},
    {"ShootObj", "ChangeState", false, {K::Int}},
    {"ShootObj", "HitDirect", false, {K::Character, K::Int}},
    {"ShootObj", "SelectTargetExcept", false, {K::Int, K::Float, K::Character}},
    {"ShootObj", "SelectTarget", false, {K::Int, K::Float}},
    {"ShootObj", "DeactivateWaitDestroy", false, {}},
    {"ShootObj", "GetTarget", false, {}},
    {"ShootObj", "GetPos", false, {}},
    {"ShootObj", "GetDir", false, {}},
    {"ShootObj", "GetLastHit", false, {}},
    {"ShootObj", "EmitEffect", false, {K::Text, K::Vec3}},
    {"ShootObj", "SetTeam", false, {K::Int}},
    {"SceneScriptInterface", "ModelGetChild", true, {K::Text}},
    {"SceneScriptInterface", "ModelPlayAnm", true, {K::Text, K::Text}},
    {"SceneScriptInterface", "ModelShowChild", true, {K::Text}},
    {"SceneScriptInterface", "ModelHideChild", true, {K::Text}},
    {"SceneScriptInterface", "ModelSetTexture", true, {K::Text, K::Object}},
    {"SceneScriptInterface", "PlayEffect", true, {K::Object, K::Text}},
    {"SceneScriptInterface", "PlayEffectPos", true, {K::Float, K::Float, K::Float, K::Text}},
    {"SceneScriptInterface", "GroundY", true, {K::Float, K::Float}},
    {"SceneScriptInterface", "GroundPos", true, {K::Vec3}},
    {"SceneScriptInterface", "CamShake", true, {K::Float, K::Float, K::Float}},
    {"MainRoleScriptInterface", "GetSelf", true, {}},
    {"MainRoleScriptInterface", "GetSelfId", true, {}},
    {"MainRoleScriptInterface", "GetCounterNum", true, {K::Int, K::Int}},
    {"MainRoleScriptInterface", "GetCounterConfNumWVIP", true, {K::Int, K::Int}},
    {"MainRoleScriptInterface", "SendCounter", true, {K::Int, K::Int}},
    {"MainRoleScriptInterface", "SendCounterAndUpdate", true, {K::Int, K::Int}},
    {"MainRoleScriptInterface", "SendEvent", true, {K::Int, K::Int}},
    {"MainRoleScriptInterface", "SendEvent64", true, {K::Int, K::Int, K::Long}},
    {"MainRoleScriptInterface", "GetPlayerType", true, {}},
    {"UIScriptInterface", "ShowHUDMsgError", true, {K::Text}},
    {"UIScriptInterface", "ShowHUDMsg", true, {K::Text}},
    {"UIScriptInterface", "ShowItemGainIconSingle", true, {K::Int, K::Int}},
    {"UIScriptInterface", "ShowWaitBlock", true, {K::Text}},
    {"UIScriptInterface", "HideWaitBlock", true, {}},
    {"UIScriptInterface", "ShowMessageBoxSimple", true, {K::Text, K::Text}},
    {"AudioInterface", "PlayUISound", true, {K::Text, K::Float}},
    {"AudioInterface", "PlaySound", true, {K::Text, K::Float}},
    {"AudioInterface", "PlaySpeech", true, {K::Text, K::Float}},
    {"AudioInterface", "PlayMusic", true, {K::Text}},
    {"AudioInterface", "SetMusicVolume", true, {K::Float}},
  };
  return decls;
}

// The type name used in conversion messages. Value has no case of its own and reads "Object"
// through the default.
const char* ParamKindName(K k) {
  switch (k) {
    case K::Int: return "Int32";
    case K::Float: return "Single";
    case K::Text: return "String";
    case K::Bool: return "Boolean";
    case K::Long: return "Int64";
    case K::Vec2: return "Vector2";
    case K::Vec3: return "Vector3";
    case K::Character: return "PlayerMain";
    case K::ParamSet: return "FunctionParamSet";
    case K::Object: return "Object";
    default: return "Object";
  }
}

// The end of the text counts as a separator, so n separators give n + 1 pieces and empty ones are
// kept: "a||b" gives "a", "" and "b", and an empty text gives one empty piece. Callers that want
// no pieces for an empty text must test for it first.
std::vector<std::string> SplitOn(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t b = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      // Each piece is copied into its own string, so the result does not depend on the text behind
      // s.
      out.emplace_back(s.substr(b, i - b));
      b = i + 1;
    }
  return out;
}

// Machines hold their game mode as "Battle", "Lobby" or "GameMode"; the mode operations take
// any of them, and a fight's own operations find out whether the mode is a fight.
bool IsModeKind(std::string_view k) { return k == "Battle" || k == "Lobby" || k == "GameMode"; }
}  // namespace

// The base binding does nothing and answers a default-constructed value; derived bindings override
// it.
MachineValue FuncBind::Call(const Args&) const { return {}; }

// The part before the first dot: "Battle.GetCur" gives "Battle". A name without a dot has an empty
// category.
std::string FuncBind::CategoryName() const {
  auto p = sName.find('.');
  return p == std::string::npos ? std::string() : sName.substr(0, p);
}
// Cuts at the same first dot as CategoryName, so "Battle.GetCur" gives "GetCur"; a name without a
// dot comes back whole.
std::string FuncBind::ShortName() const {
  auto p = sName.find('.');
  return p == std::string::npos ? sName : sName.substr(p + 1);
}

// Brings one argument to its declared kind or raises MachineError. The numeric, text and truth
// kinds go through the value's own conversions, while vectors and characters must already have the
// right type.
MachineValue FuncBind_Reflection::_ConvertParam(const MachineValue& inp, const ParamInfo& pinfo) {
  try {
    switch (pinfo.kind) {
      case K::Int: return inp.ToInt();
      case K::Float: return inp.ToFloat();
      // None is turned into an empty text here, so a body with a Text parameter need not handle a
      // missing one.
      case K::Text: return inp.IsNone() ? MachineValue(std::string()) : MachineValue(inp.ToText());
      case K::Bool: return inp.ToBool();
      case K::Long:
        // Stricter than Int: a 64-bit value passes unchanged, None becomes 0, and a 32-bit integer
        // is widened on the next line. Any other value raises instead of being converted.
        if (inp.Is<int64_t>() || inp.IsNone()) return inp.IsNone() ? MachineValue(int64_t{0}) : inp;
        if (const int32_t* i = inp.As<int32_t>()) return static_cast<int64_t>(*i);
        throw MachineError("not a 64-bit integer");
      case K::Vec3:
        // None is refused here, unlike for Text, Long and Character, so a vector argument cannot
        // be left empty.
        if (inp.Is<engine::Vector3>()) return inp;
        throw MachineError("not a 3-vector");
      case K::Vec2:
        if (inp.Is<engine::Vector2>()) return inp;
        throw MachineError("not a 2-vector");
      case K::Character: {
        const MachineObject* o = inp.As<MachineObject>();
        // None is let through as "no character", so bodies with a Character parameter must expect
        // it. An object of another kind raises.
        if (inp.IsNone() || (o && o->kind == "PlayerMain")) return inp;
        throw MachineError("not a character");
      }
      // Kinds without a case, such as Value, Object and ParamSet, reach the body unconverted, and
      // the body has to check them itself.
      default: return inp;
    }
  } catch (const MachineError& e) {
    // Rewraps the reason with both type names. A Vec3 parameter given something else ends in "to
    // Vector3, not a 3-vector". Exceptions of other types pass through unchanged.
    throw MachineError("Convert Fail: From " + inp.KindName() + " to " + ParamKindName(pinfo.kind) + ", " + e.what());
  }
}

// Runs a declared operation in three steps: take the object if there is one, convert the
// arguments, call the body. For PlayerMain.SetCountDown, the arguments (player, 3, 1.5) become
// self = player and conv = (3, 1.5).
MachineValue FuncBind_Reflection::Call(const Args& arParams) const {
  MachineValue self;
  size_t first = 0;
  if (!bIsStatic) {
    // A missing object makes the call a quiet no-op. This comes before any conversion, so bad
    // arguments raise nothing in that case.
    if (arParams.empty() || arParams[0].IsNone()) return {};
    self = arParams[0];
    const MachineObject* o = self.As<MachineObject>();
    // The kind must match the class exactly, except that the mode kinds stand in for one another:
    // a "Lobby" object passes this test for a "Battle" operation. The body therefore cannot take
    // the mode's kind for granted.
    if (!o || (o->kind != sClassKind && !(IsModeKind(o->kind) && IsModeKind(sClassKind))))
      throw MachineError("Convert Fail: From " + self.KindName() + " to " + sClassKind + ", not the operation's object");
    first = 1;
  }
  Args conv;
  conv.reserve(arParamInfo.size());
  // The loop follows the declared parameters, not the arguments given. Surplus arguments are
  // ignored, and missing ones are converted from a default-constructed value, so conv has one
  // entry per parameter and bodies can index it without checking its size.
  for (size_t i = 0; i < arParamInfo.size(); ++i) {
    size_t a = first + i;
    conv.push_back(_ConvertParam(a < arParams.size() ? arParams[a] : MachineValue(), arParamInfo[i]));
  }
  // Tested only after the conversion, so a wrong argument raises even while the operation has no
  // body.
  if (!meth) return {};  // the owning class has not supplied the body
  return meth(self, conv);
}

GameFunctionMap::GameFunctionMap() { _InitGameFuncList(); }

// Null for an unknown name. The pointer is shared with the map, so a body that BindImpl sets later
// is also seen by callers that already hold the binding.
std::shared_ptr<FuncBind> GameFunctionMap::GetFuncByName(std::string_view name) const {
  auto it = mapGameFuncBind.find(name);
  return it == mapGameFuncBind.end() ? nullptr : it->second;
}

// Adds an operator under its bare name, with no class prefix. The first registration of a name
// wins: a second one is logged and refused, and the existing entry stays as it was.
bool GameFunctionMap::_RegisterOPFunc(const std::string& name, CSFunc func_, int32_t nParamCount,
                                      eNumberOp eNumber) {
  if (mapGameFuncBind.contains(name)) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Function already registered: " + name);
    return false;
  }
  auto f = std::make_shared<FuncBind_ParamArray>();
  f->sName = name;
  f->nParamCount = nParamCount;
  f->funcCS = std::move(func_);
  // The steps of a flattened number tree have exactly two operand slots, so a numeric form given
  // with any other parameter count is dropped and the entry keeps its default eNumber.
  if (nParamCount == 2) f->eNumber = eNumber;
  mapGameFuncBind.emplace(name, std::move(f));
  return true;
}

// Adds one class operation, refusing duplicates as _RegisterOPFunc does. An empty meth is allowed
// and can be filled in later through BindImpl.
bool GameFunctionMap::_RegisterGameFunc(const std::string& sClassName, const std::string& sFunc, bool bStatic,
                                        std::vector<eParamKind> params, FuncBind_Reflection::Method meth) {
  std::string name = sClassName + "." + sFunc;
  if (mapGameFuncBind.contains(name)) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Function already registered: " + name);
    return false;
  }
  auto f = std::make_shared<FuncBind_Reflection>();
  // Copied here because the last step moves name into the map as the key.
  f->sName = name;
  f->bIsStatic = bStatic;
  f->sClassKind = sClassName;
  for (K k : params) f->arParamInfo.push_back({k});
  // The object counts as a parameter: PlayerMain.SetPos declares one and gets 2, while the static
  // Battle.GetCur gets 0.
  f->nParamCount = static_cast<int32_t>(params.size()) + (bStatic ? 0 : 1);
  f->meth = std::move(meth);
  mapGameFuncBind.emplace(std::move(name), std::move(f));
  return true;
}

// Sets or replaces the body of a declared operation in place, leaving its parameters alone. It
// never creates an entry, so the name must have been registered before.
bool GameFunctionMap::BindImpl(std::string_view name, FuncBind_Reflection::Method meth) {
  auto it = mapGameFuncBind.find(name);
  if (it == mapGameFuncBind.end()) return false;
  // Operators live in the same map but are another binding type; the cast gives null for them and
  // the call answers false.
  auto* r = dynamic_cast<FuncBind_Reflection*>(it->second.get());
  if (!r) return false;
  r->meth = std::move(meth);
  return true;
}

// Unlike the function registrations, a repeated kind and field replaces the earlier accessor
// without a message.
void GameFunctionMap::RegisterField(const std::string& kind, const std::string& field, FieldAccess access) {
  mapFields[kind][field] = std::move(access);
}

// Null when either the kind or the field is unknown. The result points into mapFields, so
// registering the same field again changes what the pointer shows.
const GameFunctionMap::FieldAccess* GameFunctionMap::FindField(const std::string& kind, std::string_view field) const {
  auto k = mapFields.find(kind);
  if (k == mapFields.end()) return nullptr;
  auto f = k->second.find(field);
  return f == k->second.end() ? nullptr : &f->second;
}

// The order matters: BindImpl fails for names that are not in the map yet, so the declarations go
// in before the classes get to bind their bodies.
void GameFunctionMap::_InitGameFuncList() {
  // Without this a second run would find each name taken and log it as a duplicate. It also drops
  // bodies bound earlier; mapFields is left alone.
  mapGameFuncBind.clear();
  for (const GameFuncDecl& d : GameFuncDecls()) _RegisterGameFunc(d.cls, d.func, d.bStatic, d.params);
  ActionNodeUtils::BindGameFuncs(*this);
  ActionMachine::BindGameFuncs(*this);
  ActionNodeUtils::RegisterOperators(*this);
}

// Reads one line of tab-separated columns: function, icon, description, detail, parameter names,
// return, parameter types with defaults, and category. Names "id|time" with "1=Float,0.5" in the
// seventh column give the parameter "time" the type "Float" and the default "0.5".
std::unique_ptr<FuncBindDesc> FuncBindDescMgr::_ParseLine(std::string_view txt) {
  std::vector<std::string> f = SplitOn(txt, '\t');
  // Empty columns count, since SplitOn keeps them, so a line may leave fields blank but not leave
  // out their tabs. Columns past the eighth are ignored.
  if (f.size() < 8) return nullptr;
  auto d = std::make_unique<FuncBindDesc>();
  d->func = f[0];
  d->icon = f[1];
  d->desc = f[2];
  d->detail = f[3];
  // Without the test, an empty column would split into one empty piece and add a nameless
  // parameter.
  if (!f[4].empty())
    for (auto& p : SplitOn(f[4], '|')) d->lstParam.push_back({p, {}, {}});
  d->ret = f[5];
  // Entries refer to parameters by zero-based position, so lstParam has to be filled before this
  // point.
  if (!f[6].empty())
    for (auto& entry : SplitOn(f[6], '|')) {
      auto eq = entry.find('=');
      if (eq == std::string::npos) continue;
      int32_t idx = 0;
      // A bad or out-of-range index skips just this entry; the rest of the line is still used. The
      // range test also protects the access to lstParam below.
      if (!ParseInt(entry.substr(0, eq), idx) || idx < 0 || idx >= static_cast<int32_t>(d->lstParam.size())) continue;
      std::string rest = entry.substr(eq + 1);
      // Only the first comma separates, so a default may contain commas: "0=Vec3,1,2,3" gives the
      // type "Vec3" and the default "1,2,3". An entry without a comma is skipped whole, its type
      // included.
      auto comma = rest.find(',');
      if (comma == std::string::npos) continue;
      d->lstParam[idx].type = rest.substr(0, comma);
      d->lstParam[idx].defaultv = rest.substr(comma + 1);
    }
  d->spec_cat = f[7];
  return d;
}

// Returns a copy, so callers may change it freely. An unknown function gives a default-constructed
// description rather than an error.
FuncBindDesc FuncBindDescMgr::GetByFunc(std::string_view func) const {
  auto it = mapFunc.find(func);
  return it == mapFunc.end() ? FuncBindDesc{} : it->second;
}

}  // namespace ActionNode
