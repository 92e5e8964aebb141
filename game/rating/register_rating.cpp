// The one list of this subsystem's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/rating/progress.h"
#include "game/rating/register_rating.h"
#include "game/rating/stars_effect.h"
#include "game/rating/stars_rate.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"

namespace scrivlet {

using engine::ComponentRegistry;

// The strings are the names authored scenes use, so they must keep their exact spelling even where
// it differs from the usual C++ style, as in disableStars.
void RegisterRatingComponents() {
  using R = ComponentRegistry;
  R::Register<Timer>("Timer");
  R::Handler("Run", &Timer::Run);
  R::Handler("Pause", &Timer::Pause);
  R::Handler("Resume", &Timer::Resume);
  R::Handler("Stop", &Timer::Stop);
  R::Handler("Reset", &Timer::Reset);
  R::Register<Progress>("Progress");
  R::Handler("ResetDropFlags", &Progress::ResetDropFlags);
  R::Register<WinDialog>("WinDialog");
  R::Handler("Show", &WinDialog::Show);
  R::Handler("Hide", &WinDialog::Hide);
  R::Handler("FadeStars", &WinDialog::FadeStars);
  // The one handler here that takes an argument, the title text.
  R::Handler("SetLevelTitle", &WinDialog::SetLevelTitle);
  R::Register<StarsEffect>("StarsEffect");
  // Bound to a wrapper that drops the returned object, since an authored event has no use for the
  // pointer CreateStarsEffect gives back.
  R::Handler("CreateStarsEffect", &StarsEffect::CreateStarsEffectHandler);
  R::Register<StarsRate>("StarsRate");
  R::Handler("SetupStars", &StarsRate::SetupStars);
  R::Handler("disableStars", &StarsRate::disableStars);
}

}  // namespace scrivlet
