/*
 * Runs the detail form of one atlas: its current stage with boss model and rewards, the ticket
 * count, the price of a re-roll, the card groups and an optional card list. _OnShow copies the
 * atlas row, loads the stage and then draws the rest. The stage row in mPveConf comes first
 * because the group list asks GetPveAwards for the drops. Clicks on fight, re-roll and the like
 * send requests or call the hub, and the notifier callbacks redraw the parts that a counter,
 * number or item change touches. _OnHide releases the model and leaves the notifiers joined in
 * _OnShow.
 */
#include "features/stages/UIDungeonAtlasDetail.h"

#include <charconv>
#include <string>

#include "Msg/SetEvent.pb.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/stages/DungeonMgr.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/DungeonConf.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemKinds.h"
#include "platform/widgets/Animator.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "scene/SceneConfMgr.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

namespace {
constexpr int32_t kTxtNoParams = 364, kTxtNoGold = 365, kTxtDetailNoStage = 366, kTxtFreeRolls = 367;

// Accepts a string only if all of it is one int32: "12" gives 12, while "", "12a", " 12" and a
// number out of range give nullopt.
std::optional<int32_t> ParseInt(const std::string& s) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Without a bag the count is 0, so callers see the player as holding nothing.
int32_t BagNum(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
}  // namespace

void UIDungeonAtlasDetail::RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasDetail>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("txtPVEName", &UIDungeonAtlasDetail::txtPVEName)
      .Field("mlblChangeNPCInfo", &UIDungeonAtlasDetail::mlblChangeNPCInfo)
      .Field("mlblTicketNum", &UIDungeonAtlasDetail::mlblTicketNum)
      .Field("btnChangNPCCost", &UIDungeonAtlasDetail::btnChangNPCCost)
      .Field("pcReward", &UIDungeonAtlasDetail::pcReward)
      .Field("mUICombineList", &UIDungeonAtlasDetail::mUICombineList)
      .Field("mUICardList", &UIDungeonAtlasDetail::mUICardList)
      .Field("mPlayer3D", &UIDungeonAtlasDetail::mPlayer3D)
      .Field("trPlayerParent", &UIDungeonAtlasDetail::trPlayerParent);
}

void UIDungeonAtlasDetail::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  if (mUICardList) mUICardList->gameObject()->SetActive(false);
  if (txtPVEName) txtPVEName->SetText("");
  // Joined ahead of the parameter check; _OnHide leaves them all, so every showing starts from a
  // fresh set.
  mShown.JoinInstance<MainRoleNotifier>(this);
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<ItemOPNotifier>(this);
  if (!fps) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtNoParams));
    // Makes crHide skip the fade-out for this one hide, as the form has nothing to show.
    mBSmoothHide = false;
    OnClose();
    return;
  }
  // The row is copied into the form, so later callbacks do not depend on the caller's pointer. A
  // missing entry clears the atlas left from an earlier showing, and the refreshes that need one
  // then do nothing.
  const Config::AtlasBase::Item* row = fps->GetObject<const Config::AtlasBase::Item>("AtlasItem");
  if (row) mCurAtlasBaseItem = *row;
  else mCurAtlasBaseItem.reset();
  // Goes before _RefreshAll, because the groups are sorted and marked by the drops of the stage
  // loaded here.
  _ShowPVESceneInfo();
  _RefreshAll();
  StartCoroutine(_crRebuild());
}

engine::Routine UIDungeonAtlasDetail::_crRebuild() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIDungeonAtlasDetail::_RefreshAll() {
  _ShowTicketInfo();
  _ShowChangeNPCInfo();
  _RefreshGroups();
}

void UIDungeonAtlasDetail::_RefreshGroups() {
  if (mUICombineList && mCurAtlasBaseItem) mUICombineList->ShowCombineList(&*mCurAtlasBaseItem);
}

bool UIDungeonAtlasDetail::_CardListOpen() const { return mUICardList && mUICardList->gameObject()->activeSelf(); }

// Skips a closed card list; nothing is lost, since OnClickTuJianBtn fills it on opening.
void UIDungeonAtlasDetail::_RefreshCards() {
  if (_CardListOpen()) mUICardList->ShowAtlasPackageInfo(mCurAtlasBaseItem ? &*mCurAtlasBaseItem : nullptr);
}

