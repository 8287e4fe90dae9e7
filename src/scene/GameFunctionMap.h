#pragma once
// The one registry of functions that machine expressions call by name: the node operators
// and the game operations callable from machines, each a FuncBind taking an argument array.
// Game operations are declared here by hand (name, parameter kinds, object-first or static;
// the game-mode operations take any game mode: "Battle", "Lobby" or "GameMode");
// the class that owns an operation supplies its body with BindImpl when it exists, and until
// then a call gives none. Fields that graphs may read or write through the reflection
// operations are only those registered here (writes need an explicit writable entry).
// Built once on first use; main thread. Call raises MachineError for arguments that do not
// convert and passes on what a bound body raises.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "scene/MachineValue.h"

namespace ActionNode {

enum class eActionColorType { white = 0, red = 1, yellow = 2, green = 3, gray = 4, blue = 5 };

struct FuncBindParamDesc {
  std::string desc, type, defaultv;
};
struct FuncBindDesc {
  std::string func, icon, desc, detail, ret, spec_cat;
  std::vector<FuncBindParamDesc> lstParam;
};

// Descriptors for tooling; the client loads none.
class FuncBindDescMgr : public Singleton<FuncBindDescMgr> {
 public:
  std::map<std::string, FuncBindDesc, std::less<>> mapFunc;
  void _LoadFile() {}
  // One TAB-separated descriptor line; none with fewer than 8 fields.
  static std::unique_ptr<FuncBindDesc> _ParseLine(std::string_view txt);
  FuncBindDesc GetByFunc(std::string_view func) const;
};

using Args = std::vector<MachineValue>;

class FuncBind {
 public:
  virtual ~FuncBind() = default;
  std::string sName;
  int32_t nParamCount = 0;
  bool bIsStatic = true;
  eActionColorType eColor = eActionColorType::white;
  // The same two-operand operation on numbers, without the variant (ApplyNumberOp); none
  // leaves the operands to Call. Set only for operators that do nothing but compute.
  eNumberOp eNumber = eNumberOp::none;
  FuncBindDesc desc;

  virtual MachineValue Call(const Args& arParams) const;
  std::string CategoryName() const;
  std::string ShortName() const;
};

using CSFunc = std::function<MachineValue(const Args&)>;

class FuncBind_ParamArray : public FuncBind {
 public:
  CSFunc funcCS;
  MachineValue Call(const Args& arParams) const override { return funcCS ? funcCS(arParams) : MachineValue(); }
};

// Declared kinds of the parameters of a game operation.
enum class eParamKind { Int, Float, Text, Bool, Long, Vec2, Vec3, Character, Value, ParamSet, Object };

struct ParamInfo {
  eParamKind kind = eParamKind::Value;
};

class FuncBind_Reflection : public FuncBind {
 public:
  // Body of the operation: `self` is the object (none for a static one), `args` already
  // converted to the declared kinds.
  using Method = std::function<MachineValue(const MachineValue& self, const Args& args)>;
  Method meth;
  std::vector<ParamInfo> arParamInfo;
  std::string sClassKind;  // the kind an object-first operation takes ("PlayerMain")

  MachineValue Call(const Args& arParams) const override;
  // "Convert Fail: From {0} to {1}, {2}" on failure.
  static MachineValue _ConvertParam(const MachineValue& inp, const ParamInfo& pinfo);
};

class GameFunctionMap : public Singleton<GameFunctionMap> {
 public:
  GameFunctionMap();

  std::shared_ptr<FuncBind> GetFuncByName(std::string_view name) const;
  // Registers an operator under its bare name; false (logged) for a name already present.
  bool _RegisterOPFunc(const std::string& name, CSFunc func_, int32_t nParamCount, eNumberOp eNumber = eNumberOp::none);
  // Declares a game operation "sClassName.sFunc"; false (logged) for a name already present.
  bool _RegisterGameFunc(const std::string& sClassName, const std::string& sFunc, bool bStatic,
                         std::vector<eParamKind> params, FuncBind_Reflection::Method meth = {});
  // Gives a declared operation its body; false for a name not declared.
  bool BindImpl(std::string_view name, FuncBind_Reflection::Method meth);

  // The field whitelist of the reflection operations, per object kind.
  struct FieldAccess {
    std::function<MachineValue(const MachineValue& obj)> get;
    std::function<void(const MachineValue& obj, const MachineValue& v)> set;  // empty: read-only
  };
  void RegisterField(const std::string& kind, const std::string& field, FieldAccess access);
  const FieldAccess* FindField(const std::string& kind, std::string_view field) const;

  std::map<std::string, std::shared_ptr<FuncBind>, std::less<>> mapGameFuncBind;

 private:
  void _InitGameFuncList();
  std::map<std::string, std::map<std::string, FieldAccess, std::less<>>, std::less<>> mapFields;
};

}  // namespace ActionNode
