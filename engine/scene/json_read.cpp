/*
 * Typed reads come in three forms, by key, by index and by value; the first two push a path step
 * and hand the value they find to the third, which converts it or logs and returns the default.
 * The context passed through them is the shared state: its path names the spot in messages and its
 * error count only goes up here, so a caller can read many values and check the count once.
 * Parsing is a separate route: text is parsed, its nesting is measured without recursion, and only
 * then is the document handed out.
 */
#include "engine/scene/json_read.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

// Parts are joined with dots except before one that starts with '[', so the parts a, b, [2], c
// give "a.b[2].c". An empty part leaves no trace, and the emptiness test also guards part[0].
std::string JsonContext::Where() const {
  std::string p;
  for (const auto& part : path) {
    if (!p.empty() && !part.empty() && part[0] != '[') p += ".";
    p += part;
  }
  return p.empty() ? file : file + ": " + p;
}

void JsonContext::Fail(std::string_view expected, const Json& got) {
  ++errors;
  Log::Error(Where() + ": expected " + std::string(expected) + ", got " + DescribeJson(got));
}

void JsonContext::FailMissing(std::string_view expected) {
  ++errors;
  Log::Error(Where() + ": expected " + std::string(expected) + ", got nothing");
}

// ---------------------------------------------------------------- describing values

namespace {
constexpr size_t kDescribeLimit = 60;

// Hand-edited files may hold broken UTF-8: shown with replacement characters, not thrown.
std::string DumpScalar(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes at most about `budget` characters and never goes more than a few levels deep,
// so a huge or deeply nested value costs little and cannot exhaust the stack.
void Describe(const Json& j, int depth, std::string& out) {
  // The budget is tested between values, not inside one, so the text can run past it by a scalar
  // and the closing brackets. DescribeJson does the exact cut.
  if (out.size() > kDescribeLimit) return;
  if (j.is_object()) {
    if (depth >= 3) { out += j.empty() ? "{}" : "{...}"; return; }
    out += "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= kDescribeLimit; ++it) {
      if (!first) out += ",";
      first = false;
      // The key is wrapped in a Json so that it comes out quoted and escaped like any string,
      // broken UTF-8 included.
      out += DumpScalar(Json(it.key())) + ":";
      Describe(it.value(), depth + 1, out);
    }
    out += "}";
  } else if (j.is_array()) {
    // The root has depth 0, so three levels are opened and the fourth is summed up: [[[[1]]]]
    // prints as [[[[...]]]].
    if (depth >= 3) { out += j.empty() ? "[]" : "[...]"; return; }
    out += "[";
    for (size_t i = 0; i < j.size() && out.size() <= kDescribeLimit; ++i) {
      if (i) out += ",";
      Describe(j[i], depth + 1, out);
    }
    out += "]";
  } else if (j.is_string() && j.get_ref<const std::string&>().size() > kDescribeLimit) {
    // Cutting before the dump keeps the cost of a huge string small. The cut may split a
    // multi-byte character, which the replacement mode of DumpScalar turns into a replacement
    // character instead of an exception.
    out += DumpScalar(Json(j.get_ref<const std::string&>().substr(0, kDescribeLimit)));
  } else {
    out += DumpScalar(j);
  }
}
}  // namespace

std::string DescribeJson(const Json& j) {
  std::string out;
  Describe(j, 0, out);
  // The dots count towards the limit: a 75-byte text keeps its first 57 bytes and ends up exactly
  // 60 long.
  if (out.size() > kDescribeLimit) out = out.substr(0, kDescribeLimit - 3) + "...";
  return out;
}

// ---------------------------------------------------------------- typed reads

namespace {

// What a read of T asks for, as the messages say it.
template <class T>
const char* Expected() {
  // bool must be tested first because is_integral_v<bool> is true, and int must come before the
  // general integer case to get its own wording.
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  else if constexpr (std::is_same_v<T, int>) return "a whole number (32-bit)";
  else if constexpr (std::is_integral_v<T>) return "a whole number";
  else if constexpr (std::is_floating_point_v<T>) return "a number";
  else return "a string";
}

// False when `v` is not a T or doesn't fit one.
template <class T>
bool Convert(const Json& v, T& out) {
  // bool has to be taken before the integral branch, which would accept it too. The numbers 0 and
  // 1 are refused as booleans. In every branch `out` is written only on success.
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    // The unsigned case goes first because nlohmann's is_number_integer is also true for unsigned
    // values, and reading a huge one as int64_t would turn it negative. For an int, 3000000000 is
    // above 2147483647 and is refused.
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(u);
      return true;
    }
    if (v.is_number_integer()) {
      int64_t i = v.get<int64_t>();
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
      out = static_cast<T>(i);
      return true;
    }
    if (v.is_number_float()) {
      // The bound below is taken from the type's minimum, which is 0 for an unsigned type and
      // would refuse every value.
      static_assert(std::is_signed_v<T>);
      const double d = v.get<double>();
      // T's range is [-2^n, 2^n), both ends exact in a double, so that the cast below is
      // defined (the maximum itself may round up to 2^n, so it can't be the bound).
      const double limit = -static_cast<double>(std::numeric_limits<T>::min());
      // For int the limit is 2147483648.0: 2.0 passes and becomes 2, 2.5 fails the floor test, and
      // 2147483648.0 fails d < limit. The range test is written as a negation so that NaN, which
      // fails every comparison, is refused as well.
      if (!(d >= -limit && d < limit) || std::floor(d) != d) return false;
      out = static_cast<T>(d);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The range is checked before the narrowing cast, since casting a double beyond float's range
    // is undefined: 1e39 is refused as a float but accepted as a double. Lost precision is not an
    // error, so 0.1 is simply rounded to the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
  } else {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  }
}