// Looks up the atlas's current stage, copies its row into mPveConf and draws the boss and rewards
// from that copy. Called on showing and again when the stage counter of this atlas changes.
void UIDungeonAtlasDetail::_ShowPVESceneInfo() {
  if (!mCurAtlasBaseItem) return;
  const int32_t scene = PlayerItemUtils::GetCurAtlasSceneID(mCurAtlasBaseItem->idx());
  const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(scene);
  if (!row) {
    LogMgr::LogError(LogMgr::LOG_UI, "CANNOT FOUNT SCENEBASE CONFIG BY IDX:" + std::to_string(scene));
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtDetailNoStage));
    return;
  }
  // Set before _ShowNPCRole, which takes the difficulty for the title from it.
  mPveConf = *row;
  if (std::optional<int32_t> boss = ParseInt(mPveConf->boss())) _ShowNPCRole(*boss);
  else LogMgr::LogWarning(LogMgr::LOG_UI, "UnAble to parse boss ID: " + mPveConf->boss());
  if (UIPveNPCAndRewards* r = pcReward.Get()) {
    // The filter must be in place before ShowPve runs; it lets through only rewards of subclass
    // ITEM_EQUIP_ATLAS.
    r->cbPrecheckShowReward = [](const Config::ItemBase::Item& it) { return it.subclass() == ITEM_EQUIP_ATLAS; };
    r->ShowPve(&*mPveConf);
  }
  LogMgr::Log(LogMgr::LOG_UI, "atlas " + mCurAtlasBaseItem->name() + ": stage " + std::to_string(scene) + " " +
                                  mPveConf->name() + (txtPVEName ? ", " + txtPVEName->text() : std::string()));
}

// Scales a model to a height of 2 units: a height of 4 gives 0.5, and 1.6 gives 1.25.
float UIDungeonAtlasDetail::PreviewScale(float fHeight) {
  // A model without a height (not built, or a bad row) keeps its natural size.
  return fHeight > 0 ? 2.0f / fHeight : 1.0f;
}

// Swaps the previewed boss and writes the title as name and difficulty. An unknown NPC number
// leaves the model and title as they are.
void UIDungeonAtlasDetail::_ShowNPCRole(int32_t NPCIdx) {
  // Each new boss starts at 180 degrees, and OnRoleDrag adds to this value.
  fLastRoleRotate = 180;
  const Config::RoleNPC::Item* npc = NPCRoleConf::Instance().Find(NPCIdx);
  if (!npc) return;
  if (UIPlayer3D* view = mPlayer3D.Get()) {
    view->ReleasePlayer();
    view->ShowNPC(npc);
    view->SetRotation(fLastRoleRotate);
    // The height can be read only after ShowNPC has put the model in the view. No model counts as
    // height 0, which PreviewScale turns into a scale of 1.
    const PlayerMainForGUI* model = view->mPlayerObj.Get();
    const float h = model ? model->RoleHeight() : 0.0f;
    if (h <= 0) LogMgr::LogWarning(LogMgr::LOG_UI, "atlas boss " + std::to_string(NPCIdx) + " has no model height");
    const float scale = PreviewScale(h);
    if (engine::GameObject* parent = trPlayerParent.Get()) {
      parent->transform()->SetLocalScale({scale, scale, scale});
      parent->transform()->SetLocalPosition({0, 0, 0});
      parent->transform()->SetLocalRotation(engine::Quaternion::Identity());
    }
  }
  if (txtPVEName && mPveConf) {
    // A mode that is not a number is shown as difficulty 0.
    const int32_t d = ParseInt(mPveConf->mode()).value_or(0);
    txtPVEName->SetText(TextFormat::FormatData("{0}【{1}】", npc->name(), SceneConfMgr::SceneDifficultyToString(d)));
    txtPVEName->SetColor(SceneConfMgr::SceneDifficultyToColor(d));
  }
}

// Turns the model in proportion to the drag, a full screen width being one full turn: 480 pixels
// on a 1920 wide screen add 90 degrees, so 180 becomes 270. The angle adds up over drags.
void UIDungeonAtlasDetail::OnRoleDrag(float voffset_x, float /*voffset_y*/) {
  const float w = float(engine().app().screenWidth);
  // Guards the division below against a screen width of 0.
  if (w <= 0) return;
  fLastRoleRotate += voffset_x / w * 360.0f;
  if (mPlayer3D) mPlayer3D->SetRotation(fLastRoleRotate);
}

void UIDungeonAtlasDetail::_ShowTicketInfo() {
  if (mlblTicketNum) mlblTicketNum->SetText(TextFormat::FormatData("[23bd2b]{0}[-]", BagNum(ITEM_ATLAS_TICKET)));
}

