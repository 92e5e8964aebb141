#pragma once
// Touches, mouse and keys as the game reads them, one consistent picture per frame.
//
// The platform layer (or a test) reports raw events through Input::Feed as they arrive;
// Input::BeginFrame(), called once per frame before any component updates, turns the events
// received since the previous frame into this frame's touches and button/key edges. Tests
// inject input through the very same Feed calls.
//
// Coordinates are screen pixels with the origin at the bottom-left corner and y pointing up
// (the platform flips the window's top-left coordinates before feeding them).
//
// Frame rules:
//  - A touch is Began in its first frame, then Moved or Stationary (did its position change
//    since the last frame?), then Ended or Canceled for exactly one frame, after which it is
//    gone. A finger that goes down and up within one frame shows Began in that frame and
//    Ended in the next, so no tap is lost. The same holds for buttons and keys: a press and
//    release within one frame give the down edge in that frame and the up edge in the next.
//  - On a device without a touchscreen (touchSupported == false) the left mouse button
//    drives touch 0 (finger id 0): Began on press, Moved/Stationary while held, Ended on
//    release. On a touch device the first finger also drives the mouse position and the left
//    mouse button.
//  - With multiTouchEnabled == false only the first finger is reported: a finger that goes
//    down while another is held stays invisible until it is lifted.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position{0, 0};       // screen pixels, y up
  Vec2 deltaPosition{0, 0};  // since the previous frame (zero in the Began frame)
  TouchPhase phase = TouchPhase::Canceled;
};

enum class Key {
  None,
  Escape,  // also the system back button on phones
  Left,
  Right,
  Up,
  Down,
  Space,
  Return,
  Backspace,
  Tab,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};

// Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
inline constexpr int kMouseButtonCount = 5;

struct Input {
  // Settings (read at every BeginFrame).
  static bool multiTouchEnabled;  // default true
  static bool touchSupported;     // set by the platform: the device has a touchscreen

  // This frame's touches, in the order the fingers went down.
  static int touchCount();
  static Touch GetTouch(int index);  // an index out of range logs an error, returns a Canceled touch
  static const std::vector<Touch>& touches();

  // Mouse position in screen pixels (y up, z = 0).
  static Vec3 mousePosition();
  static bool GetMouseButton(int button);      // held this frame
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKey();      // any key or mouse button held
  static bool anyKeyDown();  // any key or mouse button pressed this frame

  // Text typed this frame (UTF-8), in order.
  static const std::string& TextThisFrame();

  // Starts a frame: applies the events fed since the last call.
  static void BeginFrame();
  // Forgets all state and pending events and restores the default settings.
  static void Reset();

  // Raw events from the platform or a test, in the order they happened.
  struct Feed {
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    static void TouchCancel(int fingerId);
    static void MouseMove(Vec2 position);
    static void MouseButton(int button, bool down);
    static void Key(engine::Key key, bool down);
    static void Text(std::string_view utf8);
  };
};

const char* ToString(TouchPhase phase);

}  // namespace engine
