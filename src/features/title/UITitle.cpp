/*
 * Drives the title form from tab selection down to the single row. OnSelTab switches the sections
 * by the toggle's object name and either fills the totals or passes a kind's rows to the detail
 * panel, which fills its list and shows the tip of the first row. Picking another row reaches the
 * panel as a message and updates curTitleItem and itemConf, which ReqTitle later acts on. While
 * shown, the form listens to bag, equipment and counter changes and reruns the selected tab, so a
 * newly shown title appears once its counter arrives. The role model lives in a separate mini
 * scene and must be released when the form hides.
 */
#include "features/title/UITitle.h"

#include <cmath>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/FunctionParamSet.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/ProjectLayers.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/UITitleIcon.h"
#include "features/title/TitleUtils.h"
#include "fx/ui/UI3DMiniScene.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/EquipItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "ui/FormKit.h"
#include "ui/UIUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Panel.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

namespace {
// Only rows of this kind load an animated icon; a null row counts as not animated.
bool Animated(const ItemProMgr::Row& row) { return row && row->subclass() == UITitleIcon::kAnimatedKind; }
}  // namespace

// ---- one row ----

void UITitleDetailItem::RegisterFields(engine::ComponentTypeBuilder<UITitleDetailItem>& b) {
  b.Field("titleIcon", &UITitleDetailItem::titleIcon)
      .Field("titleStatus", &UITitleDetailItem::titleStatus)
      .Field("titleNoHave", &UITitleDetailItem::titleNoHave)
      .Field("titleName", &UITitleDetailItem::titleName);
}

// Fills the row's icon and name even without a main role, but ownership marks need one. The row is
// kept in _item because OnActivate and TitlteCIsShow read it later.
void UITitleDetailItem::ShowItem(const ItemProMgr::Row& row) {
  _item = row;
  if (!row) return;
  UITitleIcon::Show(titleIcon.Get(), row, Animated(row));
  FormKit::SetText(titleName, row->name());
  if (!PlayerManager::CurMainRole()) return;
  const bool owned = TitleUtils::findMyTitle(row->idx()) != nullptr;
  FormKit::Show(titleNoHave, !owned);
  widgets::Sprite* status = titleStatus.Get();
  if (!status) return;
  std::string sprite;
  // The shown title comes first, then owned titles that equal the best owned value of their kind.
  // With owned values of 100 and 300, the 300 gets the active mark and the 100 gets none, so its
  // status sprite is hidden; equal bests are all marked.
  if (owned && TitleUtils::ShownTitleIdx() == row->idx()) sprite = "Equip/equiped";
  else if (owned && TitleUtils::getFightValByTitleConfig(row, true) == TitleUtils::getFightValByType(row->subclass(), true))
    sprite = "Equip/active";
  else if (!owned) sprite = "Equip/wNotGet";
  FormKit::Show(status, !sprite.empty());
  if (!sprite.empty()) UIUtils::SetAtlasAndSprite(status, sprite);
}

// The icon's children are cleared first in both cases, so repeated calls while scrolling don't
// stack animations.
void UITitleDetailItem::TitlteCIsShow(bool show) {
  widgets::Sprite* icon = titleIcon.Get();
  UITitleIcon::ClearChildren(icon);
  if (show && Animated(_item)) UITitleIcon::LoadAnimated(icon, _item);
}

// ---- the detail panel ----

void UITitleDetail::RegisterFields(engine::ComponentTypeBuilder<UITitleDetail>& b) {
  using D = UITitleDetail;
  b.Field("uilst", &D::uilst)
      .Field("gr", &D::gr)
      .Field("svMyView", &D::svMyView)
      .Field("myFightLabelOfSub", &D::myFightLabelOfSub)
      .Field("haveCountLabel", &D::haveCountLabel)
      .Field("GoTitleTip", &D::GoTitleTip)
      .Field("attr", &D::attr)
      .Field("desc", &D::desc)
      .Field("FightLabel", &D::FightLabel)
      .Field("buttonStatus", &D::buttonStatus)
      .Field("btn", &D::btn)
      .Field("haveLabel", &D::haveLabel);
}

