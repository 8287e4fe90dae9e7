/*
 * Writes dump texts to files under the engine's persistent data path and builds the tab indents
 * used in them.
 */
#include "core/GameDump.h"

#include <fstream>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

bool GameDump::DumpToFile(std::string_view sFile, std::string_view sContent) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return false;
  const std::string path = e->app().persistentDataPath + "/" + std::string(sFile);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(sContent.data(), static_cast<std::streamsize>(sContent.size()));
  // One test covers both a failed open and a failed write, since either leaves the stream in a
  // failed state.
  if (!out) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "GameDump: cannot write " + path);
    return false;
  }
  return true;
}

// A negative indent would turn into a huge size_t, so it counts as 0.
std::string GameDump::_Indent2String(int indent) { return std::string(indent > 0 ? static_cast<size_t>(indent) : 0, '\t'); }
