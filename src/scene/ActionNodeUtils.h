#pragma once
// The node operators of machine expressions (arithmetic, logic, comparison, vectors,
// randomness, text, Lua calls) and the machine log functions. Each operator takes the
// argument array an expression builds and gives one value; failed conversions raise
// MachineError. Integer arithmetic wraps (32-bit two's complement). Main thread.
#include <string>

#include "scene/GameFunctionMap.h"

namespace ActionNode {

class ActionNodeUtils {
 public:
  static inline std::string sLastLog;

  static MachineValue log(const MachineValue& obj);
  static MachineValue logError(const MachineValue& obj);
  static MachineValue Null() { return {}; }
  static bool ObjectToBool(const MachineValue& obj) { return obj.ToBool(); }

  static MachineValue Add2(const Args& a);
  static MachineValue Sub2(const Args& a);
  static MachineValue Mul2(const Args& a);
  static MachineValue Div2(const Args& a);
  static MachineValue Negetive(const Args& a);
  static MachineValue Sign(const Args& a);
  static MachineValue Cond(const Args& a);
  static MachineValue Reminder(const Args& a);
  static MachineValue Random(const Args& a);
  static MachineValue RandomRange(const Args& a);
  // The document's text, or the function at its path, run in the Lua sandbox (LuaSandbox.h):
  // a failure is logged and gives none.
  static MachineValue ScriptDoString(const Args& a);
  static MachineValue ScriptCall1(const Args& a);
  static MachineValue ScriptCall2(const Args& a);
  static MachineValue ScriptCall3(const Args& a);
  static MachineValue ToString(const Args& a);

  static void RegisterOperators(GameFunctionMap& map);
  // Bodies of "ActionNodeUtils." and "ReflectionUtils." operations.
  static void BindGameFuncs(GameFunctionMap& map);
};

class ActionNodeUtilsVector {
 public:
  static engine::Vector3 _ObjToVector3(const MachineValue& v);
  static engine::Vector2 _ObjToVector2(const MachineValue& v);
  static MachineValue CreateVector3(const Args& a);
  static MachineValue CreateVector2(const Args& a);
  static MachineValue VectorGetX(const Args& a);
  static MachineValue VectorGetY(const Args& a);
  static MachineValue VectorGetZ(const Args& a);
  static MachineValue VectorSetX(const Args& a);
  static MachineValue VectorSetY(const Args& a);
  static MachineValue VectorSetZ(const Args& a);
  static MachineValue VectorAddX(const Args& a);
  static MachineValue VectorAddY(const Args& a);
  static MachineValue VectorAddZ(const Args& a);
  static MachineValue VectorDot(const Args& a);
  static MachineValue VectorCross(const Args& a);
  static MachineValue VectorLength(const Args& a);
};

class ActionNodeUtilsLogical {
 public:
  static MachineValue And(const Args& a);
  static MachineValue Or(const Args& a);
  static MachineValue Not(const Args& a);
  static MachineValue Equals(const Args& a);
  static MachineValue NotEqual(const Args& a);
  static MachineValue Greater(const Args& a);
  static MachineValue GreaterOrEqual(const Args& a);
  static MachineValue Less(const Args& a);
  static MachineValue LessOrEqual(const Args& a);
};

}  // namespace ActionNode