void UITitleDetail::_OnAwake() { instance_ = this; }

// Both label pairs read owned/whole table for the kind. An empty list returns at once and leaves
// the panel's content as it was. The rows must share one kind, because only the first is tested
// for animation.
void UITitleDetail::showDetail(const std::vector<ItemProMgr::Row>& rows, int32_t kind) {
  if (rows.empty()) return;
  m_listItem = rows;
  if (widgets::ScrollView* sv = svMyView.Get()) sv->ResetPosition();
  FormKit::SetText(myFightLabelOfSub, TextFormat::Format("{0}/{1}", TitleUtils::getFightValByType(kind, true),
                                                  TitleUtils::getFightValByType(kind, false)));
  FormKit::SetText(haveCountLabel, TextFormat::Format("{0}/{1}", TitleUtils::getCountByType(kind, true),
                                               TitleUtils::getCountByType(kind, false)));
  UIList* list = uilst.Get();
  if (!list) return;
  list->Duplicate(static_cast<int>(rows.size()));
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (auto* cell = dynamic_cast<UITitleDetailItem*>(list->At(i))) cell->ShowItem(rows[static_cast<size_t>(i)]);
  if (UIGrid* grid = gr.Get()) grid->Reposition();
  // The rows' animated icons: only the three in view keep theirs.
  if (Animated(rows.front())) RefreshAnimatedIcons();
  UIToggleGroup* group = list->gameObject()->GetComponent<UIToggleGroup>();
  if (!group) return;
  // The tip is filled directly here, so it is right for the first row before the toggle group is
  // rebuilt and that row is selected.
  showTip(rows.front());
  group->RecreateCheckList();
  UIListItem* first = list->At(0);
  widgets::Toggle* tg = first ? first->gameObject()->GetComponent<widgets::Toggle>() : nullptr;
  if (tg) group->SetSelection(tg, true);
}

// Static so that callers need no panel pointer; it goes through the handle set in _OnAwake and
// does nothing when that is empty.
void UITitleDetail::showTip(const ItemProMgr::Row& row) {
  if (UITitleDetail* self = instance_.Get()) self->_ShowTip(row);
}

void UITitleDetail::_ShowTip(const ItemProMgr::Row& row) {
  FormKit::Show(GoTitleTip, true);
  FormKit::SetText(attr, "");
  // Cleared before any early return, so ReqTitle can't act on the item of the previously selected
  // title.
  curTitleItem.reset();
  if (!row) return;
  FormKit::SetText(desc, row->brief());
  // Passing false shows the value of a title the role doesn't own as well, so missing titles can
  // be compared.
  FormKit::SetText(FightLabel, std::to_string(TitleUtils::getFightValByTitleConfig(row, false)));
  EquipItemProMgr::AttrPtr a = EquipItemProMgr::Instance().GetItemAttr(row->attr_idx(), 1);
  std::string lines;
  // Attributes below 1 get no line, unlike the totals tab, which lists zero values too.
  for (const EquipItemAttrValue& v : PlayerItemUtils::GetAttrValueList(a.get()))
    if (v.v >= 1) lines += v.FormatString("[7193d5]{0}: [-][00fa5f]{1}[-] ") + "\n";
  FormKit::SetText(attr, lines);
  FormKit::SetText(buttonStatus, getTitleStatusStr(row));
  if (!PlayerManager::CurMainRole()) return;
  // Null here means the title is missing. The button then stays visible and ReqTitle uses itemConf
  // to lead to its source; it is hidden only for the title already shown.
  curTitleItem = TitleUtils::findMyTitle(row->idx());
  const bool shown = curTitleItem && TitleUtils::ShownTitleIdx() == row->idx();
  FormKit::Show(btn, !shown);
  FormKit::Show(haveLabel, shown);
  itemConf = row;
}

