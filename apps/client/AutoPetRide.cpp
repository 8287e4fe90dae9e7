/*
 * Sends two item requests one after the other, a feeding and a dismount, from one coroutine. Each
 * sender sets mAwait and clears bAnswered before its request goes out; Play then waits until
 * OnItemOper sets bAnswered or the wait ends by itself. The answers come through the listener that
 * is registered from Start to OnDestroy.
 */
#include "AutoPetRide.h"

#include <functional>

#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/attachments/PlayerAttachments.h"
#include "core/LogMgr.h"
#include "features/pet/UIPetFeed.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"

namespace {
constexpr int32_t kEventFeedPet = 200214;

void PetRideLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoPetRide: " + text); }
}  // namespace

void AutoPetRide::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoPetRide::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

// When no feeding goes out, the routine skips that wait but still closes the page and goes on to
// the mount. When no dismount goes out, it ends at once, as there is no answer to wait for. `run`
// is held by value, so the coroutine keeps it alive across its waits.
engine::Routine AutoPetRide::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoPetRide";
  const std::function<bool()> answered = [this] { return bAnswered; };
  if (_Feed()) {
    co_await RoadWait(*run, answered);
    // Cleared once the wait is over, so a feeding answer that comes late is not taken for the
    // answer to the next request.
    mAwait = Awaiting::none;
    if (!bAnswered) PetRideLog("no answer came; going on");
  }
  _ClosePage();
  if (!_Dismount()) co_return;
  co_await RoadWait(*run, answered);
  mAwait = Awaiting::none;
  if (!bAnswered) PetRideLog("no answer came; going on");
}

bool AutoPetRide::_Feed() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->GetPetItem()) {
    PetRideLog("the role has no pet");
    return false;
  }
  UIPetFeed* page = UIPetFeed::Invoke();
  if (!page) return false;
  // Kept before the slots are searched, so that _ClosePage can close the page even when no slot is
  // tapped.
  mPage = page;
  PetRideLog("the pet feeding page shows " + std::to_string(page->lstSlot.size()) + " food slots for " +
             me->GetPetItem()->name() + " at level " + std::to_string(me->GetPetItem()->src.lvl()));
  for (const auto& h : page->lstSlot) {
    ItemFeedPet* slot = h.Get();
    // Empty slots and slots without an enabled button are passed over; the first usable one is
    // tapped and ends the search, so at most one feeding goes out.
    if (!slot || slot->itemCount < 1) continue;
    widgets::Button* tap = slot->gameObject()->GetComponent<widgets::Button>();
    if (!tap || !tap->isEnabled()) continue;
    PetRideLog("request Msg.OperItems.Req: feed the pet one of " + std::to_string(slot->itemCount) + " " +
               (slot->itemFood ? slot->itemFood->name() : std::string("food")));
    // Set before the tap, because the tap itself sends the request and the listener ignores
    // answers that are not awaited.
    mAwait = Awaiting::feed;
    bAnswered = false;
    tap->Click();
    return true;
  }
  PetRideLog("the bag holds no pet food");
  return false;
}

bool AutoPetRide::_Dismount() {
  MainRole* me = PlayerManager::CurMainRole();
  PlayerMain* comp = PlayerManager::CurMainRoleComponent();
  const ItemPtr mount = me ? me->GetRideItem() : nullptr;
  NetworkManager* net = NetworkManager::Cur();
  // Both the worn mount item and the ride on the role's component are needed: the item gives the
  // id to send, and the ride shows that the role is mounted now.
  if (!mount || !comp || !comp->mRide || !net) {
    PetRideLog("the role rides no mount");
    return false;
  }
  Msg::OperItems::Req req;
  req.set_id(mount->src.id());
  req.set_num(1);
  req.set_field(0);
  req.set_oper(Def::EVENT_ITEM_UNARM);
  PetRideLog("request Msg.OperItems.Req: take off the mount " + mount->name());
  mAwait = Awaiting::dismount;
  bAnswered = false;
  net->SendPack("Msg.OperItems.Req", req);
  return true;
}

void AutoPetRide::_ClosePage() {
  if (UIPetFeed* page = mPage.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(page);
  mPage.Reset();
}

void AutoPetRide::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // The operation must match the awaited one, so answers to other item operations pass by. A
  // refusal also counts as an answer and lets the routine go on.
  if (mAwait == Awaiting::feed && res.oper() == kEventFeedPet) {
    MainRole* me = PlayerManager::CurMainRole();
    const ItemPtr pet = me ? me->GetPetItem() : nullptr;
    PetRideLog("answer Msg.OperItems.Res: " + (res.code() != 0 ? "refused, code " + std::to_string(res.code())
                                                                : "the pet is at level " +
                                                                      std::to_string(pet ? pet->src.lvl() : 0)));
    bAnswered = true;
    return;
  }
  if (mAwait == Awaiting::dismount && res.oper() == Def::EVENT_ITEM_UNARM) {
    PlayerMain* comp = PlayerManager::CurMainRoleComponent();
    PetRideLog(std::string("answer Msg.OperItems.Res: ") + (comp && comp->mRide ? "still mounted" : "on foot"));
    PetRideLog("done");
    bAnswered = true;
  }
}
