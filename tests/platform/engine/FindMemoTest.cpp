// FindMemo: a kept find must give what the plain finds give after every kind of change.
#include <functional>

#include "EngineFixture.h"
#include "platform/engine/FindMemo.h"
#include "platform/engine/GameObject.h"

namespace {

// Compares a memo's answer with a fresh search after each change to a small scene. The changes add
// up, and one memo lives through all of them, so an answer kept too long shows as a mismatch. A
// second test swaps the whole engine under a memo.
class FindMemoTest : public EngineTest {};

TEST_F(FindMemoTest, FollowsEveryChangeThePlainFindsSee) {
  engine::GameObject* tagged = eng->CreateGameObject("Cam");
  tagged->SetTag("MainCamera");
  engine::GameObject* named = nullptr;
  engine::GameObject* holder = eng->CreateGameObject("Holder");
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The expected answers run: Cam, named, Cam, named, Cam, Cam, named, null.
  const Step steps[] = {
      {"only a tagged camera", [] {}},
      {"a named one appears", [&] { named = eng->CreateGameObject("Main Camera"); }},
      {"the named one switched off", [&] { named->SetActive(false); }},
      {"switched on again", [&] { named->SetActive(true); }},
      {"its parent switched off", [&] {
         // The object's own flag stays on here; only its ancestor hides it.
         named->transform()->SetParent(holder->transform(), false);
         holder->SetActive(false);
       }},
      {"renamed away", [&] {
         holder->SetActive(true);
         named->SetName("Other");
       }},
      {"the tag moved", [&] {
         tagged->SetTag("Untagged");
         named->SetTag("MainCamera");
       }},
      {"destroyed", [&] {
         eng->DestroyImmediate(named);
         named = nullptr;
       }},
  };
  engine::FindMemo memo;
  for (const Step& s : steps) {
    s.change();
    // The name wins; the tag is asked only when no active object has the name.
    engine::GameObject* plain = eng->Find("Main Camera");
    if (!plain) plain = eng->FindWithTag("MainCamera");
    EXPECT_EQ(memo.Find(*eng, "Main Camera", "MainCamera"), plain) << s.what;
    // Nothing changed since the last call, so this covers the repeated answer.
    EXPECT_EQ(memo.Find(*eng, "Main Camera", "MainCamera"), plain) << s.what << " (asked again)";
  }
}

TEST_F(FindMemoTest, AnotherEngineIsAskedAfresh) {
  engine::FindMemo memo;
  eng->CreateGameObject("Main Camera");
  ASSERT_NE(memo.Find(*eng, "Main Camera", ""), nullptr);
  // The old engine and its object are gone, so a kept pointer would dangle.
  MakeEngine();
  EXPECT_EQ(memo.Find(*eng, "Main Camera", ""), nullptr);
}

}  // namespace
