#pragma once
// A machine expression tree (a constant, a variable read, or a call of a function from the
// game function map on operand trees), its JSON form, and the process-wide evaluation
// context with the variable tables. Eval raises MachineError (or what a bound operation
// raises); the machine runtime contains it. Trees are read-only once built. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/MachineValue.h"

namespace ActionNode {

using Json = nlohmann::ordered_json;
class FuncBind;
class ActionMachine;
class MachineThread;

// Variables of a machine or a thread: ordered (name, value) pairs, names exact.
class MachineVarTable {
 public:
  void Set(const std::string& name, MachineValue value);
  MachineValue Get(const std::string& name, MachineValue oDefault = {}) const;
  // The value held under `name` in place; null when there is none.
  const MachineValue* Find(const std::string& name) const;
  const std::vector<std::pair<std::string, MachineValue>>& fps() const { return mFps; }

 private:
  std::vector<std::pair<std::string, MachineValue>> mFps;
};

// The machine and thread being stepped; set by the runtime.
struct ActionMachineContext {
  static inline ActionMachine* CurMachine = nullptr;
  static inline MachineThread* CurThread = nullptr;
};

class ExpressionNode {
 public:
  enum class ExpressionType { empty = 0, constant = 1, op = 2, getvar = 3 };
  // Deeper trees are refused when read: they come from outside and are walked recursively.
  static constexpr int MAX_READ_DEPTH = 200;

  ExpressionType eNodeType = ExpressionType::empty;
  MachineValue objValue;
  std::shared_ptr<FuncBind> fBind;
  std::vector<std::unique_ptr<ExpressionNode>> lstExpNode;  // null entries are empty slots
  bool bHasOperandList = false;

  static std::unique_ptr<ExpressionNode> NewEmptyNode();
  static std::unique_ptr<ExpressionNode> NewConstantNode(MachineValue v);
  static std::unique_ptr<ExpressionNode> NewGetVarNode();
  static std::unique_ptr<ExpressionNode> NewOPNode();

  MachineValue Eval() const;

  // Reads an expression object; raises on a missing "tp" or a value of the wrong JSON type.
  static std::unique_ptr<ExpressionNode> Deserialize(const Json& js, int depth = 0);
  Json Serialize() const;
  std::unique_ptr<ExpressionNode> Duplicate() const;
  static MachineValue ParseTextToConstValue(const std::string& s);
  void EnsureParamListForOPNode();
  int GetDepth() const;

 private:
  // Evaluates into `num` when the result is a number that constants, variable reads and the
  // numeric forms of operators gave without the variant (true), else into `val`.
  bool _Eval(MachineNumber& num, std::optional<MachineValue>& val) const;
  // An operator node through its bound call: with two operands already evaluated, or all.
  [[gnu::noinline]] MachineValue _CallWith(MachineValue a, MachineValue b) const;
  [[gnu::noinline]] MachineValue _Call() const;
  // The variable a getvar node reads, in place; null when it is not set.
  const MachineValue* _ReadVar() const;
};

}  // namespace ActionNode
