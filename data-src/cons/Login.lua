-- The sample login scripts. The client leaves to them the requests of the login road it
-- does not build itself: after the login the server list and the account record, after
-- the server entry (Game.RequestConfig) the configuration catalogue, the card tables and the
-- candidates.
-- They also give the login view its Lua object and the two Lua forms of the login scene.
Login = Login or {}
Login.steps = {}

local Net = ScriptInterface.NetworkScriptInterface

-- Each step of the login road, in order; the steps that need a request send it.
function Login.LogRemote(key, arg)
  Login.steps[#Login.steps + 1] = arg and (key .. ":" .. tostring(arg)) or key
  if key == "LoginOK" then
    -- The rush-challenge scores: the client's own handler keeps them, the script counts answers.
    Net.RegisterLuaHandler("Msg.GetRoles.Res", "Login.OnRoles")
    Net.SendPack("Msg.GetServers.Req", { cate = "" })
    Net.SendPack("Msg.LoadUser.Req", {})
  end
end

function Login.OnRoles(msg)
  Login.nRolesAnswers = (Login.nRolesAnswers or 0) + 1
end

function Login.OnPlatformLoginSucc(id, json)
  Login.account = id
  Login.scene = ScriptInterface.SystemScriptInterface.CurEngineScene
end

function Game.RequestConfig()
  -- A request for no table asks for the catalogue.
  Net.SendPack("Msg.GetConfig.Req", {})
  -- The card tables, which the client's own walk leaves out.
  for _, t in ipairs({ 200, 201, 202, 203, 204 }) do Net.SendPack("Msg.GetConfig.Req", { type = t }) end
  Net.SendPack("Msg.GetCandidates.Req", {})
  return enum.ConfigType ~= nil
end

-- The login view's Lua object.
UILuaLogin = {}
UILuaLogin.__index = UILuaLogin

function UILuaLogin.new(node)
  return setmetatable({ node = node, mt = UILuaLogin, starts = 0, candidates = -1 }, UILuaLogin)
end

function UILuaLogin:OnStart()
  self.starts = self.starts + 1
  print(GameLang.GetText(1))
end
function UILuaLogin:OnCandidateList(res) self.candidates = #res.candidate end
function UILuaLogin:OnDisconnect() self.candidates = -1 end
function UILuaLogin:OnBtnSelGate() self.gateAsked = true end
function UILuaLogin:OnBtnAccount() self.accountAsked = true end

-- The age notice and the notice board: forms that keep the text they were shown with.
local function TextForm(name)
  local cls = {}
  cls.__index = cls
  function cls.new(node) return setmetatable({ node = node, mt = cls }, cls) end
  function cls:OnShow(fps) self.text = fps and fps:GetS("Text") or "" end
  function cls:OnHide() end
  _G[name] = cls
end
TextForm("UIAgeLimitUI")
TextForm("UIBroadCast")