// Shows either the free re-rolls left or the gold price, never both. With 3 free and 1 used the
// text says 2; with 3 used the price appears instead.
void UIDungeonAtlasDetail::_ShowChangeNPCInfo() {
  const int32_t free = PlayerItemUtils::GetAtlasFreeRefreshNum(), used = PlayerItemUtils::GetAtlasCurRefreshNum();
  UIItemButton* cost = btnChangNPCCost.Get();
  if (free - used >= 1) {
    if (mlblChangeNPCInfo) {
      mlblChangeNPCInfo->SetText(TextFormat::FormatData(GameLang::GetText(kTxtFreeRolls), free - used));
      mlblChangeNPCInfo->gameObject()->SetActive(true);
    }
    if (cost) cost->gameObject()->SetActive(false);
    return;
  }
  if (cost) {
    const int32_t price = PlayerItemUtils::GetAtlasRefreshCost();
    // The price is drawn as a temporary gold item whose count is the price, so the ordinary item
    // button can show it.
    cost->ShowItemContent(Item::CreateTempItem(ITEM_GOLD, price));
    if (widgets::Label* l = cost->txtNameNum.Get())
      l->SetColor(BagNum(ITEM_GOLD) < price ? UIUtils::COLOR_CANT_DO : engine::Color{1, 0.855f, 0, 1});
    cost->gameObject()->SetActive(true);
  }
  if (mlblChangeNPCInfo) mlblChangeNPCInfo->gameObject()->SetActive(false);
}

// Gold is checked only once the free re-rolls are used up. The call just sends the request; the
// new stage is drawn when OnCounterUpdate gets this atlas's scene counter.
void UIDungeonAtlasDetail::OnClickBtnChangeNPC() {
  if (!mCurAtlasBaseItem) return;
  if (PlayerItemUtils::GetAtlasCurRefreshNum() >= PlayerItemUtils::GetAtlasFreeRefreshNum() &&
      BagNum(ITEM_GOLD) < PlayerItemUtils::GetAtlasRefreshCost()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtNoGold));
    return;
  }
  Msg::SetEvent::Req req;
  req.set_evt(EVENT_ATLAS_LEVEL_REFRESH);
  req.set_arg_a(mCurAtlasBaseItem->idx());
  LogMgr::Log(LogMgr::LOG_SYSTEM, "atlas " + std::to_string(mCurAtlasBaseItem->idx()) + ": stage re-roll asked");
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}

void UIDungeonAtlasDetail::OnClickFightBtn() {
  if (mPveConf && mCurAtlasBaseItem) DungeonMgr::Instance().AskToFight(mCurAtlasBaseItem->idx());
}

void UIDungeonAtlasDetail::OnClickExchangeBtn() {
  if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeUIDungeonShop");
}

void UIDungeonAtlasDetail::OnClickTuJianBtn() {
  if (!mUICardList) return;
  mUICardList->gameObject()->SetActive(true);
  mUICardList->ShowAtlasPackageInfo(mCurAtlasBaseItem ? &*mCurAtlasBaseItem : nullptr);
}

void UIDungeonAtlasDetail::OnClickTuJianCloseBtn() {
  if (mUICardList) mUICardList->gameObject()->SetActive(false);
}

// Passes the clicked card to the hub's script with a table of the groups it belongs to. Items of
// another subclass are ignored. If no group information is found, the table is empty and the call
// is still made.
void UIDungeonAtlasDetail::OnShowAtlasItemDetail(UIItemButton* btn) {
  const ItemPtr it = btn ? btn->mItem : nullptr;
  if (!it || !it->pro || it->pro->subclass() != ITEM_EQUIP_ATLAS) return;
  lua::LuaTable list = ScriptMgr::Instance().ScriptNewTable();
  if (const auto infos = DungeonConf::Instance().GetAtlasItemBelongInfoList(dynamic_cast<const AtlasItem*>(it.get()))) {
    // Lua sequences start at 1.
    int64_t k = 1;
    for (const DungeonConf::AtlasItemBelongInfo& i : *infos) {
      lua::LuaTable row = ScriptMgr::Instance().ScriptNewTable();
      row.Set("atlas_idx", i.atlas_idx);
      row.Set("group_idx", i.group_idx);
      row.Set("group_name", i.group_name);
      list.Set(k++, lua::LuaValue(std::move(row)));
    }
  }
  if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeViewAtlasItem", {lua::LuaValue::Object(it), lua::LuaValue(std::move(list))});
}