// Text 713 is for a title not owned, 712 for the one shown and 711 for one owned but not shown.
std::string UITitleDetail::getTitleStatusStr(const ItemProMgr::Row& row) const {
  if (!PlayerManager::CurMainRole() || !row) return {};
  if (!TitleUtils::findMyTitle(row->idx())) return GameLang::GetText(713);
  return GameLang::GetText(TitleUtils::ShownTitleIdx() == row->idx() ? 712 : 711);
}

void UITitleDetail::OnActivate(widgets::Toggle* toggle) {
  if (!toggle) return;
  auto* cell = toggle->gameObject()->GetComponent<UITitleDetailItem>();
  if (cell && cell->_item) showTip(cell->_item);
}

// An owned title is requested, a missing one leads to where it is earned. The sound plays only
// when reqTitle really sent something.
void UITitleDetail::ReqTitle() {
  if (curTitleItem) {
    if (TitleUtils::ShownTitleIdx() == curTitleItem->src.idx()) {
      HUDInfo::ShowErrorMsg(GameLang::GetText(714));
      return;
    }
    if (TitleUtils::reqTitle(curTitleItem))
      if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
        audio->PlaySound("ui/bell4", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
    return;
  }
  if (!itemConf) return;
  // The row's detail text picks the destination, and other texts do nothing. For "Strong" a
  // missing hub returns before OnClose, so the form stays open when there is nowhere to go.
  const std::string& how = itemConf->detail();
  if (how == "Strong") {
    UILobby* hub = Lobby::Cur() ? Lobby::UI() : nullptr;
    if (!hub) return;
    hub->CallLuaMember("InvokeUIEnhanceCombat");
    if (UITitle* form = UITitle::_instance.Get()) form->OnClose();
  } else if (how == "Flower") {
    if (UILobby* hub = Lobby::UI()) hub->InvokeMyFlower();
  }
}

void UITitleDetail::RefreshAnimatedIcons() {
  UIList* list = uilst.Get();
  if (!list || m_listItem.empty() || !Animated(m_listItem.front())) return;
  const widgets::ScrollView* sv = svMyView.Get();
  const auto* panel = sv ? sv->gameObject()->GetComponent<widgets::Panel>() : nullptr;
  const UIGrid* grid = gr.Get();
  const float cell = grid && grid->settings.cellHeight > 0 ? grid->settings.cellHeight : 1.0f;
  // Rounds the clip offset to whole rows, and the loop below keeps rows where r + i is 0 to 2.
  // With cells of 100 and an offset of -250, r is floor(-2.5 + 0.5) = -2, so rows 2, 3 and 4 are
  // animated. A missing or non-positive cell height falls back to 1 to avoid dividing by zero.
  const int r = static_cast<int>(std::floor((panel ? panel->clipOffset().y : 0.0f) / cell + 0.5f));
  // All rows drop their animation before any loads one, so the limit of three holds during the
  // change too.
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (auto* row = dynamic_cast<UITitleDetailItem*>(list->At(i))) row->TitlteCIsShow(false);
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (r + i >= 0 && r + i <= 2)
      if (auto* row = dynamic_cast<UITitleDetailItem*>(list->At(i))) row->TitlteCIsShow(true);
}

void UITitleDetail::Update() {
  const widgets::ScrollView* sv = svMyView.Get();
  if (!sv || !gameObject()->activeInHierarchy()) return;
  // While dragged and while momentum carries it on.
  const engine::Vector3 m = sv->currentMomentum();
  if (sv->isDragging() || m.x != 0 || m.y != 0 || m.z != 0) RefreshAnimatedIcons();
}

bool UITitleDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnActivate") {
    widgets::Toggle* tg = nullptr;
    // The toggle may arrive as a component or as its game object. Anything else leaves tg null,
    // which OnActivate ignores.
    if (const auto* c = std::get_if<engine::Component*>(&arg); c && *c) tg = dynamic_cast<widgets::Toggle*>(*c);
    if (const auto* go = std::get_if<engine::GameObject*>(&arg); go && *go) tg = (*go)->GetComponent<widgets::Toggle>();
    OnActivate(tg);
  } else if (name == "ReqTitle") {
    ReqTitle();
  } else {
    return false;
  }
  return true;
}

