-- The daily check-in screen's request: the day after the ones already claimed, wrapping at the
-- group's length, is claimed with the check-in event when the check-in table holds its line.
CheckInMgr = CheckInMgr or {}
CheckInMgr.EVENT_ITEM_CHECKIN = 201670
CheckInMgr.nGroup = 1

-- `claimed`: the days claimed so far. Returns whether the request went out, the day, and the
-- reward line's item and count.
function CheckInMgr.CheckIn(claimed)
  local conf = ScriptInterface.ConfigMgrInterface.CheckInConfMgr
  local days = conf:GetMaxDayForGroup(CheckInMgr.nGroup)
  if days < 1 then return false, 0, 0, 0 end
  local day = (claimed or 0) % days + 1
  local line = conf:GetConf(CheckInMgr.nGroup, day, 0)
  if not line then return false, day, 0, 0 end
  ScriptInterface.MainRoleScriptInterface.SendEvent(CheckInMgr.EVENT_ITEM_CHECKIN, day)
  return true, day, line.idx, line.num
end
