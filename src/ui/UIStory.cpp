/*
 * Plays the form's animator states on show and hide, and leaves the deactivation to a coroutine,
 * which runs even when no animator is linked.
 */
#include "ui/UIStory.h"

#include "platform/engine/GameObject.h"

void UIStory::RegisterFields(engine::ComponentTypeBuilder<UIStory>& b) { b.Field("antMain", &UIStory::antMain); }

void UIStory::DoShow() {
  if (widgets::Animator* a = antMain.Get()) a->Play("Show", 0, 0);
}

void UIStory::DoHide() { StartCoroutine(_crHide()); }

engine::Routine UIStory::_crHide() {
  if (widgets::Animator* a = antMain.Get()) a->Play("Hide", 0, 0);
  co_await engine::WaitForSeconds(0.1f);
  gameObject()->SetActive(false);
}
