#pragma once
// Something that can show a string (a text graphic). The input field writes what was
// typed through it, so the UI logic needs no knowledge of how text is drawn.
#include <string>

namespace engine {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void SetDisplayedText(const std::string& utf8) = 0;
};

}  // namespace engine
