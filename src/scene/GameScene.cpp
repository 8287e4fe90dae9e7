/*
 * Carries a scene from a configuration row to a built stage in two steps. Update drops the old
 * handles, hands over the target and asks for the loading scene. The engine's later
 * OnLevelWasLoaded call, once the active scene bears this scene's name, finds the tagged roots,
 * instantiates the model, collects sections and zones, and tells the listeners. Engine objects are
 * held as handles, so queries fetch them with Get and fall back to a default when one is empty.
 * mDirty carries a changed row from SetSceneInfo to the next Update.
 */
#include "scene/GameScene.h"

#include <algorithm>
#include <exception>

#include "core/LogMgr.h"
#include "data/SceneResMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "scene/GameSceneModel.h"
#include "scene/Ground.h"
#include "scene/MainCamDirector.h"
#include "scene/SceneSections.h"
#include "scene/SceneStaticConf.h"
#include "scene/SceneZone.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"

namespace {
engine::Engine* Eng() { return engine::Engine::Current(); }
engine::Bounds UnitBox() { return engine::Bounds({0, 0, 0}, {1, 1, 1}); }
void HudError(int32_t code) { HUDInfo::ShowErrorMsg(FormKit::Text(code)); }

// A null object gives an empty list, so a model without a trigger or blocker group simply has no
// such zones.
std::vector<engine::Handle<SceneZone>> ZonesUnder(engine::GameObject* go) {
  std::vector<engine::Handle<SceneZone>> out;
  if (go)
    for (SceneZone* z : go->GetComponentsInChildren<SceneZone>(true)) out.emplace_back(z);
  return out;
}
}  // namespace

GameScene::GameScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene)
    : mSceneConf(conf) {
  if (change_scene) lSceneUniqueID = change_scene->dsid();
}

GameScene::~GameScene() = default;

// The list does not own its listeners and the build calls them through these raw pointers, so each
// must outlive its place in the list. Skipping duplicates means one notice per build.
void GameScene::RegisterListener(GameSceneBuildListener* listener) {
  if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
  m_listeners.push_back(listener);
}

void GameScene::SetSceneInfo(const Config::SceneBase::Item& conf) {
  // Protobuf messages have no equality operator, so the rows are compared as serialized bytes; the
  // same row again does not reload the scene.
  if (conf.SerializeAsString() == mSceneConf.SerializeAsString()) return;
  mSceneConf = conf;
  mDirty = true;
}

void GameScene::Update() {
  if (!mDirty) return;
  const std::string name = GetEngineSceneName();
  // Returning here leaves mDirty set, so the load starts on a later update once the name is known.
  if (name.empty()) return;
  try {
    Clear();
    _HandleResorecePreload();
    if (PreProcLoadLevel) PreProcLoadLevel();
    // The target goes out before the loading scene is requested, because that scene needs to know
    // what to load next.
    if (SetLoadLevelTarget) SetLoadLevelTarget(mSceneConf.idx(), name, mSceneConf.model());
    if (engine::Engine* eng = Eng()) eng->scenes().LoadScene(kLoadingSceneName);
  } catch (const std::exception& e) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("GameScene.Update:") + e.what());
  } catch (...) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "GameScene.Update:unknown failure");
  }
  // Also reached after a failure; left dirty, the scene would clear itself and start the same
  // failing load on every update.
  mDirty = false;
}

void GameScene::Clear() {
  mEntrance.Reset();
  mCurBlocker.Reset();
  mGround.Reset();
  mMainCamDirector.Reset();
  goSceneRoot.Reset();
  mModelRoot.Reset();
  goLogicRoot.Reset();
  goForegroundRoot.Reset();
  trPlayerRoot.Reset();
  lstSceneObj.clear();
  if (StopScreenEffects) StopScreenEffects();
}

engine::Bounds GameScene::GetMovableBounds() { return engine::Bounds({0, 0, 0}, {10, 10, 10}); }

bool GameScene::MovableBoundsReady() const { return static_cast<bool>(mSections); }

// The base spawn and camera bounds both come through here, so an override changes them as well.
// Without sections, or with none counted, callers get the unit box.
engine::Bounds GameScene::GetTotalBounds() {
  SceneSections* s = mSections.Get();
  if (s && s->SectionCount() > 0) return s->GetBounds();
  return UnitBox();
}

bool GameScene::GetBlockerBounds(engine::Bounds& bounds) {
  bounds = engine::Bounds();
  SceneZone* z = mCurBlocker.Get();
  if (!z) return false;
  bounds = z->GetBounds();
  return true;
}

