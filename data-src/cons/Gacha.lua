-- The gacha screen's receiver: the client hands every successful draw answer here whole
-- (oper: the kind of draw; card.item: the prizes won).
GachaMgr = GachaMgr or {}
GachaMgr.nDraws = 0
GachaMgr.lastCard = nil

function GachaMgr.RecvGacha(res)
  GachaMgr.nDraws = GachaMgr.nDraws + 1
  GachaMgr.lastCard = res.card
  local won = {}
  -- Prizes by name where the item table knows them (the row is a copy, safe to keep).
  local items = ScriptInterface.ConfigMgrInterface.ItemProMgr
  for _, e in ipairs(res.card and res.card.item or {}) do
    local row = items and items:Find(e.idx)
    local name = row and row.name ~= "" and row.name or tostring(e.idx)
    won[#won + 1] = name .. " x" .. tostring(e.num)
  end
  print("GachaMgr.RecvGacha: draw " .. tostring(res.oper) .. " won " .. table.concat(won, ", "))
end
