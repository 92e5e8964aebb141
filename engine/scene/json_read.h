#pragma once
// Checked reads of authored JSON (scenes, templates, catalogues, glyph files, scripts).
//
// nlohmann's own getters throw on a wrongly typed value, and one bad value in a hand-edited
// file must never stop the game. Every read here names the file and the path inside it:
//
//   <file>: <path>: expected <what>, got <what>
//
// is logged as an error, the error is counted in the context, and the caller's default
// comes back. A missing key is not an error unless the read says it is required.
//
//   JsonContext ctx("assets/content/audio.json");
//   std::string clip = ReadString(entry, "clip", "", ctx, JsonNeed::Required);
//   auto step = ctx.Enter("words");  // later messages name "words..." until `step` ends
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// Deeper documents are refused when read: printing, comparing and copying a JSON value
// recurse once per level, and a hand-made file thousands of levels deep would overflow
// the stack. Real content stays far below this.
inline constexpr int kMaxJsonDepth = 256;

enum class JsonNeed { Optional, Required };

// Where a read happens: the file, and the path inside it as keys and "[index]" steps.
struct JsonContext {
  std::string file;
  std::vector<std::string> path;
  int errors = 0;

  JsonContext() = default;
  explicit JsonContext(std::string fileLabel) : file(std::move(fileLabel)) {}

  // "<file>: a.b[2].c" (just the file while the path is empty).
  std::string Where() const;
  // Logs "<where>: expected <expected>, got <got>" and counts an error.
  void Fail(std::string_view expected, const Json& got);
  // As Fail, for a value that is not there at all ("got nothing").
  void FailMissing(std::string_view expected);

  // Steps into a key or a list element for as long as the returned guard lives.
  class Step {
   public:
    Step(JsonContext& ctx, std::string part) : ctx_(&ctx) { ctx.path.push_back(std::move(part)); }
    ~Step() {
      if (ctx_) ctx_->path.pop_back();
    }
    Step(Step&& other) noexcept : ctx_(other.ctx_) { other.ctx_ = nullptr; }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    Step& operator=(Step&&) = delete;

   private:
    JsonContext* ctx_;
  };
  [[nodiscard]] Step Enter(std::string_view key) { return Step(*this, std::string(key)); }
  [[nodiscard]] Step Enter(size_t index) { return Step(*this, "[" + std::to_string(index) + "]"); }
};

// A short text for a value in messages, bounded in length and in depth (safe on any value).
std::string DescribeJson(const Json& j);

// Typed reads of `j[key]` (j must be an object). A missing key gives `def` silently unless
// `need` is Required; a value of the wrong type, or out of the type's range, is logged and
// gives `def`. Integers accept whole floats (2.0); floats accept any finite number that fits.
bool ReadBool(const Json& j, std::string_view key, bool def, JsonContext& ctx,
              JsonNeed need = JsonNeed::Optional);
int ReadInt(const Json& j, std::string_view key, int def, JsonContext& ctx,
            JsonNeed need = JsonNeed::Optional);
int64_t ReadInt64(const Json& j, std::string_view key, int64_t def, JsonContext& ctx,
                  JsonNeed need = JsonNeed::Optional);
float ReadFloat(const Json& j, std::string_view key, float def, JsonContext& ctx,
                JsonNeed need = JsonNeed::Optional);
double ReadDouble(const Json& j, std::string_view key, double def, JsonContext& ctx,
                  JsonNeed need = JsonNeed::Optional);
std::string ReadString(const Json& j, std::string_view key, std::string_view def, JsonContext& ctx,
                       JsonNeed need = JsonNeed::Optional);

// Typed reads of `j[index]` (j must be a list). An index past the end is always logged.
bool ReadBool(const Json& j, size_t index, bool def, JsonContext& ctx);
int ReadInt(const Json& j, size_t index, int def, JsonContext& ctx);
int64_t ReadInt64(const Json& j, size_t index, int64_t def, JsonContext& ctx);
float ReadFloat(const Json& j, size_t index, float def, JsonContext& ctx);
double ReadDouble(const Json& j, size_t index, double def, JsonContext& ctx);
std::string ReadString(const Json& j, size_t index, std::string_view def, JsonContext& ctx);

// Typed reads of a value itself, at the context's current path.
bool ReadBool(const Json& v, bool def, JsonContext& ctx);
int ReadInt(const Json& v, int def, JsonContext& ctx);
int64_t ReadInt64(const Json& v, int64_t def, JsonContext& ctx);
float ReadFloat(const Json& v, float def, JsonContext& ctx);
double ReadDouble(const Json& v, double def, JsonContext& ctx);
std::string ReadString(const Json& v, std::string_view def, JsonContext& ctx);

// The object or list at `j[key]`; null when missing (logged only if Required) or of
// another type (logged). The pointer lives as long as `j`.
const Json* ReadObject(const Json& j, std::string_view key, JsonContext& ctx,
                       JsonNeed need = JsonNeed::Optional);
const Json* ReadArray(const Json& j, std::string_view key, JsonContext& ctx,
                      JsonNeed need = JsonNeed::Optional);

// Checks the kind of a value at the context's current path; logs when it is not.
bool ExpectObject(const Json& v, JsonContext& ctx);
bool ExpectArray(const Json& v, JsonContext& ctx);

// How deeply `j` nests (a scalar is 0, [] and {} are 1), without recursing; stops counting
// past `stopAt`.
int JsonDepth(const Json& j, int stopAt = kMaxJsonDepth + 1);
// Logs and returns false when `j` nests deeper than `maxDepth`.
bool CheckJsonDepth(const Json& j, JsonContext& ctx, int maxDepth = kMaxJsonDepth);

// Parses JSON text (comments allowed) into `out`; logs "<label>: not valid JSON: ..." or a
// depth error and returns false (leaving `out` null) when it can't be used.
bool ParseJsonText(std::string_view text, const std::string& label, Json& out);
// Reads and parses a file the same way; logs "<file>: can't be read" when it is missing.
bool ReadJsonFile(const std::string& file, Json& out);

}  // namespace engine
