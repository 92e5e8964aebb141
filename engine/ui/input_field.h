#pragma once
// A one-line text field. A press on it focuses it (it becomes the selected object); while
// focused, each frame's typed text is appended character by character — each one passes
// the character limit and then the per-character validator, which returns the character
// to insert or 0 to refuse it — Backspace removes the last character, and Return or
// Escape ends the edit, as does a press anywhere else. onValueChanged fires after each
// change of the text, onEndEdit when focus is lost. The caret is always at the end.
//
// The shown string goes to the text object's TextSink (falling back to `displayText`);
// the placeholder object is active exactly while the text is empty.
#include <functional>
#include <string>

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
 public:
  int characterLimit = 0;  // in characters (code points); 0: no limit
  Ref<SceneObject> textObject;
  Ref<SceneObject> placeholder;
  EventT<std::string> onValueChanged;
  EventT<std::string> onEndEdit;
  // (text so far, insertion index in characters, typed character) → character to insert,
  // or 0 to refuse it.
  std::function<char32_t(const std::string& text, int pos, char32_t c)> onValidateInput;
  std::function<void(const std::string&)> displayText;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("text", text_);
    v("characterLimit", characterLimit);
    v("textObject", textObject);
    v("placeholder", placeholder);
    v("onValueChanged", onValueChanged);
    v("onEndEdit", onEndEdit);
  }

  const std::string& text() const { return text_; }
  // Sets the text (cut to the character limit; not validated) and notifies when it changed.
  void SetText(const std::string& t) { Set(t, true); }
  void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Set(const std::string& t, bool notify);
  void Refresh();

  std::string text_;
  bool focused_ = false;
  bool shown_ = false;
  std::string displayed_;
};

// UTF-8 helpers (invalid bytes decode as U+FFFD).
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

}  // namespace engine
