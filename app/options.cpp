/*
 * Walks the arguments once from left to right, fills an AppOptions as it goes and stops at the
 * first argument it can't accept. Options with a value take the next argument through a local
 * helper, and numbers must use up their whole text. A refusal returns false, but fields set before
 * it keep their new values, so the result is fit for use only after true. The usage text is a
 * separate string that has to be kept in step with the parser by hand.
 */
#include "app/options.h"

#include <charconv>

#include "game/game.h"

namespace scrivlet {

// The adjacent literals join into one string with static storage, so callers never free it.
const char* Usage() {
  return "usage: scrivlet [options]\n"
         "  --headless            draw off-screen at a fixed time step (no window)\n"
         "  --frames N            stop after N frames\n"
         "  --size WxH            window or off-screen size in pixels (default 1280x720)\n"
         "  --step SECONDS        the fixed frame time when headless (default 1/60)\n"
         "  --scene NAME          start in this scene (default Logo)\n"
         "  --input FILE          replay a JSON script of timed touches, mouse and key events\n"
         "  --screenshot-at F:PNG write frame F to PNG (repeatable)\n"
         "  --data-dir DIR        keep the saved progress in DIR\n"
         "  --dump-prefs          print every stored key and value at exit\n"
         "  --trace CAT:INDEX     open a tracing item directly (e.g. Uppercase:0)\n"
         "  --no-vsync            don't wait for the display\n"
         "  --print-positions PREFIX  at exit, print \"path/of/name x y\" (window pixels from the\n"
         "                        top-left) for each object whose name starts with PREFIX\n"
         "  --print-scenes        print \"scene NAME\" as each scene is loaded\n"
         "  --perf-log FILE       write \"present SECONDS input=N\" for each presented frame\n";
}

namespace {
// Succeeds only if the whole text is one decimal number: from_chars skips no spaces and takes no
// plus sign, and the end check refuses "12a". In that last case `out` already holds 12, so callers
// must look at the result first.
bool ParseLong(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// Options may come in any order. A repeated one overwrites the earlier value, except
// --screenshot-at, which adds to a list.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  // Set before the loop so that --scene can replace it.
  out.engine.startScene = "Logo";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Every option's value is needed: an empty one (a shell variable that was never set)
    // would otherwise quietly mean the default, e.g. the player's real data folder.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Stepping `i` here also keeps the loop from reading the value as an option of its own.
      v = args[++i];
      if (v.empty()) {
        error = a + " needs a value, not an empty one";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--headless") {
      out.engine.headless = true;
    } else if (a == "--no-vsync") {
      out.engine.vsync = false;
    } else if (a == "--dump-prefs") {
      out.dumpPrefs = true;
    } else if (a == "--frames") {
      // This message replaces the one from `value`, whether the number is missing, malformed or
      // negative; 0 is accepted.
      if (!value(v) || !ParseLong(v, out.engine.frames) || out.engine.frames < 0) {
        error = "--frames needs a number of frames";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      long w = 0, h = 0;
      // "1280x720" splits at 4 into "1280" and "720". "640x480x2" fails because its second part,
      // "480x2", has text left over. The limits of 16 and 8192 also make the casts to int below
      // lossless.
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT";
        return false;
      }
      out.engine.width = static_cast<int>(w);
      out.engine.height = static_cast<int>(h);
    } else if (a == "--step") {
      if (!value(v)) return false;
      auto r = std::from_chars(v.data(), v.data() + v.size(), out.engine.fixedStep);
      // A failed parse becomes -1 so that the range check below catches it too: "1/60" stops at
      // the slash with 1 stored, which would otherwise pass. That check is written as a negation
      // so that "nan", which from_chars can read, is refused as well.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) out.engine.fixedStep = -1;
      if (!(out.engine.fixedStep > 0 && out.engine.fixedStep <= 1)) {
        error = "--step needs seconds between 0 and 1";
        return false;
      }
    } else if (a == "--scene") {
      if (!value(out.engine.startScene)) return false;
    } else if (a == "--input") {
      if (!value(out.engine.inputScript)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.engine.dataDir)) return false;
    } else if (a == "--perf-log") {
      if (!value(out.engine.perfLog)) return false;
    } else if (a == "--print-scenes") {
      out.printScenes = true;
    } else if (a == "--print-positions") {
      if (!value(out.printPositions)) return false;
    } else if (a == "--trace") {
      if (!value(out.trace)) return false;
      // The form and the catalogue's name now; whether the index is inside the catalogue
      // once the catalogues are loaded (StartGame).
      std::string catalogue;
      int index = 0;
      // `catalogue` and `index` are dropped after the check; `out.trace` keeps the text, which
      // main hands to StartGame.
      if (!ParseTracingItem(out.trace, catalogue, index, error)) return false;
    } else if (a == "--screenshot-at") {
      if (!value(v)) return false;
      size_t colon = v.find(':');
      long frame = 0;
      // The first colon splits the value, so "30:a:b.png" means frame 30 and the file "a:b.png". A
      // value ending at the colon has no file name and is refused.
      if (colon == std::string::npos || !ParseLong(v.substr(0, colon), frame) || colon + 1 >= v.size()) {
        error = "--screenshot-at needs FRAME:FILE.png";
        return false;
      }
      out.engine.screenshots.push_back({frame, v.substr(colon + 1)});
    } else {
      // Names are compared whole, so "--size=640x480" ends here too, as does any bare word.
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace scrivlet
