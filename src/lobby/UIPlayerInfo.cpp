/*
 * Shows a card for one player, with buttons for details, chat, friendship, gifts and blocking. It
 * starts from either a full role or a brief tip, draws at once with what it has, and requests the
 * other kind. Answers are accepted only if their id matches the player on the card. mRole and
 * mRoleTip are the shared state: the full role takes precedence wherever both could serve. Friend
 * and block logic comes in through the fn callbacks, each checked before it is called.
 */
#include "lobby/UIPlayerInfo.h"

#include <any>
#include <memory>

#include "Msg/GetRoleTips.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "actor/RoleUtils.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

namespace {
// Deleting a friend has two pairs of text and title, one for a card with the full role and one for
// a card with only the tip.
constexpr int32_t kTextAlreadyForbid = 751, kTextForbidChat = 752, kTextDelFriend = 753, kTitleDelFriend = 754,
                  kTextDelFriendBrief = 755, kTitleDelFriendBrief = 756;
constexpr float kCloseSeconds = 0.05f;

}  // namespace

void UIPlayerInfo::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  strAlreadyForbid = GameLang::GetText(kTextAlreadyForbid);
  strForbidChat = GameLang::GetText(kTextForbidChat);
  if (widgets::Animator* a = transContent.Get()) a->Play("open");
  // Each show falls back to this state, so CHAT has to be set after the show and before the
  // ShowRole or ShowRoleBrief call whose refresh reads it.
  mState = OTEHER;
  // The form may be shown again without a hide in between; the check keeps it from joining the two
  // managers twice.
  if (mShown.Empty()) {
    mShown.JoinInstance<RoleRequestMgr>(this);
    mShown.JoinInstance<RoleTipRequestMgr>(this);
  }
}

void UIPlayerInfo::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

void UIPlayerInfo::ShowRole(const Def::Role& role) {
  mRole = role;
  // The old tip may belong to the player shown before, so it is dropped. Until the answer to the
  // request comes, the card has only the full role.
  mRoleTip.reset();
  _RefreshUI();
  SendGetRoleTipMsg();
}

void UIPlayerInfo::ShowRoleBrief(const Def::RoleTip& roletip) {
  // The reverse of ShowRole: with mRole cleared, the card shows name only, without level or face,
  // until OnRecvRole brings the full role.
  mRole.reset();
  mRoleTip = roletip;
  _RefreshUI();
  RoleRequestMgr::SendReqRole(roletip.id());
}

void UIPlayerInfo::SendGetRoleTipMsg() {
  if (!mRole) return;
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::GetRoleTips::Req req;
  req.add_rid(mRole->id());
  net->SendPack("Msg.GetRoleTips.Req", &req);
}

// Turns a brief card into a full one. If the card shows tip 7 and role 7 arrives, level and face
// appear; role 8, perhaps requested for an earlier card, is ignored. The tip is kept, so both may
// be set afterwards.
void UIPlayerInfo::OnRecvRole(const Def::Role& role) {
  if ((mRole && role.id() == mRole->id()) || (mRoleTip && role.id() == mRoleTip->id())) {
    mRole = role;
    _RefreshUI();
  }
}

void UIPlayerInfo::OnRecvRoleTip(const Def::RoleTip& tip) {
  // No redraw is needed: a tip is taken only when mRole is set, and _RefreshUI then draws from
  // mRole alone. The tip is kept for _ShowFlowerEgg.
  if (mRole && tip.id() == mRole->id()) mRoleTip = tip;
}

// Gives 0 when the card has no player, just as _Name gives an empty string.
int64_t UIPlayerInfo::_Id() const { return mRole ? mRole->id() : mRoleTip ? mRoleTip->id() : 0; }

std::string UIPlayerInfo::_Name() const { return mRole ? mRole->name() : mRoleTip ? mRoleTip->name() : std::string(); }

