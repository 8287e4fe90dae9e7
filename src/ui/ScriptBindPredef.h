#pragma once
// Configuration marks of the Lua binding; no behaviour in the client.
class ScriptBindPredef {
 public:
  class BlackListAttribute {};
};