void GameScene::OnLevelWasLoaded(int /*level*/) {
  engine::Engine* eng = Eng();
  // The empty-name test keeps a scene without a name from matching an active scene that has none
  // either.
  if (!eng || eng->scenes().GetActiveScene().name != GetEngineSceneName() || GetEngineSceneName().empty()) return;
  buildComplete = true;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Build scene : " + std::to_string(mSceneConf.idx()));
  _BuildConcreteContent();
  _InitMainCamera();
  // Runs after content and camera so that the events meet a built scene; the listeners come last
  // for the same reason.
  mSceneEventProc.DoInit(mSceneConf.idx(), this);
  // By index: a listener added during the pass is told too.
  for (size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->OnSceneComplete();
}

void GameScene::_BuildConcreteContent() {
  engine::Engine* eng = Eng();
  if (!eng) return;
  engine::GameObject* ground = eng->FindWithTag("Ground");
  mGround = ground ? ground->GetComponent<Ground>() : nullptr;
  goSceneRoot = eng->FindWithTag("SceneRoot");
  // Has to precede _InitSceneLogicPart, which reads mModelRoot and returns at once when it is
  // empty.
  BuildSceneModel(mSceneConf.model());
  engine::GameObject* root = goSceneRoot.Get();
  if (root) {
    engine::Transform* pr = root->transform()->Find("PlayerRoot");
    trPlayerRoot = pr ? pr->gameObject() : nullptr;
  }
  goActionNodeRoot = eng->CreateGameObject("ActionNodes", root ? root->transform() : nullptr);
  _InitSceneLogicPart();
}

void GameScene::BuildSceneModel(const std::string& res) {
  engine::Engine* eng = Eng();
  if (!eng) return;
  // The old model goes before the new template is loaded, so a failed load leaves the scene with
  // no model.
  if (GameSceneModel* old = mModelRoot.Get()) eng->Destroy(old->gameObject());
  mModelRoot.Reset();
  goSceneRoot = eng->FindWithTag("SceneRoot");
  // Without a ";" find gives npos and the whole text is the key; "town;night" gives "town".
  const std::string key = res.substr(0, res.find(';'));
  std::shared_ptr<engine::Template> tmpl = SceneResMgr::Instance().LoadSceneModel(key);
  if (!tmpl) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(929));
    return;
  }
  engine::GameObject* root = goSceneRoot.Get();
  engine::GameObject* inst = eng->Instantiate(tmpl, root ? root->transform() : nullptr);
  if (!inst) return;
  inst->SetName(kSceneModelPrefix + inst->name());
  GameSceneModel* model = inst->GetComponent<GameSceneModel>();
  mModelRoot = model ? model : inst->AddComponent<GameSceneModel>();
}

// Missing parts differ in weight: no static configuration is reported and the search goes on, no
// logic child ends it, no foreground only warns, and missing sections are replaced by a new
// component so that mSections is set.
void GameScene::_InitSceneLogicPart() {
  GameSceneModel* model = mModelRoot.Get();
  if (!model) return;
  engine::GameObject* go = model->gameObject();
  mSceneStaticConf = go->GetComponent<SceneStaticConf>();
  if (!mSceneStaticConf) {
    HudError(915);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(916));
  }
  engine::Transform* logic = model->GetChild("logic");
  if (!logic) {
    HudError(917);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(918));
    return;
  }
  engine::GameObject* lg = logic->gameObject();
  goLogicRoot = lg;
  engine::Transform* fg = model->GetChild("model/FG");
  goForegroundRoot = fg ? fg->gameObject() : nullptr;
  if (!fg) LogMgr::LogWarning(LogMgr::LOG_FUNCTION, FormKit::Text(920));
  SceneSections* sections = lg->GetComponentInChildren<SceneSections>(true);
  if (!sections) {
    HudError(921);
    sections = lg->AddComponent<SceneSections>();
  }
  mSections = sections;
  engine::Transform* entrance = logic->Find("Entrance");
  mEntrance = entrance ? entrance->gameObject()->GetComponent<SceneZone>() : nullptr;
  if (!mEntrance) HudError(922);
  engine::Transform* triggers = logic->Find("triggers");
  arTriggerZones = ZonesUnder(triggers ? triggers->gameObject() : nullptr);
  engine::Transform* blockers = logic->Find("Blockers");
  arBlockZones = ZonesUnder(blockers ? blockers->gameObject() : nullptr);
}

