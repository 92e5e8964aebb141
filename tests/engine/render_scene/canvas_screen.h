#pragma once
// A headless screen of w x h pixels for drawing tests: a camera with 100 pixels per unit
// centred on the origin and a canvas whose reference resolution is the screen, so one
// canvas unit is one pixel and the canvas origin is the screen's centre.
#include "engine/core/math.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/render_device.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

namespace rendertest {

using namespace engine;

class CanvasScreen : public testsupport::HeadlessTest {
 protected:
  void Open(int w, int h, const Color& background = Color::Black()) {
    ASSERT_TRUE(headless.Start(w, h, /*audio=*/false));
    SceneObject* cam = SceneObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = static_cast<float>(h) / 200.0f;
    camera->backgroundColor = background;
    SceneObject* c = SceneObject::Create("Canvas", nullptr, true);
    canvas = c->AddComponent<Canvas>();
    canvas->referenceResolution = {static_cast<float>(w), static_cast<float>(h)};
  }

  // A rect child of `parent` (the canvas by default) centred at (x, y) canvas units.
  SceneObject* Rect(const char* name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : canvas->gameObject(), true);
    o->rectTransform()->SetAnchoredPosition({x, y});
    o->rectTransform()->SetSizeDelta({w, h});
    return o;
  }
  Image* Quad(const char* name, float x, float y, float w, float h, const Color& c, SceneObject* parent = nullptr) {
    Image* img = Rect(name, x, y, w, h, parent)->AddComponent<Image>();
    img->color = c;
    return img;
  }
  PixelImage Frame() {
    Engine::Frame(1.0f / 60);
    return Engine::device()->ReadPixels();
  }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace rendertest
