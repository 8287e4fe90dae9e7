/*
 * Describes to Lua the engine, core and script classes that scripts may use, and publishes their
 * static tables as globals. The work has two stages: DescribeClasses fills in the class
 * descriptions once per process, then Publish sets the tables in the current Lua environment. A
 * script's call arrives at one of the small lambdas here, which fix the argument types and pass it
 * on to the C++ class. Function parameters cross in both directions through ToParam and ToLua,
 * which must stay inverses of each other for values that come from Lua.
 */
#include "script/ScriptLuaBinding.h"

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/AppConfig.h"
#include "core/FixPoint.h"
#include "core/FunctionParamSet.h"
#include "core/GameUtils.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfigMgrInterface.h"
#include "script/GameMasterProc.h"
#include "script/GameModule.h"
#include "script/AudioInterface.h"
#include "script/MainRoleScriptInterface.h"
#include "script/NetworkScriptInterface.h"
#include "script/ProtoLua.h"
#include "script/ScriptContainers.h"
#include "script/ScriptMgr.h"
#include "script/SystemScriptInterface.h"

namespace {

using lua::LuaValue;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

// A Lua value as a parameter: scalars as themselves, anything else kept as the Lua value.
FunctionParam::Value ToParam(const LuaValue& v) {
  switch (v.GetType()) {
    case LuaValue::Type::Nil: return {};
    case LuaValue::Type::Boolean: return v.ToBool();
    case LuaValue::Type::Integer: return v.ToInt64();
    case LuaValue::Type::Number: return v.ToNumber();
    case LuaValue::Type::String: return v.ToString();
    // Tables, functions and objects are wrapped whole as a LuaValue inside the any. ToLua looks
    // for exactly that type, so storing anything else here would come back as nil.
    default: return FunctionParam::ObjectRef{std::any(v)};
  }
}

// The way back from ToParam: an empty parameter becomes nil, and scalars become Lua scalars.
LuaValue ToLua(const FunctionParam::Value& v) {
  return std::visit(
      [](const auto& x) -> LuaValue {
        using X = std::decay_t<decltype(x)>;
        // The branch is picked at compile time for each alternative of the variant, so the general
        // constructor call at the end is compiled only for the scalar types.
        if constexpr (std::is_same_v<X, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<X, FunctionParam::ObjectRef>) {
          // The pointer form of any_cast returns null on a mismatch and does not throw. A
          // reference that C++ code filled with some other type thus reaches the script as nil.
          const auto* lv = std::any_cast<LuaValue>(&x.obj);
          return lv ? *lv : LuaValue();
        } else {
          return LuaValue(x);
        }
      },
      v);
}

// A list of parameters from Lua: FunctionParam objects or {name =, value =} tables.
void SetParamList(FunctionParamSet& s, const lua::LuaTable& t) {
  // Built apart and moved in at the end, so the set keeps its old parameters if reading an entry
  // throws. An invalid table leaves this empty and so clears the set.
  std::vector<FunctionParam> list;
  if (t.IsValid())
    for (int64_t i = 1, n = t.Length(); i <= n; ++i) {
      LuaValue e = t.Get(i);
      if (const FunctionParam* p = e.ToObject<FunctionParam>()) {
        // The parameter is copied: if the script later gives that object a new name or value, the
        // set does not see it.
        list.push_back(*p);
      } else if (lua::LuaTable et = e.ToTable(); et.IsValid()) {
        // {name = "hp", value = 3} becomes the parameter "hp" with the integer 3, and a missing
        // value gives an empty parameter. An entry that is neither a FunctionParam nor a table is
        // skipped without an error, so the set can end up shorter than the table.
        list.push_back({et.Get("name").ToString(), ToParam(et.Get("value"))});
      }
    }
  s.lstParam = std::move(list);
}

// The three engine object classes offer properties to read plus a few methods, and none has a
// static function, so a script gets such objects only from other calls or from C++. Vector2,
// Vector3 and Color can be made with New, and their components can be both read and assigned.
void DescribeEngineTypes() {
  lua::Class<engine::Component>("Component")
      .ReadOnly("name", [](engine::Component& c) { return c.name(); })
      .ReadOnly("gameObject", [](engine::Component& c) { return c.gameObject(); });
  lua::Class<engine::GameObject>("GameObject")
      .ReadOnly("name", [](engine::GameObject& g) { return g.name(); })
      .ReadOnly("transform", [](engine::GameObject& g) { return g.transform(); })
      .ReadOnly("layer", [](engine::GameObject& g) { return g.layer(); })
      .ReadOnly("activeSelf", [](engine::GameObject& g) { return g.activeSelf(); })
      .Method("SetActive", [](engine::GameObject& g, bool on) { g.SetActive(on); });
  // A transform has no name of its own here; the one shown is that of its game object.
  lua::Class<engine::Transform>("Transform")
      .ReadOnly("name", [](engine::Transform& t) { return t.gameObject()->name(); })
      .ReadOnly("gameObject", [](engine::Transform& t) { return t.gameObject(); })
      .ReadOnly("parent", [](engine::Transform& t) { return t.parent(); })
      .Method("Find", [](engine::Transform& t, std::string_view path) { return t.Find(path); });
  lua::Class<Vector2>("Vector2")
      .Static("New", [](float x, float y) { return Vector2{x, y}; })
      .Property("x", &Vector2::x)
      .Property("y", &Vector2::y);
  lua::Class<Vector3>("Vector3")
      .Static("New", [](float x, float y, float z) { return Vector3{x, y, z}; })
      .Property("x", &Vector3::x)
      .Property("y", &Vector3::y)
      .Property("z", &Vector3::z);
  lua::Class<Color>("Color")
      .Static("New", [](float r, float g, float b, float a) { return Color{r, g, b, a}; })
      .Property("r", &Color::r)
      .Property("g", &Color::g)
      .Property("b", &Color::b)
      .Property("a", &Color::a);
}

// Values pass through ToParam on the way in and ToLua on the way out, so a table or function
// stored by a script comes back as the same Lua value. Reading lstParam yields a copy of the list:
// to change the set, a script assigns a whole new list, which SetParamList reads, or calls Set.
void DescribeFunctionParamSet() {
  lua::Class<FunctionParam>("FunctionParam")
      .Static("New", [](std::string name, LuaValue v) { return FunctionParam{std::move(name), ToParam(v)}; })
      .Property("name", &FunctionParam::name)
      .Property("value", [](FunctionParam& p) { return ToLua(p.value); },
                [](FunctionParam& p, LuaValue v) { p.value = ToParam(v); });
  lua::Class<FunctionParamSet>("FunctionParamSet")
      .Static("New",
              [](lua::LuaValues args) {
                auto s = std::make_shared<FunctionParamSet>();
                // The arguments come as a list, so New works without any. A first argument that is
                // not text is ignored, which gives an empty set just as no argument does.
                if (!args.empty() && args[0].GetType() == LuaValue::Type::String) s->Parse(args[0].ToString());
                return s;
              })
      // Scripts hold no XML element: they give the element's text. Text that is no element
      // gives an empty set.
      .Static("ParseXml",
              [](std::string_view xml) {
                pugi::xml_document doc;
                auto s = std::make_shared<FunctionParamSet>();
                // Loaded by pointer and length, since a string_view need not end in a zero. The
                // document lives only until this lambda returns, while the set is handed on to the
                // script.
                if (doc.load_buffer(xml.data(), xml.size())) *s = FunctionParamSet::ParseXml(doc.document_element());
                return s;
              })
      .Method("Parse", [](FunctionParamSet& s, std::string_view p) { s.Parse(p); })
      .Method("Set", [](FunctionParamSet& s, std::string_view n, LuaValue v) { s.Set(n, ToParam(v)); })
      .Method("Get", [](FunctionParamSet& s, std::string_view n, LuaValue def) { return ToLua(s.Get(n, ToParam(def))); })
      .Method("GetS", [](FunctionParamSet& s, std::string_view n) { return s.GetS(n); })
      .Method("GetI", [](FunctionParamSet& s, std::string_view n, int32_t d) { return s.GetI(n, d); })
      .Method("GetF", [](FunctionParamSet& s, std::string_view n, float d) { return s.GetF(n, d); })
      .Method("ToString", &FunctionParamSet::ToString)
      .Method("MergeFrom", [](FunctionParamSet& s, const FunctionParamSet& o) { s.MergeFrom(o); })
      .Property("lstParam", [](FunctionParamSet& s) { return s.lstParam; },
                [](FunctionParamSet& s, lua::LuaTable t) { SetParamList(s, t); });
}

// New takes the ordinary float value, while nValue opens the stored number itself to reading and
// writing. The factor between the two is the business of FixPoint, so scripts should go through
// the conversion functions and not compute nValue themselves.
void DescribeFixPoint() {
  lua::Class<FixPoint>("FixPoint")
      .Static("New", [](float f) { return FixPoint(f); })
      .Static("FloatToFixPoint", [](float f) { return FixPoint::FloatToFixPoint(f); })
      .Static("FixPointToFloat", [](int32_t n) { return FixPoint::FixPointToFloat(n); })
      .Property("nValue", &FixPoint::nValue)
      .Method("ToFloat", &FixPoint::ToFloat)
      .Method("Equals", [](FixPoint& a, const FixPoint& b) { return a.Equals(b); })
      .Method("GetHashCode", &FixPoint::GetHashCode)
      .Method("ToString", [](FixPoint& f, lua::LuaValues format) {
        // A missing format and an explicit nil are treated alike. The emptiness test must come
        // first, because format[0] does not exist when no argument was given.
        return format.empty() || format[0].IsNil() ? f.ToString() : f.ToString(format[0].ToString());
      });
}

// The lambda signatures are the contract with scripts: they state which C++ type each Lua argument
// is converted to, and changing one changes what scripts may pass. Calls with a fixed result type
// return it directly; the component lookups wrap theirs with LuaValue::Object.
void DescribeGameUtils() {
  using G = GameUtils;
  lua::Class<G>("GameUtils")
      .Static("String2Float", [](std::string_view s) { return G::String2Float(s); })
      .Static("String2FloatList", [](std::string_view s) { return G::String2FloatList(s); })
      .Static("String2IntList", [](std::string_view s) { return G::String2IntList(s); })
      .Static("String2Vector2", [](std::string_view s) { return G::String2Vector2(s); })
      .Static("String2Vector3", [](std::string_view s) { return G::String2Vector3(s); })
      .Static("StringHex2Color", [](std::string_view s) { return G::StringHex2Color(s); })
      .Static("GrayToColor", [](float gray) { return G::GrayToColor(gray); })
      .Static("Vector22String", [](const Vector2& v) { return G::Vector22String(v); })
      .Static("Vector32String", [](const Vector3& v) { return G::Vector32String(v); })
      .Static("TrimFloatZeros", [](std::string_view s) { return G::TrimFloatZeros(s); })
      .Static("StringSplit", [](std::string_view s, std::string_view sep) { return G::StringSplit(s, sep); })
      .Static("GetFileName", [](std::string_view s) { return G::GetFileName(s); })
      .Static("LongEquals", [](int64_t a, int64_t b) { return G::LongEquals(a, b); })
      .Static("Long2Float", [](int64_t l) { return G::Long2Float(l); })
      .Static("Make2IntLong", [](int32_t a, int32_t b) { return G::Make2IntLong(a, b); })
      .Static("TestBit", [](int32_t n, int32_t bit) { return G::TestBit(n, bit); })
      .Static("SetBit", [](int32_t n, int32_t bit, bool on) { return G::SetBit(n, bit, on); })
      .Static("Vector2Cross", [](const Vector2& a, const Vector2& b) { return G::Vector2Cross(a, b); })
      .Static("Magnitude2", [](float x, float y) { return G::Magnitude2(x, y); })
      .Static("Magnitude3", [](float x, float y, float z) { return G::Magnitude3(x, y, z); })
      .Static("LerpNoClamp", [](float a, float b, float t) { return G::LerpNoClamp(a, b, t); })
      .Static("LerpInt_Floor", [](int32_t a, int32_t b, int32_t total, int32_t r) { return G::LerpInt_Floor(a, b, total, r); })
      // A Vector3 gives a Def.Coordinates record (as a table); a record gives a Vector3.
      .Static("Convert",
              [](LuaValue v) -> LuaValue {
                // The type of the argument picks the direction, and the vector is tried first. The
                // record goes out through ProtoLua, so the script receives a plain table with x, y
                // and z and not a protobuf object.
                if (const Vector3* p = v.ToObject<Vector3>()) return ProtoLua::ToLua(G::Convert(*p));
                lua::LuaTable t = v.ToTable();
                // An argument that is neither a Vector3 nor a table gives nil, not an error.
                if (!t.IsValid()) return {};
                Def::Coordinates c;
                // The three fields are read one by one and not through ProtoLua::FromLua, so its
                // checks and its ProtoLuaError do not apply here. Lua numbers are doubles and are
                // narrowed to float.
                c.set_x(static_cast<float>(t.Get("x").ToNumber()));
                c.set_y(static_cast<float>(t.Get("y").ToNumber()));
                c.set_z(static_cast<float>(t.Get("z").ToNumber()));
                // The result is a new Vector3 under shared ownership, so it outlives the local
                // record it was computed from.
                return LuaValue::Object(std::make_shared<Vector3>(G::Convert(c)));
              })
      .Static("GenRandomSync", [] { return G::GenRandomSync(); })
      .Static("ServerStatus", [](int32_t st) { return G::ServerStatus(st); })
      .Static("IsRecommandServer", [](int32_t st) { return G::IsRecommandServer(st); })
      .Static("IsNewServer", [](int32_t st) { return G::IsNewServer(st); })
      .Static("IsHotServer", [](int32_t st) { return G::IsHotServer(st); })
      .Static("FindChildRecursive", [](engine::Transform* tr, std::string_view n) { return G::FindChildRecursive(tr, n); })
      .Static("GetComponentInChild",
              [](engine::Transform* tr, std::string_view path, std::string_view n) {
                return LuaValue::Object(G::GetComponentInChild(tr, path, n));
              })
      .Static("GetComponent",
              [](LuaValue obj, std::string_view n) {
                // A component is tried first. Anything else goes on as a game object pointer,
                // which is null when the value is not a game object either.
                if (auto* c = obj.ToObject<engine::Component>()) return LuaValue::Object(G::GetComponent(c, n));
                return LuaValue::Object(G::GetComponent(obj.ToObject<engine::GameObject>(), n));
              })
      .Static("FindComponentInParent",
              [](engine::Transform* tr, std::string_view n) { return LuaValue::Object(G::FindComponentInParent(tr, n)); })
      .Static("GetTransformRelativePath",
              [](engine::Transform* p, engine::Transform* f) { return G::GetTransformRelativePath(p, f); })
      .Static("GetComponentPathFromRoot", [](engine::Component* c) { return G::GetComponentPathFromRoot(c); })
      .Static("MoveParentOnlyByLocalPos",
              [](engine::Transform* tr, const Vector3& off) { G::MoveParentOnlyByLocalPos(tr, off); })
      .Static("SetLayerRecursive", [](engine::GameObject* root, int layer) { G::SetLayerRecursive(root, layer); })
      .Static("SetActiveRecursive", [](engine::GameObject* go, bool on) { G::SetActiveRecursive(go, on); })
      .Static("LoadAllAssetsInDir", [](std::string_view d, bool sub) { return G::LoadAllAssetsInDir(d, sub); });
}

void DescribeAppConfig() {
  // The settings are bound with getters and no setters, so scripts can read them but have no way
  // to assign them through this class. The functions below them take their arguments and give
  // their results by value.
  lua::Class<AppConfig>("AppConfig")
      .StaticReadOnly("sProtoVer", [] { return AppConfig::sProtoVer; })
      .StaticReadOnly("sPackageVer", [] { return AppConfig::sPackageVer; })
      .StaticReadOnly("sLoginMode", [] { return AppConfig::sLoginMode; })
      .StaticReadOnly("sPlatformZoneOverride", [] { return AppConfig::sPlatformZoneOverride; })
      .StaticReadOnly("sCurrencyFormat", [] { return AppConfig::sCurrencyFormat; })
      .Static("GetUpdateWWW", [] { return AppConfig::GetUpdateWWW(); })
      .Static("GameZoneName", [] { return AppConfig::GameZoneName(); })
      .Static("GetBTDesc", [] { return AppConfig::GetBTDesc(); })
      .Static("FormatCurrency", [](int32_t cents) { return AppConfig::FormatCurrency(cents); });
}

// What a GM script may call: its one way back to the game master.
void DescribeGameMasterProc() {
  // Only the static Echo is described, so a script can send text back but gets no other access to
  // the class.
  lua::Class<GameMasterProc>("GameMasterProc").Static("Echo", [](const std::string& s) { GameMasterProc::Echo(s); });
}

}  // namespace

