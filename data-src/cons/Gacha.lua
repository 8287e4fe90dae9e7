-- The gacha screen's receiver: the client hands every successful draw answer here whole
-- (oper: the kind of draw; card.item: the prizes won).
GachaMgr = GachaMgr or {}
GachaMgr.nDraws = 0
GachaMgr.lastCard = nil

function GachaMgr.RecvGacha(res)
  GachaMgr.nDraws = GachaMgr.nDraws + 1
  GachaMgr.lastCard = res.card
  local won = {}
  for _, e in ipairs(res.card and res.card.item or {}) do
    won[#won + 1] = tostring(e.idx) .. " x" .. tostring(e.num)
  end
  print("GachaMgr.RecvGacha: draw " .. tostring(res.oper) .. " won " .. table.concat(won, ", "))
end