void UIPlayerInfo::_RefreshUI() {
  widgets::Label* name = txtName.Get();
  widgets::Label* lv = txtLv.Get();
  widgets::Sprite* face = picFace.Get();
  if (mRole) {
    if (name) name->SetText(mRole->name());
    if (lv) lv->SetText("Lv " + std::to_string(mRole->lvl()));
    if (face) {
      face->gameObject()->SetActive(true);
      face->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(mRole->cls()));
    }
  } else {
    if (name) name->SetText(mRoleTip ? mRoleTip->name() : std::string());
    if (lv) lv->SetText("");
    if (face) face->gameObject()->SetActive(false);
  }
  // Without a status callback the player counts as no friend, so the add button shows. Exactly one
  // of the two friend buttons is visible.
  const bool isFriend = fnFriendStatus && fnFriendStatus(_Id()) == BUDDY_STATUS_NORMAL;
  FormKit::Show(btnDelFriend, isFriend);
  FormKit::Show(btnAddFriend, !isFriend);
  // The background has one height with the shield button and another without it, both set in the
  // template. Any other state would leave button and height as they are.
  if (mState == CHAT) {
    FormKit::Show(btnShieldSpeak, true);
    if (widgets::Sprite* bg = picBg.Get()) bg->SetHeight(mOriBgHeight);
  } else if (mState == OTEHER) {
    FormKit::Show(btnShieldSpeak, false);
    if (widgets::Sprite* bg = picBg.Get()) bg->SetHeight(mFixBgHeight);
  }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Player card: " + _Name() + (mRole ? " Lv " + std::to_string(mRole->lvl()) : "") +
                                      (isFriend ? ", a friend" : ", not a friend"));
}

