/*
 * A reload runs its hook if one is assigned and shows its line either way; the log operations
 * rewrite the filter mask.
 */
#include "ui/GlobalOP.h"

#include <string_view>

#include "core/LogMgr.h"
#include "ui/HUDInfo.h"

namespace {
void Reload(const std::function<void()>& fn, std::string_view line) {
  if (fn) fn();
  HUDInfo::ShowErrorMsg(line);
}
}  // namespace

void GlobalOP::ReloadAI() { Reload(fnReloadAI, "Reload AI"); }
void GlobalOP::ReloadAct() { Reload(fnReloadAct, "Reload Act"); }
void GlobalOP::ReloadShoot() { Reload(fnReloadShoot, "Reload Shoot"); }
void GlobalOP::ReloadHitPro() { Reload(fnReloadHitPro, "Reload HitPro"); }

void GlobalOP::LogShowAll() { LogMgr::SetFilter(0xFFFFFFFFu, true); }
void GlobalOP::LogHideAll() { LogMgr::SetFilter(0xFFFFFFFFu, false); }
void GlobalOP::LogShow(int32_t filter) {
  // Clearing every bit first makes `filter` the exact set: 5 leaves only bits 0 and 2 on.
  LogMgr::SetFilter(0xFFFFFFFFu, false);
  LogMgr::SetFilter(static_cast<uint32_t>(filter), true);
}