// ---- the form ----

UITitle::UITitle() = default;
// Defined here, where Player is a complete type, because the header only forward-declares it and
// the unique_ptr member must be able to delete it.
UITitle::~UITitle() = default;

void UITitle::RegisterFields(engine::ComponentTypeBuilder<UITitle>& b) {
  using T = UITitle;
  // trPlayerModel is not registered, since displayMainRole finds it in the mini scene at run time.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("tgTotal", &T::tgTotal)
      .Field("tgTitleB", &T::tgTitleB)
      .Field("tgTitleC", &T::tgTitleC)
      .Field("tggTabs", &T::tggTabs)
      .Field("GoTotal", &T::GoTotal)
      .Field("GoDetail", &T::GoDetail)
      .Field("GoFragrance", &T::GoFragrance)
      .Field("txtFragrance", &T::txtFragrance)
      .Field("txtName", &T::txtName)
      .Field("txtAttr", &T::txtAttr)
      .Field("titleIcon", &T::titleIcon)
      .Field("fightValueLabel", &T::fightValueLabel)
      .Field("fLastRoleRotate", &T::fLastRoleRotate);
}

void UITitle::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // The model is built before a tab is selected, because OnSelTab shows or hides it through
  // mDisplay.
  displayMainRole();
  // The hub hands every form a set; an empty one is the opener without parameters.
  const bool given = fps && !fps->lstParam.empty();
  // Opened with parameters, the form starts on the titleB toggle, otherwise on the totals.
  // OnSelTab is then called directly, so the sections are filled without relying on the toggle
  // group to send a message.
  widgets::Toggle* start = given ? tgTitleB.Get() : tgTotal.Get();
  if (UIToggleGroup* tabs = tggTabs.Get(); tabs && start) tabs->SetSelection(start, true);
  OnSelTab(start);
  AddTag("FullScreen");
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  if (PlayerManager::CurMainRole()) {
    _instance = this;
    StartCoroutine(crShow());
  }
}

engine::Routine UITitle::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UITitle::_OnHide() {
  UIForm::_OnHide();
  _instance.Reset();
  // Listeners leave before the model and scene go, so no update can refresh a form being taken
  // down.
  mShown.LeaveAll();
  _ReleaseModel();
  UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
  // The root's scene is cleared only if it is still the one made here; a scene that has replaced
  // it since is left alone.
  if (root && mMiniScene && root->mCurScene.Get() == mMiniScene.Get()) root->ClearMiniScene();
  mMiniScene.Reset();
}

// Destroys the displayed object before the Player that built it. displayMainRole calls this as
// well, so showing the form again doesn't leave a second model.
void UITitle::_ReleaseModel() {
  if (PlayerMainForGUI* shown = mDisplay.Get()) engine().Destroy(shown->gameObject());
  mDisplay.Reset();
  mTargetPlayer.reset();
}

void UITitle::displayMainRole() {
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) {
    UI3DMiniScene* scene = root->CreateMiniScene("UIMiniSceneTitleRoleView");
    mMiniScene = scene;
    engine::Transform* roleRoot = scene ? scene->gameObject()->transform()->Find("RoleRoot") : nullptr;
    trPlayerModel = roleRoot ? roleRoot->gameObject() : nullptr;
  }
  _ReleaseModel();
  const MainRole* me = PlayerManager::CurMainRole();
  engine::Transform* at = trPlayerModel ? trPlayerModel->transform() : nullptr;
  if (!me || !at) return;
  // A separate Player made from the main role's info is displayed, so posing, scaling and
  // destroying it don't touch the role's own actor.
  mTargetPlayer = std::make_unique<Player>(me->mRoleInfo);
  engine::GameObject* go = mTargetPlayer->BuildPlayerForGUIDisplay();
  auto* comp = go ? go->GetComponent<PlayerMainForGUI>() : nullptr;
  if (!comp) {
    // Without the display component, mDisplay would never refer to the object and _ReleaseModel
    // couldn't find it, so it is destroyed at once.
    if (go) engine().Destroy(go);
    return;
  }
  engine::Transform* tr = go->transform();
  tr->SetParent(at, false);
  tr->SetLocalPosition({1.31f, 0, 0});
  tr->SetLocalScale({1, 1, 1});
  tr->SetEulerAngles({0, fLastRoleRotate, 0});
  GameUtils::SetLayerRecursive(go, ProjectLayers::kUI3D);
  comp->OnPlayerBuildComplete();
  if (comp->mStateMgr) comp->mStateMgr->SetStateByType(ePlayerState::stand);
  mDisplay = comp;
}

