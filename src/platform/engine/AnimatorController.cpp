/*
 * Turns controller JSON into a checked list of states and hands animators their own copies of it.
 * FromJson returns either a complete controller or null, so a bad entry discards the states read
 * before it. Animator::SetController copies the controller and starts its default state, and
 * HasState searches that copy through FindState.
 */
#include "platform/engine/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"

namespace engine {

// The first match wins when names repeat. The pointer leads into `states`, so adding or removing
// states can invalidate it.
const AnimatorControllerState* AnimatorController::FindState(std::string_view state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name, std::string* err) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
    if (err) *err = why;
    return nullptr;
  };
  // With exceptions turned off, malformed text yields a discarded value, which the next line
  // tests.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  const auto st = doc.find("states");
  if (st == doc.end() || !st->is_array() || st->empty()) return fail("no states");
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  for (const auto& s : *st) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a state without a name");
    AnimatorControllerState cs;
    cs.name = s["name"].get<std::string>();
    if (auto l = s.find("length"); l != s.end()) {
      // A length of 0 is accepted; a negative or non-numeric one refuses the whole document.
      if (!l->is_number() || l->get<float>() < 0) return fail("state " + cs.name + ": length is no length");
      cs.length = l->get<float>();
    }
    if (auto lp = s.find("loop"); lp != s.end()) {
      if (!lp->is_boolean()) return fail("state " + cs.name + ": loop is no flag");
      cs.loop = lp->get<bool>();
    }
    c->states.push_back(std::move(cs));
  }
  // Resolved after the loop because the name is looked up among the states just read.
  if (auto d = doc.find("defaultState"); d != doc.end()) {
    if (!d->is_string() || !c->FindState(d->get<std::string>())) return fail("the default state is none of the states");
    c->defaultState = d->get<std::string>();
  } else {
    c->defaultState = c->states.front().name;
  }
  return c;
}

void Animator::SetController(const std::shared_ptr<const AnimatorController>& c) {
  if (!c) {
    runtimeAnimatorController.reset();
    controller.clear();
    Rebind();
    return;
  }
  runtimeAnimatorController = std::make_shared<AnimatorController>(*c);
  controller = c->name;
  // This overload also sets normalizedTime to 0, which Play with a name alone would leave as it
  // was.
  Play(c->defaultState, 0, 0);
}

bool Animator::HasState(std::string_view state) const {
  return runtimeAnimatorController && runtimeAnimatorController->FindState(state);
}

}  // namespace engine
