-- The sample module probe: the first time the quests change with a role in play, it looks at
-- what the facades hand out (the role's managers, the module managers, the game system, the
-- game link and the form manager) and keeps what it found in ModuleProbe.
ModuleProbe = ModuleProbe or {}
OPNotifier = OPNotifier or {}

local earlier = OPNotifier.OnQuestUpdate

function ModuleProbe.Look()
  local M = ScriptInterface.MainRoleScriptInterface
  local G = ScriptInterface.GameModule
  local quests = M.GetQuestMgr()
  if ModuleProbe.seen or not quests or M.SelfId == 0 then return end
  ModuleProbe.seen = true
  ModuleProbe.quests = quests:GetQuestCount()
  ModuleProbe.bag = M.ItemPackage ~= nil
  ModuleProbe.worn = M.EquipList and #M.EquipList.lstItem or 0
  ModuleProbe.mails = M.MailMgr ~= nil
  ModuleProbe.variables = G.ServerVariableMgr ~= nil and G.EventMgr ~= nil
  ModuleProbe.teams = G.TeamMgr ~= nil
  local link = ScriptInterface.NetworkScriptInterface.Instance
  ModuleProbe.linked = link ~= nil and link:IsConnected()
  ModuleProbe.forms = ScriptInterface.UIScriptInterface.FormMgr == ScriptInterface.SystemScriptInterface.Cur.FormMgr
  print("modules: " .. ModuleProbe.quests .. " quests, " .. ModuleProbe.worn .. " worn, link " .. tostring(ModuleProbe.linked))
end

function OPNotifier.OnQuestUpdate(...)
  if earlier then earlier(...) end
  ModuleProbe.Look()
end