void UIPlayerInfo::_HideSelf() {
  // Hiding does not clear mRole or mRoleTip, and the button handlers rely on this: they hide the
  // card first and read the player afterwards.
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIPlayerInfo::OnClose() { _HideSelf(); }

void UIPlayerInfo::OnViewRoleDetail() {
  _HideSelf();
  UILobby* hub = Lobby::UI();
  // The detail view needs the full role, so on a brief card this button only closes the card.
  if (!hub || !mRole) return;
  hub->InvokeUIRoleInfo_RoleData(*mRole);
  // The large chat is closed as well if it is open, after the detail view has been requested.
  UIForm* chat = hub->mChatBig.Get();
  if (chat && chat->gameObject()->activeSelf())
    if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(chat);
}

void UIPlayerInfo::OnPrivateChat() {
  _HideSelf();
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  if (mRole) {
    // The converted tip is a local, so the pointer handed to the hub is good only for the duration
    // of that call.
    const Def::RoleTip tip = RoleUtils::RoleToRoleTip(*mRole);
    hub->InvokeUIChatPrivate(&tip);
  } else {
    hub->InvokeUIChatPrivate(mRoleTip ? &*mRoleTip : nullptr);
  }
}

void UIPlayerInfo::OnAddFriend() {
  _HideSelf();
  if ((mRole || mRoleTip) && fnReqAddFriend) fnReqAddFriend(_Id(), _Name());
}

void UIPlayerInfo::OnDelFriend() {
  _HideSelf();
  std::string msg, title;
  if (mRole) {
    msg = TextFormat::FormatData(GameLang::GetText(kTextDelFriend), mRole->name());
    title = GameLang::GetText(kTitleDelFriend);
  } else if (mRoleTip) {
    msg = TextFormat::FormatData(GameLang::GetText(kTextDelFriendBrief), mRoleTip->name());
    title = GameLang::GetText(kTitleDelFriendBrief);
  } else {
    return;
  }
  // The answer comes later, when the card may be gone, so the callback holds a handle and checks
  // it instead of capturing a bare this.
  engine::Handle<UIPlayerInfo> self(this);
  UIMessageBox::ShowMessage(
      title, msg,
      [self](UIMessageBox::Message& m) {
        if (UIPlayerInfo* card = self.Get()) card->OnConfirmDelFriend(m);
      },
      std::any(_Id()));
}

void UIPlayerInfo::OnConfirmDelFriend(UIMessageBox::Message& msg) {
  if (msg.result != UIMessageBox::RESULT_OK) return;
  // The cast succeeds only for exactly int64_t, the type _Id returns. If that return type changes,
  // this must change with it, or the pointer is null and nothing is deleted.
  const int64_t* id = std::any_cast<int64_t>(&msg.data);
  if (id && fnReqDelFriend) fnReqDelFriend(*id);
}

void UIPlayerInfo::_ShowFlowerEgg(int32_t type) {
  _HideSelf();
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // With only the full role present the tip is requested here, but the code does not wait for it.
  if (mRole && !mRoleTip) SendGetRoleTipMsg();
  FunctionParamSet fps;
  std::shared_ptr<const Def::RoleTip> tip;
  if (mRoleTip) tip = RoleTipRequestMgr::Instance().UpdateRoleTip(*mRoleTip);
  // The tip is wrapped as a std::any of shared_ptr to const Def::RoleTip, and a reader has to cast
  // to that exact type. The pointer is null when the card has no tip.
  fps.Set("RoleTip", FunctionParam::ObjectRef{std::any(tip)});
  fps.Set("Type", type);
  // Type 1 opens the flower panel and any other value the egg panel; the same number is passed on
  // as "Type".
  if (type == 1) hub->InvokeFlower(&fps);
  else hub->InvokeEgg(&fps);
}

void UIPlayerInfo::OnShieldSpeak() {
  const int64_t id = _Id();
  const std::string name = _Name();
  std::string notice;
  // A player already blocked gets only the notice and no second request. Both notices have the
  // player's name formatted in.
  if (fnIsBlocked && fnIsBlocked(id)) {
    notice = strAlreadyForbid;
  } else {
    if (NetworkManager* net = NetworkManager::Cur()) {
      Msg::OperBuddy::Req req;
      req.set_oper(EVENT_BLACK_ADD);
      req.set_id(id);
      req.set_name(name);
      net->SendPack("Msg.OperBuddy.Req", &req);
    }
    notice = strForbidChat;
  }
  HUDInfo::ShowErrorMsg(TextFormat::FormatData(notice, name));
  // Blocking leaves through the closing animation, while the other handlers here hide the card at
  // once.
  StartCoroutine(crClose());
}

engine::Routine UIPlayerInfo::crClose() {
  if (widgets::Animator* a = transContent.Get()) a->Play("close");
  // Gives the animation time to play before the form is hidden; the wait is the same without an
  // animator.
  co_await engine::WaitForSeconds(kCloseSeconds);
  _HideSelf();
}

// The names are those the template's buttons send. An unknown one returns false, which tells the
// sender it was not handled here.
bool UIPlayerInfo::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClose") OnClose();
  else if (name == "OnViewRoleDetail") OnViewRoleDetail();
  else if (name == "OnPrivateChat") OnPrivateChat();
  else if (name == "OnAddFriend") OnAddFriend();
  else if (name == "OnDelFriend") OnDelFriend();
  else if (name == "OnFlower") OnFlower();
  else if (name == "OnEgg") OnEgg();
  else if (name == "OnShieldSpeak") OnShieldSpeak();
  else return false;
  return true;
}

void UIPlayerInfo::RegisterFields(engine::ComponentTypeBuilder<UIPlayerInfo>& b) {
  // lstTag belongs to the UIForm base and is bound here along with the card's own fields.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("picFace", &UIPlayerInfo::picFace)
      .Field("txtName", &UIPlayerInfo::txtName)
      .Field("txtLv", &UIPlayerInfo::txtLv)
      .Field("btnAddFriend", &UIPlayerInfo::btnAddFriend)
      .Field("btnDelFriend", &UIPlayerInfo::btnDelFriend)
      .Field("btnShieldSpeak", &UIPlayerInfo::btnShieldSpeak)
      .Field("picBg", &UIPlayerInfo::picBg)
      .Field("transContent", &UIPlayerInfo::transContent)
      .Field("mFixBgHeight", &UIPlayerInfo::mFixBgHeight)
      .Field("mOriBgHeight", &UIPlayerInfo::mOriBgHeight);
}
