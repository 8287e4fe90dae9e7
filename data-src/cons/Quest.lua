-- The quest scripts the client calls: a quest's description for its line and the logs, and
-- the unlock check of the quest book.
QuestLua = QuestLua or {}
FuncOpen = FuncOpen or {}

-- The quest's text, its goal, how far it is and the role level it needs (0 for none).
function QuestLua.GetQuestDesc(quest)
  local row = quest.detail or quest.conf
  if not row then return "", 0, 0, 0 end
  local goal = quest.detail and row.end_arg_b or row.progress
  local cur = quest.prog_c
  if quest.status >= 3 and cur < goal then cur = goal end
  return row.name, goal, cur, quest.detail and row.level or row.lvl_low
end

-- The quest book's own check beside its level and passed level: the sample vetoes nothing.
function FuncOpen.CheckQuest()
  return true
end

-- The numbers of the base quests of a type, as a client list for the screens that take one.
function QuestLua.BaseQuestIds(nQuestType)
  local ids = {}
  for i, row in ipairs(ScriptInterface.ConfigMgrInterface.GetQuestBaseList(nQuestType) or {}) do ids[i] = row.idx end
  return ScriptInterface.ListWrapper.Create(ScriptInterface.ScriptContainers.NewListFromTable(ids))
end