void UITitle::OnSelTab(widgets::Toggle* tab) {
  if (!tab) return;
  const std::string& name = tab->gameObject()->name();
  const bool total = name == titleTotal;
  FormKit::Show(GoTotal, total);
  FormKit::Show(GoDetail, !total);
  FormKit::Show(GoFragrance, name == titleB);
  // The role model belongs to the totals tab only. It is merely hidden on the others, so returning
  // needs no rebuild.
  FormKit::Show(mDisplay, total);
  if (total) _ShowTotal();
  else if (name == titleA) showDetail(4201);
  else if (name == titleB) {
    const ItemPackage* bag = ItemPackage::Cur();
    FormKit::SetText(txtFragrance, std::to_string(bag ? bag->GetAromaNum() : 0));
    showDetail(4202);
  } else if (name == titleC) {
    showDetail(4203);
  }
}

void UITitle::_ShowTotal() {
  const MainRole* me = PlayerManager::CurMainRole();
  FormKit::SetText(txtName, me ? me->mRoleInfo.name() : std::string());
  std::string lines;
  for (const auto& [attrName, total] : TitleUtils::getAttrTotal())
    lines += TextFormat::Format("[7193d5]{0}：[-][00fa5f]{1}[-]", attrName, total) + "\n";
  FormKit::SetText(txtAttr, lines);
  if (widgets::Sprite* icon = titleIcon.Get()) {
    // Hidden first and shown again only for an idx above 0 that the role still owns, so a counter
    // naming a lost title displays no icon.
    FormKit::Show(icon, false);
    const int32_t idx = TitleUtils::ShownTitleIdx();
    if (idx > 0 && TitleUtils::findMyTitle(idx)) {
      ItemProMgr::Row row = ItemProMgr::Instance().Find(idx);
      UITitleIcon::Show(icon, row, Animated(row));
      FormKit::Show(icon, true);
    }
  }
  FormKit::SetText(fightValueLabel,
            TextFormat::Format("{0}/{1}", TitleUtils::getAllFightVal(true), TitleUtils::getAllFightVal(false)));
}

void UITitle::showDetail(int32_t kind) {
  engine::GameObject* section = GoDetail.Get();
  UITitleDetail* detail = section ? section->GetComponentInChildren<UITitleDetail>(true) : nullptr;
  // Falls back to the panel that registered itself on awake when none is found below the section.
  if (!detail) detail = UITitleDetail::instance_.Get();
  if (detail) detail->showDetail(TitleUtils::RowsOf(kind), kind);
}

// Runs the current tab again in full. On a kind tab this also scrolls back and selects the first
// row, because the panel's showDetail does so.
void UITitle::_Refresh() {
  if (UIToggleGroup* tabs = tggTabs.Get()) OnSelTab(tabs->GetSelection());
}

void UITitle::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

bool UITitle::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelTab") {
    widgets::Toggle* tg = nullptr;
    if (const auto* c = std::get_if<engine::Component*>(&arg); c && *c) tg = dynamic_cast<widgets::Toggle*>(*c);
    OnSelTab(tg);
  } else if (name == "OnClose") {
    OnClose();
  } else if (name == "OnBack") {
    OnBack();
  } else {
    return false;
  }
  return true;
}
