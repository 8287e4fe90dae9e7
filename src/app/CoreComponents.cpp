#include "app/CoreComponents.h"

#include "actor/ActorComponents.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "battle/BattleScene.h"
#include "battle/ItemDropObj.h"
#include "battle/ShootObj.h"  // projectiles, scene objects, force fields
#include "core/DelayToInvoke.h"
#include "core/Joystick5.h"
#include "core/ProjectLayers.h"
#include "fx/EffectComponents.h"
#include "app/EngineFramework.h"
#include "core/PubAudioPlayer.h"
#include "features/economy/UIBuyMoney.h"
#include "features/equip/GemComponents.h"
#include "features/equip/ArtifactComponents.h"
#include "features/equip/WingComponents.h"
#include "features/equip/WeaponComponents.h"
#include "features/economy/UIMoneyPl.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/stages/StageComponents.h"
#include "features/stages/AbyssComponents.h"
#include "fx/HitPostComponents.h"
#include "features/economy/UIFirstCharge.h"
#include "features/economy/UILobbyFirstChargeBtn.h"
#include "features/economy/UIMonthCardCharge.h"
#include "features/economy/UIActivationCode.h"
#include "features/economy/UIActivityEvent.h"
#include "features/economy/UIActivityPt.h"
#include "features/economy/UIActivityPveBtn.h"
#include "fx/born/SpawnDeathComponents.h"
#include "features/role/UIRoleView.h"
#include "features/role/UIRoleViewAttr.h"
#include "features/title/UITitle.h"
#include "fx/EffectBehaviourComponents.h"
#include "features/social/UIRulingBattleMatch.h"
#include "features/social/MatchComponents.h"
#include "features/social/UISystemBroadcast.h"
#include "features/pet/PetComponents.h"
#include "features/skill/SkillComponents.h"
#include "features/equip/EquipComponents.h"
#include "features/skill/SkillPopsComponents.h"
#include "features/standings/StandingsComponents.h"
#include "item/ItemComponents.h"
#include "lobby/LoadLevel.h"
#include "lobby/LobbyMainCamCtrl.h"
#include "lobby/UILobby.h"
#include "lobby/UIViceLobby.h"
#include "lobby/UITransportLobby.h"
#include "lobby/UIGuildLobby.h"
#include "login/UIAutoUpdate.h"
#include "app/StartUp.h"
#include "login/LoginComponents.h"
#include "mode/UISceneTitle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "features/quest/GuideComponents.h"
#include "features/quest/QuestFormComponents.h"
#include "features/pve/PveRoomComponents.h"
#include "features/standings/GuildWarComponents.h"
#include "features/stages/TowerComponents.h"
#include "features/social/ChatComponents.h"
#include "features/stages/AtlasComponents.h"
#include "features/social/FriendComponents.h"
#include "features/quest/EscortComponents.h"
#include "scene/Ground.h"
#include "scene/SceneComponents.h"
#include "ui/UIComponents.h"

namespace {
template <class T>
std::shared_ptr<engine::Template> OneComponentTemplate(const char* name) {
  return engine::Template::FromBuilder([name](engine::Engine& eng, engine::Transform* parent) {
    engine::GameObject* go = eng.CreateGameObject(name, parent);
    go->AddComponent<T>();
    return go;
  });
}
}  // namespace

