-- The guild scenes' script side: which dungeon counter and fight belong to an NPC, which NPC
-- belongs to a counter, and the rage each boss needs; the hall's scene object. Each function
-- answers two values, as the client reads them.
GuildDungeonCounter = GuildDungeonCounter or {}

-- The vault imp (serial 55001) is the monster of counter 12705 and fights in the cave level.
local monsters = { [12705] = 55001 }
local fights = { [55001] = { 12705, 102001 } }

function GuildDungeonCounter.GetByNpc(id)
  local f = fights[id]
  if f then return f[1], f[2] end
  return 0, 0
end

function GuildDungeonCounter.Get(counter)
  return monsters[counter] or 0, 0
end

-- No boss stands in the dev vault.
function GuildDungeonCounter.GetBossAnger(counter)
  return 0, 0
end

GuildLobbyLua = GuildLobbyLua or {}
GuildLobbyLua.__index = GuildLobbyLua

function GuildLobbyLua.new()
  return setmetatable({ mt = GuildLobbyLua }, GuildLobbyLua)
end

function GuildLobbyLua:OnSceneComplete()
  print("The guild hall's doors open.")
end