void ScriptLuaBinding::DescribeClasses() {
  // A plain flag without a lock, so calls must not overlap between threads.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from within one of the descriptions returns at once
  // and does not start over. It also means that a description that throws is not tried again by
  // the next call.
  done = true;
  // The helpers above have no guard of their own and rely on the flag: calling one directly would
  // describe its classes a second time. A new class needs a description here and, if scripts are
  // to reach its static functions by name, an entry in Publish too.
  DescribeEngineTypes();
  DescribeFunctionParamSet();
  DescribeFixPoint();
  DescribeGameUtils();
  DescribeAppConfig();
  DescribeGameMasterProc();
  ScriptInterface::NetworkScriptInterface::Describe();
  ScriptInterface::MainRoleScriptInterface::Describe();
  ScriptInterface::ConfigMgrInterface::Describe();
  ScriptInterface::ScriptContainers::Describe();
  ScriptInterface::AudioInterface::Describe();
  ScriptInterface::SystemScriptInterface::Describe();
  ScriptInterface::GameModule::Describe();
}

void ScriptLuaBinding::Publish() {
  // Comes first because the loop below hands out the class descriptions, which have to be filled
  // in by then. It also runs without an environment; a later Publish then goes straight to setting
  // the globals.
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  // Component, GameObject and Transform are described but left out here: they have no static
  // functions, so a global table would offer nothing to call. Their objects still work in scripts
  // through the descriptions.
  for (const lua::ClassInfo* c :
       {&lua::ClassInfoOf<Vector2>(), &lua::ClassInfoOf<Vector3>(), &lua::ClassInfoOf<Color>(),
        &lua::ClassInfoOf<FunctionParam>(), &lua::ClassInfoOf<FunctionParamSet>(), &lua::ClassInfoOf<FixPoint>(), &lua::ClassInfoOf<GameUtils>(),
        &lua::ClassInfoOf<AppConfig>(), &lua::ClassInfoOf<ScriptInterface::NetworkScriptInterface>(),
        &lua::ClassInfoOf<ScriptInterface::MainRoleScriptInterface>(), &lua::ClassInfoOf<GameMasterProc>(),
        &lua::ClassInfoOf<ScriptInterface::ConfigMgrInterface>()})
    ls->PublishClass(*c);
  // Publishes the container wrappers and converters from a list of its own. It calls its Describe
  // again, which does nothing the second time thanks to the static there.
  ScriptInterface::ScriptContainers::Publish();
  ls->PublishClass(lua::ClassInfoOf<ScriptInterface::AudioInterface>());
  ls->PublishClass(lua::ClassInfoOf<ScriptInterface::SystemScriptInterface>());
  // The tables go into the environment that env() returned above. If the host replaces its
  // environment, Publish has to run again for the new one, while the descriptions stay valid for
  // the whole process.
  ls->PublishClass(lua::ClassInfoOf<ScriptInterface::GameModule>());
}
