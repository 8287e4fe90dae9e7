/*
 * Binds the function and field names that action machines use to C++ code. WireGameFunctions fills
 * the shared GameFunctionMap once; later each call arrives with a receiver and positional
 * arguments as machine values. Small converters turn these into live pointers or plain values, the
 * target method runs, and its result is wrapped again. Engine objects travel with their anchor,
 * copies are owned by the value, and modes are matched against the current one, so a receiver that
 * is gone yields an empty value instead of a call.
 */
#include "app/ScriptReachWiring.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "battle/Battle.h"
#include "battle/SceneObj.h"
#include "battle/ShootObj.h"
#include "combat/ai/PlayerAI.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "mode/GameMode.h"
#include "mode/SceneScriptInterface.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "scene/GameFunctionMap.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/HUDInfo.h"
#include "ui/UIMessageBox.h"
#include "ui/UIScriptInterface.h"
#include "ui/UIWaitBlock.h"

namespace {

namespace AN = ActionNode;
using AN::Args;
using AN::MachineObject;
using AN::MachineValue;
using engine::Vector3;

AN::GameFunctionMap& Map() { return AN::GameFunctionMap::Instance(); }

// An engine object as a machine value: the anchor is kept, so the value goes stale with it.
MachineValue Held(const char* kind, engine::Object* p) {
  // A null result becomes an empty value, so lookups such as GetTarget or GetBoss can pass their
  // pointer straight in.
  if (!p) return {};
  return MachineObject{kind, p, p->Anchor()};
}
// Turns a value back into a pointer only if the kind matches, the anchor still points to an object
// and that object is the one stored. A "ShootObj" value given where a character is expected fails
// at the kind test and comes out as null.
template <class T>
T* Live(const MachineValue& v, std::string_view kind) {
  const MachineObject* o = v.As<MachineObject>();
  if (!o || o->kind != kind) return nullptr;
  // The cast is unchecked and relies on the kind: a kind read through Live must be created with an
  // anchor in keep, as Held does. Using one kind name for both Held and Owned values would misread
  // keep.
  auto anchor = std::static_pointer_cast<engine::ObjectAnchor>(o->keep);
  if (!anchor || !anchor->ptr || anchor->ptr != o->ptr) return nullptr;
  return dynamic_cast<T*>(anchor->ptr);
}

MachineValue Char(PlayerMain* p) { return Held("PlayerMain", p); }
PlayerMain* Char(const MachineValue& v) { return Live<PlayerMain>(v, "PlayerMain"); }
// A Player is represented by its PlayerMain component; a null player or a missing component both
// end as an empty value.
MachineValue Char(Player* p) { return Char(p ? p->PlayerComponent() : nullptr); }
// A transform has no anchor of its own: its scene object's stands for it.
MachineValue Trans(engine::Transform* t) { return t ? Held("Transform", t->gameObject()) : MachineValue(); }
// The value carries the game object, and the transform is fetched from it on each use, so no
// transform pointer is stored.
engine::Transform* Trans(const MachineValue& v) {
  auto* go = Live<engine::GameObject>(v, "Transform");
  return go ? go->transform() : nullptr;
}
// A value of its own (a copy the machine owns), read through registered fields.
template <class T>
MachineValue Owned(const char* kind, T v) {
  auto p = std::make_shared<T>(std::move(v));
  // The raw pointer is taken before p is moved into the value. The shared pointer keeps the right
  // deleter even once its type is erased, so the copy lives as long as some machine value refers
  // to it.
  void* raw = p.get();
  return MachineObject{kind, raw, std::move(p)};
}
template <class T>
T* OwnedOf(const MachineValue& v, std::string_view kind) {
  // In an owned value keep and ptr are the same address. An anchored value has the anchor in keep
  // and a mode value has nothing there, so both fail this test even if the kind matched.
  const MachineObject* o = v.As<MachineObject>();
  return o && o->kind == kind && o->keep.get() == o->ptr ? static_cast<T*>(o->ptr) : nullptr;
}

// A mode is valid only while it is current (or the running mini battle).
MachineValue ModeValue(const char* kind, GameMode* m) {
  // keep stays empty: the value does not hold the mode alive, and ModeOf decides on each use
  // whether the address still counts.
  return m ? MachineValue(MachineObject{kind, m, nullptr}) : MachineValue();
}
// Only compares the stored address with the current mode and the running mini battle and returns
// one of those, never following the stored pointer itself. The kind is not looked at, so a value
// made as "Battle" also works as receiver of a "Lobby." operation.
GameMode* ModeOf(const MachineValue& self) {
  const MachineObject* o = self.As<MachineObject>();
  if (!o) return nullptr;
  if (GameMode* cur = GameMode::Cur(); cur && o->ptr == static_cast<void*>(cur)) return cur;
  if (GameMode* mini = Battle::sMiniBattle; mini && o->ptr == static_cast<void*>(mini)) return mini;
  return nullptr;
}
// Null when the mode is gone and also when it is current but not a Battle.
Battle* BattleOf(const MachineValue& self) { return dynamic_cast<Battle*>(ModeOf(self)); }

// The five readers from S to L follow the pointer without a test, so the argument must already
// hold exactly the type asked for. When a binding changes the type it reads, the declared
// arguments of that function must change with it.
const std::string& S(const MachineValue& v) { return *v.As<std::string>(); }
int32_t I(const MachineValue& v) { return *v.As<int32_t>(); }
float F(const MachineValue& v) { return *v.As<float>(); }
bool B(const MachineValue& v) { return *v.As<bool>(); }
int64_t L(const MachineValue& v) { return *v.As<int64_t>(); }
// Unlike the scalar readers, this one accepts a value of another type and returns the zero vector
// for it.
Vector3 V(const MachineValue& v) {
  const Vector3* p = v.As<Vector3>();
  return p ? *p : Vector3{};
}

using Body = std::function<MachineValue(const MachineValue&, const Args&)>;
// Attaches a body to a name the map must already know. A name it refuses is logged and skipped, so
// one misspelt binding does not stop those after it.
void On(const std::string& name, Body body) {
  if (!Map().BindImpl(name, std::move(body))) LogMgr::LogError(LogMgr::LOG_FUNCTION, "No game function " + name);
}
// Object-first operations on a character, its parts and a projectile: a stale object gives none.
template <class T, class F>
void OnObj(const std::string& name, T* (*resolve)(const MachineValue&), F f) {
  // The receiver is resolved on each call and not at binding time, because the object can
  // disappear between two calls. resolve and f are captured by copy since the body outlives the
  // function that bound it.
  On(name, [resolve, f](const MachineValue& self, const Args& a) -> MachineValue {
    T* obj = resolve(self);
    if (!obj) return {};
    return f(*obj, a);
  });
}

// Char is overloaded, so its address alone is ambiguous for "const auto self". This name has a
// single signature and can be handed to OnObj and the field helpers.
PlayerMain* CharSelf(const MachineValue& v) { return Char(v); }
// A "PlayerTargetMgr" value really holds the PlayerMain, as stored by the mTargetMgr field in
// RegisterFields. The manager is looked up through the character on each call, so a character
// without one gives null here and the operation is skipped.
PlayerTargetMgr* TargetsSelf(const MachineValue& v) {
  PlayerMain* p = Live<PlayerMain>(v, "PlayerTargetMgr");
  return p ? p->mTargetMgr.get() : nullptr;
}
PlayerAI* AISelf(const MachineValue& v) { return Live<PlayerAI>(v, "PlayerAI"); }
ShootObj* ShootSelf(const MachineValue& v) { return Live<ShootObj>(v, "ShootObj"); }
MachineValue Shoot(ShootObj* s) { return Held("ShootObj", s); }

// A script variable as a machine value: machine values as stored, scalars as themselves.
MachineValue FromAny(const std::any* v) {
  if (!v) return {};
  // Variables written by PlayerMain.SetVar arrive here, because that binding stores the whole
  // machine value inside the any. The tests below serve variables stored as bare C++ values.
  // any_cast wants the exact type, so for example a double or a const char* matches none of them
  // and gives an empty value.
  if (const auto* m = std::any_cast<MachineValue>(v)) return *m;
  if (const auto* i = std::any_cast<int32_t>(v)) return *i;
  if (const auto* f = std::any_cast<float>(v)) return *f;
  if (const auto* b = std::any_cast<bool>(v)) return *b;
  if (const auto* s = std::any_cast<std::string>(v)) return *s;
  if (const auto* l = std::any_cast<int64_t>(v)) return *l;
  return {};
}

// Serves as the whole body of a lambda whose call has no result to return: it runs the expression
// once and returns an empty value. The macro takes a single argument, so commas must sit inside
// parentheses, as they do in an ordinary argument list.
#define NONE(expr) \
  {                \
    expr;          \
    return MachineValue(); \
  }

// Binds the character operations. The index in a[...] is the position of the script argument,
// counted from 0 without the receiver, and the reader around it fixes that argument's type.
void BindCharacter() {
  using P = PlayerMain;
  const auto self = &CharSelf;
  OnObj("PlayerMain.GetID", self, [](P& p, const Args&) { return MachineValue(p.GetID()); });
  // OnObj checks only the receiver. A character passed as an argument that is stale or empty
  // becomes a null pointer here and is handed on as such, as in the other bindings that use
  // Char(a[n]).
  OnObj("PlayerMain.CanBeHitBy", self, [](P& p, const Args& a) { return MachineValue(p.CanBeHitBy(Char(a[0]))); });
  OnObj("PlayerMain.StartAI", self, [](P& p, const Args& a) NONE(p.StartAI(S(a[0]))));
  OnObj("PlayerMain.StopAI", self, [](P& p, const Args&) NONE(p.StopAI()));
  OnObj("PlayerMain.ShakeBody", self, [](P& p, const Args& a) NONE(p.ShakeBody(F(a[0]), F(a[1]), F(a[2]))));
  OnObj("PlayerMain.TransformPoint", self, [](P& p, const Args& a) { return MachineValue(p.TransformPoint(V(a[0]))); });
  OnObj("PlayerMain.TransformDir", self, [](P& p, const Args& a) { return MachineValue(p.TransformDir(V(a[0]))); });
  // The script gets a snapshot: later changes to the character do not show in it, and a fresh
  // state needs another GetStatus call. Its members are read through the "PlayerStatus" fields in
  // RegisterFields.
  OnObj("PlayerMain.GetStatus", self, [](P& p, const Args&) { return Owned("PlayerStatus", p.GetStatus()); });
  OnObj("PlayerMain.GetPos", self, [](P& p, const Args&) { return MachineValue(p.GetPos()); });
  OnObj("PlayerMain.SetAction", self, [](P& p, const Args& a) { return MachineValue(p.SetAction(I(a[0]))); });
  OnObj("PlayerMain.SetActionForce", self, [](P& p, const Args& a) NONE(p.SetActionForce(I(a[0]))));
  OnObj("PlayerMain.SetFaceToPlayer", self,
        [](P& p, const Args& a) { return MachineValue(p.SetFaceToPlayer(Char(a[0]))); });
  OnObj("PlayerMain.SetFace", self, [](P& p, const Args& a) { return MachineValue(p.SetFace(I(a[0]))); });
  OnObj("PlayerMain.GetFace", self, [](P& p, const Args&) { return MachineValue(static_cast<int32_t>(p.GetFace())); });
  OnObj("PlayerMain.GetFaceVector", self, [](P& p, const Args&) { return MachineValue(p.GetFaceVector()); });
  OnObj("PlayerMain.CreateShoot", self,
        [](P& p, const Args& a) { return Shoot(p.CreateShoot(I(a[0]), V(a[1]), V(a[2]), Char(a[3]))); });
  OnObj("PlayerMain.BeHit", self, [](P& p, const Args& a) NONE(p.BeHit(I(a[0]), I(a[1]), Char(a[2]))));
  OnObj("PlayerMain.SetPos", self, [](P& p, const Args& a) {
    const Vector3 v = V(a[0]);
    p.SetPos(v.x, v.y, v.z);
    return MachineValue();
  });
  OnObj("PlayerMain.SetCountDown", self, [](P& p, const Args& a) NONE(p.SetCountDown(I(a[0]), F(a[1]))));
  OnObj("PlayerMain.GetCountDown", self, [](P& p, const Args& a) { return MachineValue(p.GetCountDown(I(a[0]))); });
  // The role is copied, so the value stays readable after the character is gone. A character
  // without role info gives an empty value.
  OnObj("PlayerMain.GetRoleInfo", self, [](P& p, const Args&) -> MachineValue {
    const Def::Role* r = p.GetRoleInfo();
    return r ? Owned("Role", *r) : MachineValue();
  });
  OnObj("PlayerMain.InvokeSkillChain", self, [](P& p, const Args& a) NONE(p.InvokeSkillChain(I(a[0]))));
  OnObj("PlayerMain.GetBeHitPos", self, [](P& p, const Args&) { return MachineValue(p.GetBeHitPos()); });
  OnObj("PlayerMain.ShowDialogText", self, [](P& p, const Args& a) NONE(p.ShowDialogText(S(a[0]), F(a[1]), I(a[2]))));
  // The any wraps the machine value itself, not the scalar inside it, which is the first case
  // FromAny tests. A variable therefore comes back from GetVar with the type it was set with.
  OnObj("PlayerMain.SetVar", self, [](P& p, const Args& a) NONE(p.SetVar(S(a[0]), std::any(a[1]))));
  OnObj("PlayerMain.GetVar", self, [](P& p, const Args& a) { return FromAny(p.GetVar(S(a[0]))); });
  OnObj("PlayerMain.GetLevel", self, [](P& p, const Args&) { return MachineValue(p.GetLevel()); });
  OnObj("PlayerMain.IsValidTarget", self, [](P& p, const Args&) { return MachineValue(p.IsValidTarget()); });
  OnObj("PlayerMain.SetOverallScale", self, [](P& p, const Args& a) NONE(p.SetOverallScale(F(a[0]))));
}

// Binds the targeting operations. Their receiver comes from reading the character's mTargetMgr
// field, and characters found by them go back as anchored "PlayerMain" values, empty when there is
// no target.
void BindTargets() {
  using T = PlayerTargetMgr;
  const auto self = &TargetsSelf;
  OnObj("PlayerTargetMgr.SetTargetTypeFilter", self, [](T& t, const Args& a) NONE(t.SetTargetTypeFilter(S(a[0]))));
  OnObj("PlayerTargetMgr.SetTarget", self, [](T& t, const Args& a) NONE(t.SetTarget(Char(a[0]))));
  OnObj("PlayerTargetMgr.ValidateTarget", self, [](T& t, const Args& a) NONE(t.ValidateTarget(F(a[0]))));
  OnObj("PlayerTargetMgr.GetTargetByIndex", self, [](T& t, const Args& a) { return Char(t.GetTargetByIndex(I(a[0]))); });
  OnObj("PlayerTargetMgr.SetLastHitPlayer", self, [](T& t, const Args& a) NONE(t.SetLastHitPlayer(Char(a[0]))));
  OnObj("PlayerTargetMgr.GetLastHitPlayer", self, [](T& t, const Args&) { return Char(t.GetLastHitPlayer()); });
  OnObj("PlayerTargetMgr.GetLastHitPlayerEllaps", self,
        [](T& t, const Args&) { return MachineValue(t.GetLastHitPlayerEllaps()); });
  OnObj("PlayerTargetMgr.SetLastAttacker", self, [](T& t, const Args& a) NONE(t.SetLastAttacker(Char(a[0]))));
  OnObj("PlayerTargetMgr.GetLastAttacker", self, [](T& t, const Args&) { return Char(t.GetLastAttacker()); });
  OnObj("PlayerTargetMgr.ScanTarget", self,
        [](T& t, const Args& a) NONE(t.ScanTarget(F(a[0]), F(a[1]), F(a[2]), F(a[3]), S(a[4]))));
  // The fifth argument is an integer here but a string in ScanTarget, so the two argument lists
  // are not interchangeable.
  OnObj("PlayerTargetMgr.ScanMultipleTarget", self,
        [](T& t, const Args& a) NONE(t.ScanMultipleTarget(F(a[0]), F(a[1]), F(a[2]), F(a[3]), I(a[4]))));
  OnObj("PlayerTargetMgr.RemoveTarget", self, [](T& t, const Args& a) NONE(t.RemoveTarget(Char(a[0]))));
  // The answer is passed on as the integer 1 or 0, so a machine compares it as a number.
  OnObj("PlayerTargetMgr.TargetExist", self, [](T& t, const Args&) { return MachineValue(int32_t{t.TargetExist() ? 1 : 0}); });
  OnObj("PlayerTargetMgr.GetTarget", self, [](T& t, const Args&) { return Char(t.GetTarget()); });
  OnObj("PlayerTargetMgr.GetRandomTarget", self, [](T& t, const Args&) { return Char(t.GetRandomTarget()); });
  OnObj("PlayerTargetMgr.ClearTarget", self, [](T& t, const Args&) NONE(t.ClearTarget()));
}

// Binds the AI operations. The receiver is the value of the character's mAI field, which carries
// the AI's own anchor, so it goes stale with that AI object.
void BindAI() {
  using A = PlayerAI;
  const auto self = &AISelf;
  OnObj("PlayerAI.AddLog", self, [](A& ai, const Args& a) NONE(ai.AddLog(S(a[0]))));
  OnObj("PlayerAI.PushActionWait", self, [](A& ai, const Args& a) NONE(ai.PushActionWait(F(a[0]))));
  OnObj("PlayerAI.PushActionMove", self, [](A& ai, const Args& a) NONE(ai.PushActionMove(F(a[0]), F(a[1]), F(a[2]))));
  // The first argument is the character to follow, and the three numbers after it keep their
  // order, so a[1] to a[3] map to the second to fourth parameters.
  OnObj("PlayerAI.PushActionFollowMove", self,
        [](A& ai, const Args& a) NONE(ai.PushActionFollowMove(Char(a[0]), F(a[1]), F(a[2]), F(a[3]))));
  OnObj("PlayerAI.PushActionTurnToTarget", self, [](A& ai, const Args&) NONE(ai.PushActionTurnToTarget()));
  OnObj("PlayerAI.PushActionState", self, [](A& ai, const Args& a) NONE(ai.PushActionState(S(a[0]))));
  OnObj("PlayerAI.PushActionAttack", self, [](A& ai, const Args& a) NONE(ai.PushActionAttack(I(a[0]), F(a[1]))));
  OnObj("PlayerAI.PushActionAttackForce", self, [](A& ai, const Args& a) NONE(ai.PushActionAttackForce(I(a[0]), F(a[1]))));
  OnObj("PlayerAI.PushActionAddLog", self, [](A& ai, const Args& a) NONE(ai.PushActionAddLog(S(a[0]))));
  OnObj("PlayerAI.PushActionSkill", self, [](A& ai, const Args& a) NONE(ai.PushActionSkill(I(a[0]))));
  OnObj("PlayerAI.SetMsg", self, [](A& ai, const Args& a) NONE(ai.SetMsg(S(a[0]))));
  OnObj("PlayerAI.ForceUpdate", self, [](A& ai, const Args&) NONE(ai.ForceUpdate()));
  OnObj("PlayerAI.Clear", self, [](A& ai, const Args&) NONE(ai.Clear()));
}

// Binds the projectile operations. The alias is S_ because S is the string reader, which the
// EmitEffect body below still needs.
void BindShoot() {
  using S_ = ShootObj;
  const auto self = &ShootSelf;
  // Casts the integer to the enum without a range check, so the script must pass a number that
  // eTargetSort defines. The bodies using it capture the lambda by copy, as they run long after
  // this function has returned.
  auto sort = [](const MachineValue& v) { return static_cast<PlayerDef::eTargetSort>(I(v)); };
  OnObj("ShootObj.ChangeState", self, [](S_& s, const Args& a) NONE(s.ChangeState(I(a[0]))));
  OnObj("ShootObj.HitDirect", self, [](S_& s, const Args& a) NONE(s.HitDirect(Char(a[0]), I(a[1]))));
  OnObj("ShootObj.SelectTargetExcept", self,
        [sort](S_& s, const Args& a) { return Char(s.SelectTargetExcept(sort(a[0]), F(a[1]), Char(a[2]))); });
  OnObj("ShootObj.SelectTarget", self, [sort](S_& s, const Args& a) { return Char(s.SelectTarget(sort(a[0]), F(a[1]))); });
  OnObj("ShootObj.DeactivateWaitDestroy", self, [](S_& s, const Args&) NONE(s.DeactivateWaitDestroy()));
  OnObj("ShootObj.GetTarget", self, [](S_& s, const Args&) { return Char(s.GetTarget()); });
  OnObj("ShootObj.GetPos", self, [](S_& s, const Args&) { return MachineValue(s.GetPos()); });
  OnObj("ShootObj.GetDir", self, [](S_& s, const Args&) { return MachineValue(s.GetDir()); });
  OnObj("ShootObj.GetLastHit", self, [](S_& s, const Args&) { return Char(s.GetLastHit()); });
  OnObj("ShootObj.EmitEffect", self, [](S_& s, const Args& a) NONE(s.EmitEffect(S(a[0]), V(a[1]))));
  OnObj("ShootObj.SetTeam", self, [](S_& s, const Args& a) NONE(s.SetTeam(I(a[0]))));
}

// Accepts the parameters either as text, from which a set is constructed, or as an owned
// FunctionParamSet, which is copied. Anything else, an empty value included, gives an empty set
// and not an error.
FunctionParamSet ParamsOf(const MachineValue& v) {
  if (const auto* s = v.As<std::string>()) return FunctionParamSet(*s);
  if (const auto* fps = OwnedOf<FunctionParamSet>(v, "FunctionParamSet")) return *fps;
  return {};
}

// The game-mode operations, under "Battle." and "Lobby." alike.
void BindModes() {
  // Needs no receiver: it is where a machine gets the battle value it then uses as receiver.
  // Without a current battle the value is empty, and operations called on it do nothing.
  On("Battle.GetCur", [](const MachineValue&, const Args&) { return ModeValue("Battle", Battle::Cur()); });
  // Registers one body under both class prefixes, so the eight operations below fill sixteen
  // names: "StartLogic" becomes "Battle.StartLogic" and "Lobby.StartLogic". The prefix does not
  // restrict the receiver, since ModeOf accepts whichever mode is current.
  auto onMode = [](const std::string& op, std::function<MachineValue(GameMode&, const Args&)> f) {
    for (const char* cls : {"Battle.", "Lobby."})
      On(cls + op, [f](const MachineValue& self, const Args& a) -> MachineValue {
        GameMode* m = ModeOf(self);
        return m ? f(*m, a) : MachineValue();
      });
  };
  onMode("GetNPCByIdx", [](GameMode& m, const Args& a) { return Char(m.GetNPCByIdx(I(a[0]))); });
  onMode("GetNPCBySn", [](GameMode& m, const Args& a) { return Char(m.GetNPCBySn(I(a[0]))); });
  onMode("NPCExist", [](GameMode& m, const Args&) { return MachineValue(m.NPCExist()); });
  onMode("SpawnNPCBySerial", [](GameMode& m, const Args& a) NONE(m.SpawnNPCBySerial(I(a[0]))));
  onMode("StartLogic", [](GameMode& m, const Args& a) NONE(m.StartLogic(S(a[0]), S(a[1]))));
  onMode("StopLogic", [](GameMode& m, const Args& a) NONE(m.StopLogic(S(a[0]))));
  onMode("StartMachine", [](GameMode& m, const Args& a) NONE(m.StartMachine(S(a[0]))));
  onMode("StartMachineWithParams", [](GameMode& m, const Args& a) NONE(m.StartMachineWithParams(S(a[0]), ParamsOf(a[1]))));
}

void BindBattle() {
  // Like onMode, but the receiver must also be a Battle. Called on a lobby the operation is
  // skipped and returns an empty value, so operations that need only a GameMode belong in
  // BindModes.
  auto onB = [](const std::string& op, std::function<MachineValue(Battle&, const Args&)> f) {
    On("Battle." + op, [f](const MachineValue& self, const Args& a) -> MachineValue {
      Battle* b = BattleOf(self);
      return b ? f(*b, a) : MachineValue();
    });
  };
  using Bt = Battle;
  onB("SetHoldLogicForPlayers", [](Bt& b, const Args& a) NONE(b.SetHoldLogicForPlayers(B(a[0]))));
  onB("InstantKill", [](Bt& b, const Args& a) NONE(b.InstantKill(Char(a[0]))));
  onB("InstantKillQuiet", [](Bt& b, const Args& a) NONE(b.InstantKillQuiet(Char(a[0]))));
  onB("SetCountDownKillEvent",
      [](Bt& b, const Args& a) NONE(b.SetCountDownKillEvent(I(a[0]), I(a[1]), I(a[2]), I(a[3]), S(a[4]))));
  onB("SetKillGroupCountEvent", [](Bt& b, const Args& a) NONE(b.SetKillGroupCountEvent(I(a[0]), I(a[1]), S(a[2]))));
  onB("ShowDialog", [](Bt& b, const Args& a) NONE(b.ShowDialog(I(a[0]))));
  onB("GetSelfPlayer", [](Bt& b, const Args&) { return Char(b.GetSelfPlayer()); });
  onB("GetBoss", [](Bt& b, const Args&) { return Char(b.GetBoss()); });
  // Character ids are 64 bit and are read with L; the serials and indices used by the other
  // lookups are 32 bit and read with I.
  onB("GetPlayerByID", [](Bt& b, const Args& a) { return Char(b.GetPlayerByID(L(a[0]))); });
  onB("InvokeSceneEvent", [](Bt& b, const Args& a) NONE(b.InvokeSceneEvent(I(a[0]), I(a[1]))));
  onB("InvokeSceneEventForce", [](Bt& b, const Args& a) NONE(b.InvokeSceneEventForce(I(a[0]), I(a[1]))));
  onB("GetNPCBySerial", [](Bt& b, const Args& a) { return Char(b.GetNPCBySerial(I(a[0]))); });
  onB("GetNPCGroupRemain", [](Bt& b, const Args& a) { return MachineValue(b.GetNPCGroupRemain(I(a[0]))); });
  onB("GetSceneObjBySerial", [](Bt& b, const Args& a) { return Held("SceneObj", b.GetSceneObjBySerial(I(a[0]))); });
  onB("GetSceneObjWithTag", [](Bt& b, const Args& a) { return Held("SceneObj", b.GetSceneObjWithTag(S(a[0]))); });
  onB("SpawnPubEffect", [](Bt& b, const Args& a) { return Held("GameObject", b.SpawnPubEffect(S(a[0]), V(a[1]))); });
  onB("GetTotalSectionCount", [](Bt& b, const Args&) { return MachineValue(b.GetTotalSectionCount()); });
  onB("SetBlockerZone", [](Bt& b, const Args& a) NONE(b.SetBlockerZone(I(a[0]), B(a[1]))));
  onB("SpawnNPC", [](Bt& b, const Args& a) { return MachineValue(b.SpawnNPC(I(a[0]), I(a[1]), I(a[2]), V(a[3]), I(a[4]))); });
  // Takes the arguments of SpawnNPC in the same order plus a 64-bit sixth one.
  onB("SpawnNPCSummon", [](Bt& b, const Args& a) {
    return MachineValue(b.SpawnNPCSummon(I(a[0]), I(a[1]), I(a[2]), V(a[3]), I(a[4]), L(a[5])));
  });
  onB("SpawnNPCInSceneNPC", [](Bt& b, const Args& a) { return MachineValue(b.SpawnNPCInSceneNPC(I(a[0]))); });
  onB("CutScene", [](Bt& b, const Args& a) NONE(b.CutScene(I(a[0]), S(a[1]), S(a[2]), I(a[3]))));
  onB("DestroyAllEnemyQuiet", [](Bt& b, const Args&) NONE(b.DestroyAllEnemyQuiet()));
  onB("SetPauseAll", [](Bt& b, const Args& a) NONE(b.SetPauseAll(B(a[0]))));
  // The character comes first here, so each later argument sits one place further than in
  // PlayerMain.CreateShoot, where the character is the receiver.
  onB("CreateShoot",
      [](Bt& b, const Args& a) { return Shoot(b.CreateShoot(Char(a[0]), I(a[1]), V(a[2]), V(a[3]), Char(a[4]))); });
  onB("CreateHiddenNPC", [](Bt& b, const Args& a) { return Char(b.CreateHiddenNPC(I(a[0]), I(a[1]), F(a[2]))); });
  onB("GetLastDeadNPC", [](Bt& b, const Args&) { return Char(b.GetLastDeadNPC()); });
  onB("ScanOneTarget", [](Bt& b, const Args& a) {
    return Char(b.ScanOneTarget(I(a[0]), F(a[1]), F(a[2]), F(a[3]), F(a[4]), S(a[5])));
  });
  // The function is static, yet it still goes through onB, so without a valid battle as receiver
  // the result is empty and no team number.
  onB("NegativeTeam", [](Bt&, const Args& a) { return MachineValue(Battle::NegativeTeam(I(a[0]))); });
  onB("RepositionCameraRef", [](Bt& b, const Args& a) NONE(b.RepositionCameraRef(F(a[0]), F(a[1]))));
}

// Null while there is no main role, so the bindings that read it directly test it first and choose
// their own fallback.
MainRole* Me() { return PlayerManager::CurMainRole(); }

// Binds operations that belong to no object: scene, main role, UI and audio. They go through On
// and ignore the receiver, so it may be empty, and whatever they need is found through static
// calls or the current instance.
void BindScriptInterfaces() {
  using SSI = ScriptInterface::SceneScriptInterface;
  On("SceneScriptInterface.ModelGetChild", [](const MachineValue&, const Args& a) { return Trans(SSI::ModelGetChild(S(a[0]))); });
  On("SceneScriptInterface.ModelPlayAnm", [](const MachineValue&, const Args& a) NONE(SSI::ModelPlayAnm(S(a[0]), S(a[1]))));
  On("SceneScriptInterface.ModelShowChild", [](const MachineValue&, const Args& a) NONE(SSI::ModelShowChild(S(a[0]))));
  On("SceneScriptInterface.ModelHideChild", [](const MachineValue&, const Args& a) NONE(SSI::ModelHideChild(S(a[0]))));
  // Textures reach machines by name.
  On("SceneScriptInterface.ModelSetTexture", [](const MachineValue&, const Args& a) {
    // The type is tested here in place of calling S, so a texture argument that is not a string
    // leaves the model as it is.
    if (const auto* tex = a[1].As<std::string>()) SSI::ModelSetTexture(S(a[0]), *tex);
    return MachineValue();
  });
  // A transform value whose game object is gone is passed to PlayEffect as null.
  On("SceneScriptInterface.PlayEffect",
     [](const MachineValue&, const Args& a) { return Held("GameObject", SSI::PlayEffect(Trans(a[0]), S(a[1]))); });
  // The position comes as three separate numbers and the effect name is the fourth argument. The
  // effect is spawned by the current battle, so outside a battle nothing appears and the result is
  // empty.
  On("SceneScriptInterface.PlayEffectPos", [](const MachineValue&, const Args& a) -> MachineValue {
    Battle* b = Battle::Cur();
    return b ? Held("GameObject", b->SpawnPubEffect(S(a[3]), {F(a[0]), F(a[1]), F(a[2])})) : MachineValue();
  });
  On("SceneScriptInterface.GroundY", [](const MachineValue&, const Args& a) { return MachineValue(SSI::GroundY(F(a[0]), F(a[1]))); });
  On("SceneScriptInterface.GroundPos", [](const MachineValue&, const Args& a) { return MachineValue(SSI::GroundPos(V(a[0]))); });
  On("SceneScriptInterface.CamShake", [](const MachineValue&, const Args& a) NONE(SSI::CamShake(F(a[0]), F(a[1]), F(a[2]))));

  using MRI = ScriptInterface::MainRoleScriptInterface;
  On("MainRoleScriptInterface.GetSelf", [](const MachineValue&, const Args&) { return Char(Me()); });
  On("MainRoleScriptInterface.GetSelfId",
     [](const MachineValue&, const Args&) { return MachineValue(Me() ? Me()->mRoleInfo.id() : int64_t{0}); });
  // The second argument doubles as the fallback: called with (7, 3) while there is no main role,
  // it returns 3. GetCounterConfNumWVIP below also passes its second argument on but falls back to
  // 0.
  On("MainRoleScriptInterface.GetCounterNum", [](const MachineValue&, const Args& a) {
    return MachineValue(Me() ? Me()->GetCounterNum(I(a[0]), I(a[1])) : I(a[1]));
  });
  On("MainRoleScriptInterface.GetCounterConfNumWVIP", [](const MachineValue&, const Args& a) {
    return MachineValue(Me() ? Me()->GetCounterConfNumWVIP(I(a[0]), I(a[1])) : int32_t{0});
  });
  On("MainRoleScriptInterface.SendCounter", [](const MachineValue&, const Args& a) NONE(MRI::SendCounter(I(a[0]), I(a[1]))));
  On("MainRoleScriptInterface.SendCounterAndUpdate",
     [](const MachineValue&, const Args& a) NONE(MRI::SendCounterAndUpdate(I(a[0]), I(a[1]))));
  On("MainRoleScriptInterface.SendEvent", [](const MachineValue&, const Args& a) NONE(MRI::SendEvent(I(a[0]), I(a[1]))));
  On("MainRoleScriptInterface.SendEvent64",
     [](const MachineValue&, const Args& a) NONE(MRI::SendEvent64(I(a[0]), I(a[1]), L(a[2]))));
  On("MainRoleScriptInterface.GetPlayerType",
     [](const MachineValue&, const Args&) { return MachineValue(Me() ? Me()->mRoleInfo.cls() : int32_t{0}); });

  // Both HUD messages use the same call; this one passes red explicitly, while ShowHUDMsg leaves
  // the colour to the function's default.
  On("UIScriptInterface.ShowHUDMsgError",
     [](const MachineValue&, const Args& a) NONE(HUDInfo::ShowErrorMsg(S(a[0]), engine::Color{1, 0, 0, 1})));
  On("UIScriptInterface.ShowHUDMsg", [](const MachineValue&, const Args& a) NONE(HUDInfo::ShowErrorMsg(S(a[0]))));
  On("UIScriptInterface.ShowItemGainIconSingle", [](const MachineValue&, const Args& a)
         NONE(ScriptInterface::UIScriptInterface::ShowItemGainIconSingle(I(a[0]), I(a[1]))));
  On("UIScriptInterface.ShowWaitBlock", [](const MachineValue&, const Args& a) NONE(UIWaitBlock::ShowUI(S(a[0]))));
  On("UIScriptInterface.HideWaitBlock", [](const MachineValue&, const Args&) NONE(UIWaitBlock::HideUI()));
  On("UIScriptInterface.ShowMessageBoxSimple",
     [](const MachineValue&, const Args& a) NONE(UIMessageBox::ShowMessage(S(a[0]), S(a[1]))));

  using T = PubAudioPlayer::ePubAudioType;
  // Builds the body for one kind of sound. The type is captured by copy, so the three bindings
  // below share the code and differ only in that value. Scripts give the name and one number; the
  // third parameter is fixed at 1. Without a current player the request is dropped.
  auto sound = [](T type) {
    return [type](const MachineValue&, const Args& a) {
      if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlaySound(S(a[0]), F(a[1]), 1.0f, type);
      return MachineValue();
    };
  };
  On("AudioInterface.PlayUISound", sound(T::ui2));
  On("AudioInterface.PlaySound", sound(T::pub));
  On("AudioInterface.PlaySpeech", sound(T::speech));
  On("AudioInterface.PlayMusic", [](const MachineValue&, const Args& a) {
    if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlayMusic(S(a[0]));
    return MachineValue();
  });
  On("AudioInterface.SetMusicVolume", [](const MachineValue&, const Args& a) {
    if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->SetMusicVolume(F(a[0]));
    return MachineValue();
  });
}

// The public fields the reflection operations reach, per kind; the others stay closed.
template <class Obj, class Get>
void Field(const char* kind, const char* name, Obj* (*resolve)(const MachineValue&), Get get) {
  // Only a getter is supplied and the setter is left empty, which makes the field read-only. The
  // getter resolves the object on each read, so a stale one gives an empty value.
  Map().RegisterField(kind, name, {[resolve, get](const MachineValue& o) -> MachineValue {
                                     Obj* p = resolve(o);
                                     return p ? MachineValue(get(*p)) : MachineValue();
                                   },
                                   {}});
}
template <class Obj, class U>
void RWField(const char* kind, const char* name, Obj* (*resolve)(const MachineValue&), U Obj::*member) {
  Map().RegisterField(kind, name,
                      {[resolve, member](const MachineValue& o) -> MachineValue {
                         // The getter wraps the member with its own type, so scripts read an int32
                         // field as an integer and a Vector3 field as a vector.
                         Obj* p = resolve(o);
                         return p ? MachineValue(p->*member) : MachineValue();
                       },
                       [resolve, member](const MachineValue& o, const MachineValue& v) {
                         // A write to an object that is gone is dropped without a message.
                         Obj* p = resolve(o);
                         if (!p) return;
                         // The member's type picks the conversion at compile time, and only the
                         // matching branch is compiled in. A member of a type not listed here
                         // would still be readable, but writes to it would do nothing, so
                         // registering such a type needs a new branch.
                         if constexpr (std::is_same_v<U, bool>) p->*member = v.ToBool();
                         else if constexpr (std::is_same_v<U, int32_t>) p->*member = v.ToInt();
                         else if constexpr (std::is_same_v<U, float>) p->*member = v.ToFloat();
                         else if constexpr (std::is_same_v<U, int64_t>) {
                           // A 64-bit value is stored whole, which ids such as lSummonerID need;
                           // going through ToInt is only for values of other types.
                           if (const int64_t* l = v.As<int64_t>()) p->*member = *l;
                           else p->*member = v.ToInt();
                         } else if constexpr (std::is_same_v<U, Vector3>) {
                           // There is no conversion to a vector, so a value of another type leaves
                           // the member unchanged, unlike V, which would give zero.
                           if (const Vector3* x = v.As<Vector3>()) p->*member = *x;
                         }
                       }});
}

// Status and role values are copies owned by the script, so their resolvers never reach the
// character. Their fields are registered without setters; a write would change only the copy.
PlayerStatus* StatusOf(const MachineValue& v) { return OwnedOf<PlayerStatus>(v, "PlayerStatus"); }
Def::Role* RoleOf(const MachineValue& v) { return OwnedOf<Def::Role>(v, "Role"); }
SceneObj* SceneObjOf(const MachineValue& v) { return Live<SceneObj>(v, "SceneObj"); }
Battle* BattleSelf(const MachineValue& v) { return BattleOf(v); }

// Lists which members machines may read or write. RWField opens a member both ways and needs a
// plain data member of a type its setter handles; Field takes a function, which suits accessors
// and enums. The first argument must equal the kind the value was created with, or the resolver
// returns null.
void RegisterFields() {
  RWField("PlayerMain", "nBeHitCombo", &CharSelf, &PlayerMain::nBeHitCombo);
  RWField("PlayerMain", "lSummonerID", &CharSelf, &PlayerMain::lSummonerID);
  RWField("PlayerMain", "nShootIDGen", &CharSelf, &PlayerMain::nShootIDGen);
  Field("PlayerMain", "bStarted", &CharSelf, [](PlayerMain& p) { return p.bStarted; });
  // The character's parts are reached through it, so they go stale with it.
  Map().RegisterField("PlayerMain", "mTargetMgr", {[](const MachineValue& o) -> MachineValue {
                                                     PlayerMain* p = Char(o);
                                                     if (!p || !p->mTargetMgr) return {};
                                                     // The pointer is converted to engine::Object first
                                                     // because Live compares it with the anchor's pointer
                                                     // and both must be the same address. A PlayerMain
                                                     // pointer stored directly could differ if the base
                                                     // does not lie at the start of the object.
                                                     return MachineObject{"PlayerTargetMgr", static_cast<engine::Object*>(p), p->Anchor()};
                                                   },
                                                   {}});
  Map().RegisterField("PlayerMain", "mAI", {[](const MachineValue& o) -> MachineValue {
                                              PlayerMain* p = Char(o);
                                              // Held adds the AI's own anchor and gives an empty
                                              // value when the character has no AI, so mAI needs
                                              // no separate null test.
                                              return p ? Held("PlayerAI", p->mAI) : MachineValue();
                                            },
                                            {}});
  Field("PlayerStatus", "pos", &StatusOf, [](PlayerStatus& s) { return s.pos; });
  Field("PlayerStatus", "face", &StatusOf, [](PlayerStatus& s) { return s.face; });
  Field("PlayerStatus", "team", &StatusOf, [](PlayerStatus& s) { return s.team; });
  Field("PlayerStatus", "hp", &StatusOf, [](PlayerStatus& s) { return s.hp; });
  Field("PlayerStatus", "hpmax", &StatusOf, [](PlayerStatus& s) { return s.hpmax; });
  Field("PlayerStatus", "state", &StatusOf, [](PlayerStatus& s) { return s.state; });
  Field("PlayerStatus", "isnpc", &StatusOf, [](PlayerStatus& s) { return s.isnpc; });
  Field("PlayerStatus", "behitcombo", &StatusOf, [](PlayerStatus& s) { return s.behitcombo; });
  // The casts bring the message's values to the integer types a machine value holds, and the name
  // is copied into a string of its own.
  Field("Role", "id", &RoleOf, [](Def::Role& r) { return static_cast<int64_t>(r.id()); });
  Field("Role", "cls", &RoleOf, [](Def::Role& r) { return static_cast<int32_t>(r.cls()); });
  Field("Role", "lvl", &RoleOf, [](Def::Role& r) { return static_cast<int32_t>(r.lvl()); });
  Field("Role", "name", &RoleOf, [](Def::Role& r) { return std::string(r.name()); });
  RWField("ShootObj", "nTeam", &ShootSelf, &ShootObj::nTeam);
  RWField("ShootObj", "vTargetPos", &ShootSelf, &ShootObj::vTargetPos);
  RWField("ShootObj", "fCurFrame", &ShootSelf, &ShootObj::fCurFrame);
  RWField("ShootObj", "mvLastPos", &ShootSelf, &ShootObj::mvLastPos);
  RWField("ShootObj", "vStartDir", &ShootSelf, &ShootObj::vStartDir);
  RWField("ShootObj", "nUniqueIDByPlayer", &ShootSelf, &ShootObj::nUniqueIDByPlayer);
  Field("SceneObj", "mHP", &SceneObjOf, [](SceneObj& s) { return s.mHP; });
  Field("SceneObj", "mCurStateTime", &SceneObjOf, [](SceneObj& s) { return s.mCurStateTime; });
  RWField("Battle", "mBattleTimeEllaps", &BattleSelf, &Battle::mBattleTimeEllaps);
  RWField("Battle", "mHoldBattleLogic", &BattleSelf, &Battle::mHoldBattleLogic);
  RWField("Battle", "bStopBattleTime", &BattleSelf, &Battle::bStopBattleTime);
  RWField("Battle", "bPauseEverything", &BattleSelf, &Battle::bPauseEverything);
  RWField("Battle", "bAutoStartBattle", &BattleSelf, &Battle::bAutoStartBattle);
  RWField("Battle", "bAllowPause", &BattleSelf, &Battle::bAllowPause);
  RWField("Battle", "bNoSlowMotionAtResult", &BattleSelf, &Battle::bNoSlowMotionAtResult);
  RWField("Battle", "nShootIDGen", &BattleSelf, &Battle::nShootIDGen);
  // The state is an enum and is exposed as its integer value, read-only, so renumbering the enum
  // would change what machines compare against.
  Field("Battle", "mState", &BattleSelf, [](Battle& b) { return static_cast<int32_t>(b.mState); });
}

#undef NONE

}  // namespace

// The map has to know the function names before this runs, since On only attaches bodies to
// existing ones. The calls use names that do not overlap, so their order among themselves has no
// effect.
void WireGameFunctions() {
  BindCharacter();
  BindTargets();
  BindAI();
  BindShoot();
  BindModes();
  BindBattle();
  BindScriptInterfaces();
  RegisterFields();
}
