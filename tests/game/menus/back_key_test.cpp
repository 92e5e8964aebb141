// The back key does what the screen's back arrow does, on every panel of the main menu:
// the words panel goes back to the tracing panel, the other category panels to the
// activities.
#include "game/menus/canvas_changer.h"
#include "menus_test_support.h"

using namespace menustest;
using namespace scrivlet;

namespace {

class BackKey : public EngineTest {};

// The panel a child can use now.
std::string OpenPanel() {
  for (const char* name : {"Activities", "TracingCategories", "TracingWordCategories", "FollowTheLineCategories",
                           "LetterConnectCategories", "MatchItCategories"}) {
    SceneObject* o = SceneManager::Find("Canvas", true)->Find(name);
    if (o && o->GetComponent<CanvasGroup>()->interactable) return name;
  }
  return "";
}

TEST_F(BackKey, OnEveryMenuPanelGoesWhereItsBackArrowGoes) {
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  Run(0.6f);
  auto* changer = At("UI")->GetComponent<CanvasChanger>();
  const struct {
    const char* panel;
    CanvasGroup* group;
    const char* back;
  } cases[] = {
      {"TracingCategories", changer->canvasTracing.Get(), "Activities"},
      {"TracingWordCategories", changer->canvasTracingWord.Get(), "TracingCategories"},
      {"FollowTheLineCategories", changer->canvasFollowTheLineCategory.Get(), "Activities"},
      {"LetterConnectCategories", changer->canvasLetterConnectCategory.Get(), "Activities"},
      {"MatchItCategories", changer->canvasMatchItCategory.Get(), "Activities"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    changer->ActivateOnly(c.group, false);
    Run(0.6f);
    Tap(std::string("Canvas/") + c.panel + "/Back");
    Run(0.6f);
    EXPECT_EQ(OpenPanel(), c.back) << "the back arrow";
    changer->ActivateOnly(c.group, false);
    Run(0.6f);
    PressKey(Key::Escape);
    Run(0.6f);
    EXPECT_EQ(OpenPanel(), c.back) << "the back key";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  }
}

}  // namespace