void RegisterCoreComponents(engine::Engine& eng) {
  ProjectLayers::Name(eng.physics());  // the interface camera's, the characters' and the scene objects'
  auto& reg = eng.components();
  reg.Register<StartUp>("StartUp");
  reg.Register<EngineFramework>("EngineFramework");
  reg.Register<DelayToInvoke>("DelayToInvoke");
  reg.Register<Delay>("Delay").Field("delayTime", &Delay::delayTime);
  reg.Register<Ground>("Ground");  // the scene's slope, set when its object wakes
  reg.RegisterWithFields<LoadLevel>("LoadLevel");  // the loading screen between scenes
  reg.RegisterWithFields<LobbyMainCamCtrl>("LobbyMainCamCtrl");  // the town's camera place
  reg.RegisterWithFields<Joystick5>("Joystick5");  // the on-screen stick of the hub and the fight
  RegisterSceneComponents(reg);    // colliders, cameras, scene parts and camera places
  RegisterDropComponents(reg);     // drop objects, their root and the flying pickups
  RegisterShootComponents(eng);    // projectiles, their boxes, scene objects, force fields, spheres
  RegisterBattleComponents(reg);   // the battle zone, the HUD and the public-effect container
  RegisterEffectBehaviourComponents(reg);  // effect behaviours, batches and render helpers
  eng.resources().RegisterTemplate("Prefab/GameFramework", OneComponentTemplate<EngineFramework>("GameFramework"));
  PubAudioPlayer::Register(eng);  // its component type, fields and start-up template
  RegisterUIComponents(eng);      // the widget toolkit's and the form framework's types
  UIAutoUpdate::RegisterComponents(reg);  // the update screen's template
  RegisterLoginComponents(eng);   // the login road's forms
  RegisterActorComponents(eng);   // character templates and model assets
  RegisterEffectComponents(reg);  // effect objects, their timing parts, the act-effect manager
  reg.RegisterWithFields<PlayerRootMotionConf>("PlayerRootMotionConf");  // on animation sets
  reg.RegisterWithFields<UISceneTitle>("UISceneTitle");  // the scene title card
  RegisterHubComponents(reg);     // the town's hub form and its panels
  RegisterViceLobbyComponents(reg);  // the domination lobby's hub form
  RegisterGuildHubComponents(reg);  // the guild scenes' hub form
  RegisterItemComponents(reg);    // item cells, slots, the material picker, the bag view, attribute lines
  reg.RegisterWithFields<UIRoleView>("UIRoleView");  // the role view, host of the bag view
  reg.RegisterWithFields<UIRoleViewAttr>("UIRoleViewAttr");  // the role view's attribute panel
  reg.RegisterWithFields<UITitle>("UITitle");                // the title form, its detail panel and rows
  reg.RegisterWithFields<UITitleDetail>("UITitleDetail");
  reg.RegisterWithFields<UITitleDetailItem>("UITitleDetailItem");
  reg.RegisterWithFields<UIFirstCharge>("UIFirstCharge");          // the first-charge form
  reg.RegisterWithFields<UIMonthCardCharge>("UIMonthCardCharge");  // the month-card form
  reg.RegisterWithFields<UILobbyFirstChargeBtn>("UILobbyFirstChargeBtn");  // the hub's first-charge button
  reg.RegisterWithFields<UIBattleAutoProcess>("UIBattleAutoProcess");  // the sweep report form
  RegisterAbyssComponents(reg);  // the abyss and crusade forms
  RegisterStageComponents(reg);  // the stage form, its detail and sweep panels, the friend picker and mate invitation
  reg.RegisterWithFields<UIRulingBattleMatch>("UIRulingBattleMatch");  // the solo matches' waiting form
  RegisterMatchComponents(reg);  // the team rooms and their member picker
  reg.RegisterWithFields<UISystemBroadcast>("UISystemBroadcast");  // the server broadcasts' marquee
  RegisterStandingsComponents(reg);  // the rank-fed fight panels and result forms
  reg.RegisterWithFields<UIMoneyPl>("UIMoneyPl");    // the town's money panel
  reg.RegisterWithFields<UIBuyMoney>("UIBuyMoney");  // the gold and energy purchase form
  reg.RegisterWithFields<UIActivityEvent>("UIActivityEvent");  // the event-battle form
  reg.RegisterWithFields<UIActivityPveBtn>("UIActivityPveBtn");  // its stage buttons
  reg.RegisterWithFields<UIActivityPt>("UIActivityPt");  // the activity-point panel
  reg.RegisterWithFields<UIActivityPtQuestBtn>("UIActivityPtQuestBtn");  // its quest entries
  reg.RegisterWithFields<UIActivationCode>("UIActivationCode");  // the gift-code panel
  RegisterPetComponents(reg);        // the pet panel's feeding page
  RegisterSkillComponents(reg);      // the skill form, its list and its chain editor
  RegisterEquipComponents(reg);      // the equipment slot panel, strengthen form and lists
  RegisterGemComponents(reg);        // the gem, gem combine and fight badge forms
  RegisterArtifactComponents(reg);   // the artifact and artifact skill forms
  RegisterWingComponents(reg);       // the wing and costume forms
  RegisterWeaponComponents(reg);     // the weapon form, the development form and their panels
  RegisterSkillPopsComponents(reg);  // the skill pops, upgrade panels, slot editors and preview
  RegisterHitAndPostComponents(reg);  // hit effects and the screen post-effects
  RegisterSpawnDeathComponents(reg);
  RegisterGuideComponents(reg);  // the guide blocker, the tutorial overlay, the trackers  // spawn-in and death sequences, flying death pieces
  RegisterQuestFormComponents(reg);  // the quest form and its list items
  RegisterPveRoomComponents(reg);    // the secret room, team dungeon entry and tower floor friends forms
  RegisterGuildWarComponents(reg);   // the guild card, the fort map, its detail and matching panel, the monument rows
  RegisterTowerComponents(reg);      // the tower and lord tower forms
  RegisterChatComponents(reg);       // the chat form, the small chat and the bug report form
  RegisterAtlasComponents(reg);      // the card atlas forms and their panels
  RegisterFriendComponents(reg);     // the friends form, the gift form and the gift journals
  RegisterEscortComponents(reg);     // the escort cart choice, sections, robbery, diary and inspirations
  RegisterTransportLobbyComponents(reg);  // the escort lobby's hub form and its background
}
