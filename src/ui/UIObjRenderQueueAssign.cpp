/*
 * Each LateUpdate derives a queue from the reference panel and compares it with nLastRenderQueue;
 * _Apply then walks the child renderers only if it differs or bForceDoEveryFrame is set.
 * ForceRefreshRenderQueue goes to _Apply without that comparison.
 */
#include "ui/UIObjRenderQueueAssign.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/widgets/Panel.h"

namespace {
constexpr int kTransparentAbove = 2990;
}

void UIObjRenderQueueAssign::RegisterFields(engine::ComponentTypeBuilder<UIObjRenderQueueAssign>& b) {
  b.Field("plRef", &UIObjRenderQueueAssign::plRef)
      .FieldWith("eType",
                 [](UIObjRenderQueueAssign& c, const nlohmann::json& j) {
                   // Only the integer 1 selects max; any other JSON value, whatever its type,
                   // means min.
                   c.eType = j.is_number_integer() && j.get<int>() == 1 ? UIDef::eRenderQueueRefType::max
                                                                          : UIDef::eRenderQueueRefType::min;
                 })
      .Field("nDelta", &UIObjRenderQueueAssign::nDelta)
      .Field("bAdditionalRenderOrderForTransparent", &UIObjRenderQueueAssign::bAdditionalRenderOrderForTransparent)
      .Field("bForceDoEveryFrame", &UIObjRenderQueueAssign::bForceDoEveryFrame);
}

int UIObjRenderQueueAssign::CalcRenderQueue() const {
  const widgets::Panel* pl = plRef.Get();
  if (!pl || pl->drawCalls().empty()) return -1;
  const int base = eType == UIDef::eRenderQueueRefType::max ? pl->HighestRenderQueue() : pl->LowestRenderQueue();
  return base + nDelta;
}

void UIObjRenderQueueAssign::ForceRefreshRenderQueue() {
  const int q = CalcRenderQueue();
  if (q > 0) _Apply(q);
}

void UIObjRenderQueueAssign::LateUpdate() {
  const int q = CalcRenderQueue();
  if (q < 0) return;
  if (bForceDoEveryFrame || q != nLastRenderQueue) _Apply(q);
}

int UIObjRenderQueueAssign::_OriginalQueue(const std::shared_ptr<engine::Material>& m) {
  // Entries of destroyed materials are dropped first, so the table does not grow as materials come
  // and go. Its weak pointers keep no material alive.
  std::erase_if(mOriginal, [](const auto& e) { return e.first.expired(); });
  for (const auto& [w, q] : mOriginal)
    if (w.lock() == m) return q;
  mOriginal.emplace_back(m, m->renderQueue());
  return m->renderQueue();
}

void UIObjRenderQueueAssign::_Apply(int q) {
  // Compared before nLastRenderQueue is overwritten, so applying the same queue again does not
  // call cbOnRQChange.
  const bool changed = q != nLastRenderQueue;
  nLastRenderQueue = q;
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>()) {
    for (const std::shared_ptr<engine::Material>& m : r->materials()) {
      if (!m) continue;
      const bool transparent = _OriginalQueue(m) > kTransparentAbove;
      // With q = 3100 and the flag on, a material that began at 3000 gets 3101 and one that began
      // at 2000 gets 3100.
      m->SetRenderQueue(bAdditionalRenderOrderForTransparent && transparent ? q + 1 : q);
    }
  }
  if (changed && cbOnRQChange) cbOnRQChange(q);
}
