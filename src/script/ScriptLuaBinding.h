#pragma once
// What Lua sees of the core classes and of the host's script interface: the engine's scene
// objects and vector types, the parameter set (FunctionParamSet), the fixed-point number
// (FixPoint), the general utilities (GameUtils), the build constants (AppConfig),
// NetworkScriptInterface and the GM echo (GameMasterProc.Echo). DescribeClasses describes
// them once per process (before any of their objects reaches Lua); Publish also sets their
// static tables as globals of the host's environment. Main thread.
//
// Values in Lua: a parameter's text, number or bool as that Lua value, any Lua value kept as
// it is; an object reference set from compiled code reads as nil. `lstParam` reads as an
// array of copies of its FunctionParam entries and is replaced whole when written (with
// FunctionParam objects or {name =, value =} tables).
class ScriptLuaBinding {
 public:
  static void DescribeClasses();
  static void Publish();
};