// Adds no path step of its own, so a failure is reported at whatever path the caller has entered.
template <class T>
T ReadValue(const Json& v, T def, JsonContext& ctx) {
  T out{};
  if (Convert(v, out)) return out;
  ctx.Fail(Expected<T>(), v);
  return def;
}

template <class T>
T ReadKey(const Json& j, std::string_view key, T def, JsonContext& ctx, JsonNeed need) {
  // Checked before the key is entered, so the message names the value that should have been an
  // object rather than a key inside it.
  if (!j.is_object()) {
    ctx.Fail("an object", j);
    return def;
  }
  // The guard needs a name: it has to stay alive through the messages below and the call to
  // ReadValue, and its destructor takes the key off the path on every return.
  auto step = ctx.Enter(key);
  auto it = j.find(key);
  // Only an absent key counts as missing. A key holding null is found, fails the conversion and is
  // logged even when the read is optional.
  if (it == j.end()) {
    if (need == JsonNeed::Required) ctx.FailMissing(Expected<T>());
    return def;
  }
  return ReadValue<T>(*it, std::move(def), ctx);
}

template <class T>
T ReadIndex(const Json& j, size_t index, T def, JsonContext& ctx) {
  if (!j.is_array()) {
    ctx.Fail("a list", j);
    return def;
  }
  auto step = ctx.Enter(index);
  // The bounds test must come before j[index], because the const operator[] of a JSON array does
  // not check its index.
  if (index >= j.size()) {
    ctx.FailMissing(Expected<T>());
    return def;
  }
  return ReadValue<T>(j[index], std::move(def), ctx);
}

}  // namespace

bool ReadBool(const Json& j, std::string_view key, bool def, JsonContext& ctx, JsonNeed need) {
  return ReadKey<bool>(j, key, def, ctx, need);
}
int ReadInt(const Json& j, std::string_view key, int def, JsonContext& ctx, JsonNeed need) {
  return ReadKey<int>(j, key, def, ctx, need);
}
int64_t ReadInt64(const Json& j, std::string_view key, int64_t def, JsonContext& ctx, JsonNeed need) {
  return ReadKey<int64_t>(j, key, def, ctx, need);
}
float ReadFloat(const Json& j, std::string_view key, float def, JsonContext& ctx, JsonNeed need) {
  return ReadKey<float>(j, key, def, ctx, need);
}
double ReadDouble(const Json& j, std::string_view key, double def, JsonContext& ctx, JsonNeed need) {
  return ReadKey<double>(j, key, def, ctx, need);
}
std::string ReadString(const Json& j, std::string_view key, std::string_view def, JsonContext& ctx,
                       JsonNeed need) {
  return ReadKey<std::string>(j, key, std::string(def), ctx, need);
}

bool ReadBool(const Json& j, size_t index, bool def, JsonContext& ctx) { return ReadIndex<bool>(j, index, def, ctx); }
int ReadInt(const Json& j, size_t index, int def, JsonContext& ctx) { return ReadIndex<int>(j, index, def, ctx); }
int64_t ReadInt64(const Json& j, size_t index, int64_t def, JsonContext& ctx) {
  return ReadIndex<int64_t>(j, index, def, ctx);
}
float ReadFloat(const Json& j, size_t index, float def, JsonContext& ctx) {
  return ReadIndex<float>(j, index, def, ctx);
}
double ReadDouble(const Json& j, size_t index, double def, JsonContext& ctx) {
  return ReadIndex<double>(j, index, def, ctx);
}
std::string ReadString(const Json& j, size_t index, std::string_view def, JsonContext& ctx) {
  return ReadIndex<std::string>(j, index, std::string(def), ctx);
}