// Collects what the current stage can drop: the single first item and the contents of three item
// groups, where number 0 means none. An item may appear twice, which does not matter to the group
// list, as it only asks whether a card is present.
std::vector<ItemIdxNumPair> UIDungeonAtlasDetail::GetPveAwards() const {
  std::vector<ItemIdxNumPair> out;
  if (!mPveConf) return out;
  const ItemGroupConfMgr& groups = ItemGroupConfMgr::Instance();
  auto add = [&](int32_t group) {
    if (group == 0) return;
    for (const ItemIdxNumPair& p : groups.GetItemsForGroup(group)) out.push_back(p);
  };
  if (mPveConf->first_idx() != 0) out.emplace_back(mPveConf->first_idx(), 1);
  add(mPveConf->first_group());
  add(mPveConf->group_a());
  add(mPveConf->group_b());
  return out;
}

// The ticket count is redrawn on every counter; the other parts only when the counter type
// concerns them.
void UIDungeonAtlasDetail::OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& cnt) {
  _ShowTicketInfo();
  const int64_t type = cnt.type();
  if (type > COUNTER_ATLAS_GROUP_NUM) _RefreshGroups();
  if (type == COUNTER_ATLAS_REFRESH) {
    _ShowChangeNPCInfo();
    return;
  }
  // Each atlas has its own scene counter, offset by the atlas number, so atlas 3 listens to
  // COUNTER_ATLAS_SCENE + 3. The sum is done in 64 bits and cannot overflow an int32.
  if (mCurAtlasBaseItem && type == int64_t{COUNTER_ATLAS_SCENE} + mCurAtlasBaseItem->idx()) {
    // The stage first, then the groups, whose drop marks and order depend on it.
    _ShowPVESceneInfo();
    _RefreshGroups();
  }
}

// Redraws on any number change without looking at which one, since gold decides the colour of the
// price.
void UIDungeonAtlasDetail::OnNumericChange(int32_t /*idx*/, int32_t /*old*/, int32_t /*cur*/, int32_t /*oper*/) {
  _ShowChangeNPCInfo();
}

void UIDungeonAtlasDetail::OnItemOper(const Msg::OperItems::Res& /*res*/, const std::vector<ItemIdxNumPair>& /*lstDelta*/) {
  _RefreshCards();
  _RefreshGroups();
}

// The groups hold only cards, so they are redrawn just for an added item of the card subclass.
void UIDungeonAtlasDetail::OnItemAdd(const ItemPtr& it, int32_t /*oper*/) {
  if (it && it->pro && it->pro->subclass() == ITEM_EQUIP_ATLAS) _RefreshGroups();
  _RefreshCards();
}

void UIDungeonAtlasDetail::OnItemUpdate(const ItemPtr& /*itold*/, const ItemPtr& /*it*/, int32_t /*oper*/) {
  _RefreshCards();
  if (mUICombineList && mUICombineList->gameObject()->activeInHierarchy()) _RefreshGroups();
}

void UIDungeonAtlasDetail::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIDungeonAtlasDetail::_OnHide() {
  UIForm::_OnHide();
  if (mPlayer3D) mPlayer3D->ReleasePlayer();
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
  mShown.LeaveAll();
}

// Plays the fade-out unless OnClose was called for a showing without parameters, then marks the
// form hidden. Deactivation waits for the fade, as an inactive object would not be seen fading.
engine::Routine UIDungeonAtlasDetail::crHide() {
  const bool smooth = mBSmoothHide;
  // Restored at once, before the wait, so that a skipped fade applies to a single hide.
  mBSmoothHide = true;
  if (auto* a = gameObject()->GetComponent<widgets::Animator>(); a && smooth) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

// Routes widget messages by name and returns false for a name it does not handle.
bool UIDungeonAtlasDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClose") OnClose();
  else if (name == "OnClickFightBtn") OnClickFightBtn();
  else if (name == "OnClickBtnChangeNPC") OnClickBtnChangeNPC();
  else if (name == "OnClickExchangeBtn") OnClickExchangeBtn();
  else if (name == "OnClickTuJianBtn") OnClickTuJianBtn();
  else if (name == "OnClickTuJianCloseBtn") OnClickTuJianCloseBtn();
  else if (name == "OnShowAtlasItemDetail")
    OnShowAtlasItemDetail(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "OnRoleDrag") {
    // A message without a vector counts as a zero drag and leaves the angle unchanged.
    const engine::Vector2 d = widgets::ArgOr<engine::Vector2>(arg, {});
    OnRoleDrag(d.x, d.y);
  } else return false;
  return true;
}