// The scene root, player root and ground are left alone, so BuildSceneModel can put another model
// under the same root.
void GameScene::DestroySceneModel() {
  if (GameSceneModel* model = mModelRoot.Get())
    if (engine::Engine* eng = Eng()) eng->Destroy(model->gameObject());
  mModelRoot.Reset();
  goLogicRoot.Reset();
  goForegroundRoot.Reset();
  mSections.Reset();
  mEntrance.Reset();
  arTriggerZones.clear();
  arBlockZones.clear();
  lstSceneObj.clear();
  mCurBlocker.Reset();
}

int32_t GameScene::FindLobbyEntrance(int32_t id) const {
  for (const auto& z : arTriggerZones)
    if (const SceneZone* zone = z.Get())
      if (zone->m_eEventType == eSceneZoneEventType::lobby_entrance && zone->m_EventId == id) return id;
  return 0;
}

int32_t GameScene::FirstBattleEntrance() const {
  for (const auto& z : arTriggerZones)
    if (const SceneZone* zone = z.Get())
      if (zone->m_eEventType == eSceneZoneEventType::battle_entrance) return zone->m_EventId;
  return 0;
}

// Matches on the event id alone, whatever the zone's event type; the first match in list order
// wins.
engine::Vector3 GameScene::ZonePosition(int32_t id) const {
  for (const auto& z : arTriggerZones)
    if (const SceneZone* zone = z.Get())
      if (zone->m_EventId == id) return zone->transform()->position();
  return {};
}

void GameScene::SetSceneActive(bool bActive) {
  if (engine::GameObject* root = goSceneRoot.Get()) root->SetActive(bActive);
  // Worked out before bScenePlayerActive is overwritten: hidden to shown restarts the acts, shown
  // to shown does not. The flag starts false, so the first showing counts as well.
  const bool cameBack = bActive && !bScenePlayerActive;
  bScenePlayerActive = bActive;
  if (cameBack && RestartActTimelines) RestartActTimelines(mOwner);
}

void GameScene::SetBlockerZone(int32_t zid, bool bActive) {
  if (bActive) {
    // Matches the zone's own m_Id, not the m_EventId that the trigger lookups use.
    for (const auto& h : arBlockZones)
      if (SceneZone* z = h.Get(); z && z->m_Id == zid) {
        mCurBlocker = z;
        return;
      }
    return;
  }
  if (SceneZone* cur = mCurBlocker.Get(); cur && cur->m_Id == zid) mCurBlocker.Reset();
}

int32_t GameScene::GetGuildDungeonData(const std::string& method, int32_t nParam, int32_t idx) {
  if (idx != 0 && idx != 1) return 0;
  lua::LuaValues ret;
  if (!ScriptMgr::Instance().ScriptStaticCall(method, {lua::LuaValue(nParam)}, ret)) return 0;
  // Both values must be present even when idx is 0, so a script returning one value gives 0.
  if (ret.size() < 2) return 0;
  return static_cast<int32_t>(ret[static_cast<size_t>(idx)].ToInt64());
}

std::shared_ptr<engine::Template> GameScene::LoadSceneObjTemplate(const std::string& model) {
  engine::Engine* eng = Eng();
  if (!eng) return nullptr;
  // Table data names the model: it must stay a plain relative name inside the folder.
  const bool unsafe = model.empty() || model.find('\\') != std::string::npos || model.find(':') != std::string::npos ||
                      !engine::IsSafeRelativePath(model);
  if (unsafe) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Refused scene object model name: " + model);
    return nullptr;
  }
  if (eng->scenes().GetActiveScene().name == "PVE") LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Loading res in PVE:" + model);
  std::shared_ptr<engine::Template> t = eng->resources().LoadTemplate(kSceneObjFolder + model);
  if (!t) LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(926));
  return t;
}

engine::Component* GameScene::SpawnSceneObj(const Config::SceneNPC::Item& spw_item,
                                            const Config::RoleNPC::Item& roleconf) {
  engine::Component* obj = fnSpawnSceneObj ? fnSpawnSceneObj(*this, spw_item, roleconf) : nullptr;
  // A handle is stored, not ownership: Clear and DestroySceneModel empty the list without
  // destroying the objects.
  if (obj) lstSceneObj.emplace_back(obj);
  return obj;
}

void GameScene::SceneEventOut(const Config::SceneEvent::Item& evout) {
  // The row's text comes with the server table: it runs closed off, a failure does nothing.
  if (evout.script().empty()) return;
  lua::LuaState* ls = ScriptMgr::Instance().env();
  static constexpr lua::SandboxEnv kSceneEventEnv{"sceneevent"};
  if (ls) lua::LuaSandbox::Run(*ls, kSceneEventEnv, evout.script());
}
