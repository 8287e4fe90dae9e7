#pragma once
// The unattended run's road: one ordered list of steps, each started once the one before it
// has ended and its own `ready` holds, and run as a routine that awaits forms and answers
// under one timeout. A step that gives up logs why; the run ends with the steps done and given
// up, by name. A run may start at any step (`sFrom`): the ones before it are not played.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class Engine;
}

// How long a step waits for a form to show or an answer to come before it gives up.
inline constexpr float kRoadAnswerSeconds = 8.0f;
// How long a form that showed is left to settle before a step works it.
inline constexpr float kRoadSettleSeconds = 1.0f;

// What a step's routine tells the road: why it gave up, if it did.
struct RoadRun {
  std::string sName;
  std::string sGaveUp;
  engine::Engine* eng = nullptr;
  std::string sWho;  // the step's own log prefix, if it has one
  bool GaveUp() const { return !sGaveUp.empty(); }
  // Gives the step up, logging why under the step's prefix; the first reason stays.
  void GiveUp(const std::string& why);
};

struct RoadStep {
  std::string name;
  std::function<bool()> ready;                       // the step may start; empty: at once
  std::function<engine::Routine(std::shared_ptr<RoadRun>)> step;  // the step itself
};

// A stage machine the road starts in its turn: held until then, it leaves its first stage only
// when the road lets it go. Not on a road, it is never held.
class RoadTurn {
 public:
  void Hold() { bHeld = true; }
  void Go() { bHeld = false; }
  bool Held() const { return bHeld; }
  // Why the machine gave up, told to the road when it ends; empty when it did its part.
  std::string sGaveUp;

 private:
  bool bHeld = false;
};

// Waits until `pred` holds or kRoadAnswerSeconds of game time passed; then gives the step up
// with `why`.
engine::Routine RoadAwait(RoadRun& run, std::function<bool()> pred, std::string why);
// Waits until `pred` holds or kRoadAnswerSeconds passed; the caller reads `pred` after it.
engine::Routine RoadWait(RoadRun& run, std::function<bool()> pred);
// In the town with the role built and the hub up: where a town step may start.
bool RoadInTown();
// A town step's turn on the hub: a second on a bare hub, or the timeout while a form is left
// open, over which `who` then opens `form` (and says so).
engine::Routine RoadHubTurn(RoadRun& run, std::string who, std::string form);

class AutoRoad : public engine::Component {
 public:
  std::vector<RoadStep> steps;
  std::string sFrom;  // the first step played; empty: the first of the list

  // The step list's names in order.
  std::vector<std::string> Names() const;
  // The lines the run's summary ends with: steps done and given up, by name.
  std::vector<std::string> SummaryLines() const;
  const std::vector<std::string>& Done() const { return mDone; }
  const std::vector<std::string>& GivenUp() const { return mGivenUp; }
  bool Ended() const { return bEnded; }

  // A step for a stage machine on this object: it lets the machine go and waits for it to end.
  template <class T>
  static RoadStep Machine(std::string name, T* machine);
  // A step played by `player`'s routine `Play(run)`, run on the player itself so that it ends
  // with it, once `player->Ready()` holds.
  template <class T>
  static RoadStep Player(std::string name, T* player);

 protected:
  void Start() override;

 private:
  engine::Routine _Run();
  std::vector<std::string> mDone, mGivenUp, mWhy;
  size_t mFirst = 0;
  std::shared_ptr<RoadRun> mRun;
  bool bEnded = false;
};

template <class T>
engine::Routine AwaitMachine(std::shared_ptr<RoadRun> run, engine::Handle<T> machine) {
  if constexpr (std::is_base_of_v<RoadTurn, T>) machine->Go();
  while (machine && !machine->IsDone()) co_await engine::NextFrame();
  if (!machine) {
    run->GiveUp("its machine is gone");
  } else if constexpr (std::is_base_of_v<RoadTurn, T>) {
    if (!machine->sGaveUp.empty()) run->sGaveUp = machine->sGaveUp;
  }
}

template <class T>
engine::Routine AwaitPlayer(std::shared_ptr<RoadRun> run, engine::Handle<T> player) {
  if (!player) {
    run->GiveUp("its player is gone");
    co_return;
  }
  co_await player->StartCoroutine(player->Play(run));
  if (!player) run->GiveUp("its player is gone");
}

template <class T>
RoadStep AutoRoad::Machine(std::string name, T* machine) {
  if constexpr (std::is_base_of_v<RoadTurn, T>) machine->Hold();
  engine::Handle<T> h(machine);
  return RoadStep{std::move(name), {}, [h](std::shared_ptr<RoadRun> run) { return AwaitMachine<T>(std::move(run), h); }};
}

template <class T>
RoadStep AutoRoad::Player(std::string name, T* player) {
  engine::Handle<T> h(player);
  return RoadStep{std::move(name), [h] { return h && h->Ready(); },
                  [h](std::shared_ptr<RoadRun> run) { return AwaitPlayer<T>(std::move(run), h); }};
}