bool ReadBool(const Json& v, bool def, JsonContext& ctx) { return ReadValue<bool>(v, def, ctx); }
int ReadInt(const Json& v, int def, JsonContext& ctx) { return ReadValue<int>(v, def, ctx); }
int64_t ReadInt64(const Json& v, int64_t def, JsonContext& ctx) { return ReadValue<int64_t>(v, def, ctx); }
float ReadFloat(const Json& v, float def, JsonContext& ctx) { return ReadValue<float>(v, def, ctx); }
double ReadDouble(const Json& v, double def, JsonContext& ctx) { return ReadValue<double>(v, def, ctx); }
std::string ReadString(const Json& v, std::string_view def, JsonContext& ctx) {
  return ReadValue<std::string>(v, std::string(def), ctx);
}

// ---------------------------------------------------------------- containers

namespace {
// The key is on the path only during this call. A caller that goes on to read inside the returned
// container has to enter the key again for its messages to show it.
const Json* ReadContainer(const Json& j, std::string_view key, JsonContext& ctx, JsonNeed need, bool wantObject) {
  const char* expected = wantObject ? "an object" : "a list";
  if (!j.is_object()) {
    ctx.Fail("an object", j);
    return nullptr;
  }
  auto step = ctx.Enter(key);
  auto it = j.find(key);
  if (it == j.end()) {
    if (need == JsonNeed::Required) ctx.FailMissing(expected);
    return nullptr;
  }
  if (wantObject ? !it->is_object() : !it->is_array()) {
    ctx.Fail(expected, *it);
    return nullptr;
  }
  return &*it;
}
}  // namespace

const Json* ReadObject(const Json& j, std::string_view key, JsonContext& ctx, JsonNeed need) {
  return ReadContainer(j, key, ctx, need, true);
}
const Json* ReadArray(const Json& j, std::string_view key, JsonContext& ctx, JsonNeed need) {
  return ReadContainer(j, key, ctx, need, false);
}

bool ExpectObject(const Json& v, JsonContext& ctx) {
  if (v.is_object()) return true;
  ctx.Fail("an object", v);
  return false;
}
bool ExpectArray(const Json& v, JsonContext& ctx) {
  if (v.is_array()) return true;
  ctx.Fail("a list", v);
  return false;
}

// ---------------------------------------------------------------- depth and parsing

int JsonDepth(const Json& j, int stopAt) {
  // An explicit stack of (value, its depth): the point is to measure documents that are
  // too deep to walk recursively.
  std::vector<std::pair<const Json*, int>> stack{{&j, 0}};
  int deepest = 0;
  while (!stack.empty()) {
    auto [v, d] = stack.back();
    stack.pop_back();
    // Only the root can be a scalar here, as the pushes below filter the rest; it leaves the
    // result at 0. For [[1],2] the root gives 1, the inner list gives 2, and the scalars are never
    // pushed.
    if (!v->is_structured()) continue;
    int here = d + 1;
    if (here > deepest) deepest = here;
    // One branch that is deep enough settles the answer, so the rest of the document is not
    // visited.
    if (deepest >= stopAt) return deepest;
    if (v->is_object()) {
      for (auto it = v->begin(); it != v->end(); ++it)
        if (it->is_structured()) stack.push_back({&*it, here});
    } else {
      for (const Json& e : *v)
        if (e.is_structured()) stack.push_back({&e, here});
    }
  }
  return deepest;
}

bool CheckJsonDepth(const Json& j, JsonContext& ctx, int maxDepth) {
  // Asking for one level more than allowed is enough to tell "at the limit" from "over it": with
  // 256 the walk ends as soon as it reaches 257.
  if (JsonDepth(j, maxDepth + 1) <= maxDepth) return true;
  // The message has its own ending, so it bypasses Fail and must count the error itself.
  ++ctx.errors;
  Log::Error(ctx.Where() + ": expected at most " + std::to_string(maxDepth) +
             " levels of nested lists and objects, got more");
  return false;
}

bool ParseJsonText(std::string_view text, const std::string& label, Json& out) {
  out = nullptr;
  Json parsed;
  try {
    // nlohmann's parser and destructor keep their own stacks, so a deep document is safe to
    // parse and to drop here; only the later recursive uses need the cap.
    parsed = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    Log::Error(label + ": not valid JSON: " + e.what());
    return false;
  }
  // This context lives only for the depth check and its error count is dropped, so the return
  // value is the caller's only signal apart from the log.
  JsonContext ctx(label);
  if (!CheckJsonDepth(parsed, ctx)) return false;
  out = std::move(parsed);
  return true;
}

bool ReadJsonFile(const std::string& file, Json& out) {
  // Cleared here as well as in ParseJsonText, because a file that can't be opened returns before
  // that call.
  out = nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(file + ": can't be read");
    return false;
  }
  std::ostringstream text;
  // An empty file gives empty text, which the parser then refuses, so it is logged as invalid JSON
  // rather than as unreadable.
  text << in.rdbuf();
  return ParseJsonText(text.str(), file, out);
}

}  // namespace engine
