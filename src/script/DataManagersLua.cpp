/*
 * Gives Lua a narrow set of methods on each process-wide manager and copies event records into
 * tables on the way out. GameModule::Describe calls DescribeClasses before it adds the properties
 * that hand managers out. Atlases and textures are answered with a yes or no, so no resource
 * pointer crosses into Lua here.
 */
#include "script/DataManagersLua.h"

#include <string>
#include <vector>

#include "data/AtlasCache.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "data/SceneResMgr.h"
#include "data/ServerVariableMgr.h"
#include "data/TextureMgr.h"
#include "net/ServerEchoFlag.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {
// Lua arrays start at 1, so element i goes to key i + 1: a list of two fills keys 1 and 2.
lua::LuaValue Events(const std::vector<Def::Event>& list) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  for (size_t i = 0; i < list.size(); ++i) t.Set(int64_t(i + 1), ProtoLua::ToLua(list[i]));
  return t;
}
}  // namespace

void DataManagersLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<AtlasCache>("AtlasCache")
      .Method("HasAtlas", [](AtlasCache& c, std::string_view name) { return c.GetAtlas(name) != nullptr; })
      .Method("Clear", [](AtlasCache& c) { c.Clear(); });
  // The test calls LoadTex, so asking for a texture goes through the manager's load call.
  lua::Class<TextureMgr>("TextureMgr")
      .Method("HasTex", [](TextureMgr& m, std::string_view res) { return m.LoadTex(res) != nullptr; });
  lua::Class<SceneResMgr>("SceneResMgr")
      .Method("IsBaseBundleLoaded", [](SceneResMgr& m) { return m.IsBaseBundleLoaded(); })
      .Method("ReleaseModelCache", [](SceneResMgr& m) { m.ReleaseModelCache(); });
  lua::Class<ServerEchoFlag>("ServerEchoFlag")
      .Method("GetFlag", [](ServerEchoFlag& f, int32_t code, bool def) { return f.GetFlag(code, def); })
      .Method("RequestEcho", [](ServerEchoFlag& f, int32_t code) { f.RequestEcho(code); });
  lua::Class<EventMgr>("EventMgr")
      .Method("GetEvent", [](EventMgr& m, int32_t kind, int64_t a, int64_t b) -> lua::LuaValue {
        // The pointer is used only within this call; null becomes nil.
        const Def::Event* e = m.GetEvent(kind, a, b);
        return e ? ProtoLua::ToLua(*e) : lua::LuaValue();
      })
      .Method("GetEvents", [](EventMgr& m, int32_t kind) {
        const std::vector<Def::Event>* list = m.GetEvents(kind);
        // Unlike GetEvent, a null list becomes an empty table, so a script can loop over the
        // result without a nil test. Both branches yield a temporary vector, so an existing list
        // is copied before it is converted.
        return Events(list ? *list : std::vector<Def::Event>{});
      });
  lua::Class<EventLogMgr>("EventLogMgr")
      .Method("GetEventLogsByType", [](EventLogMgr& m, int32_t kind) { return Events(m.GetEventLogsByType(kind)); })
      .Method("GetValidLogs", [](EventLogMgr& m) { return Events(m.GetValidLogs()); });
  lua::Class<ServerVariableMgr>("ServerVariableMgr")
      .Method("GetVal", [](ServerVariableMgr& m, int32_t idx, int32_t def) { return m.GetVal(idx, def); })
      .Method("GetLongVal", [](ServerVariableMgr& m, int32_t idx, int64_t def) { return m.GetLongVal(idx, def); })
      .Method("GetStamp", [](ServerVariableMgr& m, int32_t idx, int32_t def) { return m.GetStamp(idx, def); });
}
