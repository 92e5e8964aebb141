/*
 * Edits the text of a one-line field and converts it between UTF-8 and code points. Update decodes
 * the stored string, applies Backspace and typed characters, and hands the result to Set, which
 * cuts, stores, displays and then notifies. Focus and the event system's selection are kept in
 * step, with focused_ changed before the selection call so that a callback arriving from it finds
 * the new state. Refresh sends the text to the display only when it differs from what was last
 * sent.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t c;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The whole sequence must fit in the remaining bytes, and each byte after the first must have
    // the form 10xxxxxx. On failure only the lead byte is consumed, so E2 41 gives U+FFFD and then
    // 'A'.
    bool ok = i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char m = static_cast<unsigned char>(s[i + k]);
      if ((m & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (m & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void InputField::Set(const std::string& t, bool notify) {
  std::string v = t;
  if (characterLimit > 0) {
    std::u32string u = DecodeUtf8(v);
    // The limit counts code points, not bytes, so the cut cannot split a multi-byte character.
    if (static_cast<int>(u.size()) > characterLimit) {
      u.resize(static_cast<size_t>(characterLimit));
      v = EncodeUtf8(u);
    }
  }
  if (v == text_) return;
  text_ = v;
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection is dropped: that calls OnDeselect, which comes back here and
  // returns early, so onEndEdit fires once.
  focused_ = false;
  if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  Selectable::Update();
  if (focused_ && !IsInteractable()) DeactivateInputField();
  if (focused_) {
    std::u32string u = DecodeUtf8(text_);
    bool changed = false;
    // Backspace is applied before this frame's typed text, so it removes a character that was
    // already there.
    if (Input::GetKeyDown(Key::Backspace) && !u.empty()) {
      u.pop_back();
      changed = true;
    }
    for (char32_t c : DecodeUtf8(Input::TextThisFrame())) {
      if (c < 0x20 || c == 0x7F) continue;  // control characters never enter a one-line field
      if (characterLimit > 0 && static_cast<int>(u.size()) >= characterLimit) break;
      // The validator sees the text including characters accepted earlier in this frame, and the
      // position is the end of it.
      if (onValidateInput) c = onValidateInput(EncodeUtf8(u), static_cast<int>(u.size()), c);
      if (c == 0) continue;
      u.push_back(c);
      changed = true;
    }
    if (changed) Set(EncodeUtf8(u), true);
    // Checked after Set, so onEndEdit receives the characters typed in the same frame.
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Escape)) DeactivateInputField();
  }
  Refresh();
}

void InputField::Refresh() {
  if (SceneObject* p = placeholder.Get()) p->SetActive(text_.empty());
  // shown_ makes the first call send the text even when it is empty and so equal to displayed_.
  if (shown_ && displayed_ == text_) return;
  bool sent = false;
  if (SceneObject* t = textObject.Get())
    for (auto& c : t->components())
      if (auto* sink = dynamic_cast<TextSink*>(c.get())) {
        sink->SetDisplayedText(text_);
        sent = true;
        break;
      }
  if (!sent && displayText) displayText(text_);
  displayed_ = text_;
  shown_ = true;
}

}  // namespace engine
