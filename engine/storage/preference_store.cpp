#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite";
// The schema this code writes; a file with a higher user_version was written by a newer
// build and is treated like any other file we cannot read.
constexpr int kSchemaVersion = 1;

const char* TypeName(PrefType t) {
  switch (t) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
};

// A path as the file part of an SQLite URI: only '%', '?' and '#' need escaping.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// A plain pointer, not a static object: its end is the exit hook's CloseInstance(), so no
// static destructor can run before or after it.
PreferenceStore* g_instance = nullptr;
bool g_exitHookInstalled = false;

void EnsureExitHook() {
  if (g_exitHookInstalled) return;
  g_exitHookInstalled = true;
  // The log's own statics must outlive the store's final flush at exit, so make sure they
  // exist before the hook is registered (exit runs hooks and static destructors in reverse
  // order of registration).
  { LogCapture warmUp; }
  std::atexit([] { PreferenceStore::CloseInstance(); });
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& directory) : directory_(directory) {
  if (directory_.empty()) directory_ = ".";
  try {
    path_ = (fs::path(directory_) / kFileName).string();
    OpenOrFallBack();
  } catch (const std::exception& e) {
    // Whatever the file system threw (a symlink loop, a name it cannot handle), a game
    // that cannot save is better than one that does not start.
    CloseFile();
    readOnly_ = false;
    Log::Error("Preferences: cannot use " + path_ + " (" + e.what() +
               "); settings are kept in memory only and will not be saved");
  }
}

void PreferenceStore::OpenOrFallBack() {
  std::error_code ec;
  fs::create_directories(directory_, ec);
  if (ec) {
    Log::Error("Preferences: cannot create the folder " + directory_ + " (" + ec.message() +
               "); settings are kept in memory only and will not be saved");
    return;
  }

  std::string problem;
  OpenResult r = OpenFile(problem);
  if (r == OpenResult::Damaged) {
    CloseFile();
    values_.clear();
    if (!MoveAside(problem)) return;  // logged; memory only, the damaged file is left untouched
    r = OpenFile(problem);
  }
  if (r == OpenResult::ReadOnly) {
    CloseFile();
    readOnly_ = true;
    Log::Error("Preferences: " + path_ + " can only be read (" + problem +
               "); the saved settings are loaded, the file is left as it is and nothing new will be saved");
    return;
  }
  if (r != OpenResult::Ok) {
    CloseFile();
    values_.clear();
    Log::Error("Preferences: cannot use " + path_ + " (" + problem +
               "); it is left as it is and settings are kept in memory only and will not be saved");
    return;
  }
  Load();
}

PreferenceStore::~PreferenceStore() {
  if (PendingChanges() > 0 && db_) Flush();
  CloseFile();
}

PreferenceStore::OpenResult PreferenceStore::OpenFile(std::string& problem) {
  std::error_code ec;
  const fs::file_status st = fs::status(path_, ec);
  const bool existed = st.type() != fs::file_type::not_found;
  if (ec && existed) {  // a symlink loop, a folder we may not enter: not known to be damaged
    problem = ec.message();
    return OpenResult::Unavailable;
  }
  // A file without the SQLite header is not handed to SQLite at all: opening it could
  // already replay or delete a stray -wal next to it.
  if (existed && fs::is_regular_file(st)) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      problem = std::string("cannot read it: ") + std::strerror(errno);
      return OpenResult::Unavailable;
    }
    char header[16] = {};
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    const bool empty = got == 0;  // a new file SQLite has not written yet
    if (got < 0) {
      problem = std::string("cannot read it: ") + std::strerror(errno);
      return OpenResult::Unavailable;
    }
    if (!empty && (got != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0)) {
      problem = "not a database";
      return OpenResult::Damaged;
    }
  }

  // WAL needs the -wal and -shm files next to the database: without write access to the
  // folder (or the file) the store can only read.
  const bool canWrite = ::access(directory_.c_str(), W_OK) == 0 && (!existed || ::access(path_.c_str(), W_OK) == 0);
  if (!canWrite) {
    if (!existed) {
      problem = "the folder is read-only";
      return OpenResult::Unavailable;
    }
    return OpenReadOnly(problem);
  }

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::Unavailable;  // the header was fine: this is access, not damage
  }
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_extended_result_codes(db_, 0);
  // Until the file has passed its checks, closing the connection must not checkpoint or
  // remove the -wal: a damaged store is moved aside exactly as it was found.
  SetKeepWalOnClose(true);

  bool ourTable = false;
  int version = 0;
  if (OpenResult r = CheckContents(problem, ourTable, version); r != OpenResult::Ok) return r;

  if (sqlite3_db_readonly(db_, "main") == 1) {
    // Readable but not writable after all: keep what it holds, save nothing.
    if (ourTable) Load();
    problem = "SQLite opened it read-only";
    return OpenResult::ReadOnly;
  }

  // WAL + synchronous=FULL: every commit is on disk when it returns, and a process killed
  // at any moment leaves the last commit readable.
  {
    Statement wal(db_, "PRAGMA journal_mode=WAL");
    if (!wal.s || sqlite3_step(wal.s) != SQLITE_ROW) return Classify(sqlite3_errcode(db_), problem);
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.s, 0));
    if (!mode || std::string(mode) != "wal")
      Log::Warning(std::string("Preferences: ") + path_ + " runs in journal mode " +
                   (mode ? mode : "?") + " instead of wal");
  }
  if (!Exec("PRAGMA synchronous=FULL")) return Classify(sqlite3_errcode(db_), problem);
  // The table and the schema version are one commit: a process killed in between must not
  // leave a file that the next start cannot tell from a foreign one. A table without a
  // version (older builds wrote them in two steps) gets its version here.
  if (!ourTable || version == 0) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") +
                            (ourTable ? "" : "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                                             "type TEXT NOT NULL, value) WITHOUT ROWID;") +
                            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    if (!Exec(sql.c_str())) {
      OpenResult r = Classify(sqlite3_errcode(db_), problem);
      Exec("ROLLBACK");
      return r;
    }
  }
  SetKeepWalOnClose(false);

  if (sqlite3_prepare_v3(db_,
                         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                         &remove_, nullptr) != SQLITE_OK) {
    return Classify(sqlite3_errcode(db_), problem);
  }
  return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::OpenReadOnly(std::string& problem) {
  // A database closed cleanly has no -wal, and without write access SQLite could not
  // create the -shm it wants for reading one: nothing can change the file meanwhile, so
  // it is read as immutable. With a -wal left by a killed process, SQLite reads both.
  std::error_code ec;
  const bool hasWal = fs::exists(path_ + "-wal", ec) && fs::file_size(path_ + "-wal", ec) > 0 && !ec;
  const std::string uri = "file:" + UriPath(path_) + (hasWal ? "?mode=ro" : "?mode=ro&immutable=1");
  int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::Unavailable;
  }
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_extended_result_codes(db_, 0);
  bool ourTable = false;
  int version = 0;
  if (OpenResult r = CheckContents(problem, ourTable, version); r != OpenResult::Ok) return r;
  if (ourTable) Load();
  problem = ::access(directory_.c_str(), W_OK) != 0 ? "the folder is read-only" : "the file is read-only";
  return OpenResult::ReadOnly;
}

// Reads the whole file before anything is written to it: a damaged file must stay as it is.
PreferenceStore::OpenResult PreferenceStore::CheckContents(std::string& problem, bool& ourTable, int& version) {
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.s) return Classify(sqlite3_errcode(db_), problem);
    int step = sqlite3_step(check.s);
    if (step != SQLITE_ROW) return Classify(step == SQLITE_DONE ? SQLITE_CORRUPT : step, problem);
    const char* first = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
    if (!first || std::string(first) != "ok") {
      problem = std::string("quick check failed: ") + (first ? first : "?");
      for (char& ch : problem)
        if (ch == '\n') ch = ' ';
      if (problem.size() > 160) problem = problem.substr(0, 160) + "...";
      return OpenResult::Damaged;
    }
  }

  int tables = 0;
  ourTable = false;
  {
    Statement v(db_, "PRAGMA user_version");
    if (!v.s || sqlite3_step(v.s) != SQLITE_ROW) return Classify(sqlite3_errcode(db_), problem);
    version = sqlite3_column_int(v.s, 0);
  }
  {
    Statement t(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    if (!t.s) return Classify(sqlite3_errcode(db_), problem);
    int step;
    while ((step = sqlite3_step(t.s)) == SQLITE_ROW) {
      ++tables;
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(t.s, 0));
      if (name && std::string(name) == "prefs") ourTable = true;
    }
    if (step != SQLITE_DONE) return Classify(step, problem);
  }
  if (ourTable) {
    // The columns must be the ones we read and write.
    Statement c(db_, "SELECT key, type, value FROM prefs LIMIT 0");
    if (!c.s) {
      problem = "the prefs table has other columns than key, type, value";
      return OpenResult::Damaged;
    }
  }
  if (version > kSchemaVersion || (tables > 0 && !ourTable)) {
    problem = "unexpected schema (user_version " + std::to_string(version) + ", " +
              std::to_string(tables) + " tables" + (ourTable ? "" : ", no prefs table") + ")";
    return OpenResult::Damaged;
  }
  return OpenResult::Ok;
}

// Only what proves the bytes wrong is damage; busy, locked, permissions, out of memory and
// I/O errors leave the file alone.
PreferenceStore::OpenResult PreferenceStore::Classify(int code, std::string& problem) {
  problem = sqlite3_errmsg(db_);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT) return OpenResult::Damaged;
  return OpenResult::Unavailable;
}

void PreferenceStore::SetKeepWalOnClose(bool keep) {
  int on = keep ? 1 : 0;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on, nullptr);
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
}

bool PreferenceStore::MoveAside(const std::string& problem) {
  std::string base = path_ + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 1; Exists(target); ++n) target = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    Log::Error("Preferences: " + path_ + " is damaged (" + problem +
               ") and could not be moved aside (" + ec.message() + "); it is left untouched and settings are kept in memory only");
    return false;
  }
  // The -wal and -shm files belong to the database: move them with it so a fresh file never
  // picks up pages of the old one.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Exists(path_ + suffix)) continue;
    fs::rename(path_ + suffix, target + suffix, ec);
    if (ec) {
      Log::Error("Preferences: could not move " + path_ + suffix + " aside (" + ec.message() +
                 "); settings are kept in memory only");
      return false;
    }
  }
  Log::Error("Preferences: " + path_ + " was damaged (" + problem + "); moved it to " + target +
             " and started with empty settings");
  return true;
}

void PreferenceStore::Load() {
  Statement q(db_, "SELECT key, type, value FROM prefs");
  if (!q.s) return;
  int step;
  while ((step = sqlite3_step(q.s)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
    if (!k) continue;
    std::string key(k, sqlite3_column_bytes(q.s, 0));
    std::string type = t ? t : "";
    int storage = sqlite3_column_type(q.s, 2);
    auto skip = [&](const std::string& why) {
      Log::Warning("Preferences: ignoring key \"" + key + "\" in " + path_ + ": " + why);
    };
    if (type == TypeName(PrefType::Int)) {
      if (storage != SQLITE_INTEGER) {
        skip("type int but the value is not an integer");
        continue;
      }
      sqlite3_int64 v = sqlite3_column_int64(q.s, 2);
      if (v < INT32_MIN || v > INT32_MAX) {
        skip("integer " + std::to_string(v) + " is out of range");
        continue;
      }
      values_[key] = static_cast<int>(v);
    } else if (type == TypeName(PrefType::Float)) {
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
        skip("type float but the value is not a number");
        continue;
      }
      double v = sqlite3_column_double(q.s, 2);
      if (!std::isfinite(v)) {
        skip("the float is not finite");
        continue;
      }
      values_[key] = static_cast<float>(v);
    } else if (type == TypeName(PrefType::String)) {
      if (storage != SQLITE_TEXT) {
        skip("type string but the value is not text");
        continue;
      }
      const char* s = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
      values_[key] = std::string(s ? s : "", sqlite3_column_bytes(q.s, 2));
    } else {
      skip("unknown type \"" + type + "\"");
    }
  }
  if (step != SQLITE_DONE)
    Log::Error("Preferences: reading " + path_ + " stopped early: " + sqlite3_errmsg(db_));
}

void PreferenceStore::CloseFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PreferenceStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PreferenceStore::EndBatch() {
  if (batchDepth_ == 0) return true;
  if (--batchDepth_ > 0) return true;
  return Flush();
}

bool PreferenceStore::Flush() {
  if (batchDepth_ > 0) return db_ != nullptr;
  if (readOnly_) {
    if (PendingChanges() == 0) return true;
    Log::Error("Preferences: could not save to " + path_ + " (it can only be read); the unsaved changes (" +
               std::to_string(PendingChanges()) + ") are kept in memory only");
    return false;
  }
  if (!db_) return false;
  if (PendingChanges() == 0) return true;

  auto fail = [&](const char* what) {
    Log::Error(std::string("Preferences: could not save to ") + path_ + " (" + what + ": " +
               sqlite3_errmsg(db_) + "); the changes are kept and retried at the next save");
    sqlite3_reset(upsert_);
    sqlite3_reset(remove_);
    Exec("ROLLBACK");
    return false;
  };

  if (!Exec("BEGIN IMMEDIATE")) return fail("begin");
  if (clearAll_ && !Exec("DELETE FROM prefs")) return fail("delete all");
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(remove_) != SQLITE_DONE) return fail("delete");
      sqlite3_reset(remove_);
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const Value& v = it->second;
    if (auto* i = std::get_if<int>(&v)) {
      sqlite3_bind_text(upsert_, 2, TypeName(PrefType::Int), -1, SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
      sqlite3_bind_text(upsert_, 2, TypeName(PrefType::Float), -1, SQLITE_STATIC);
      sqlite3_bind_double(upsert_, 3, *f);
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_text(upsert_, 2, TypeName(PrefType::String), -1, SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) return fail("write");
    sqlite3_reset(upsert_);
  }
  if (!Exec("COMMIT")) return fail("commit");
  ++commits_;
  sqlite3_clear_bindings(upsert_);
  sqlite3_clear_bindings(remove_);
  dirty_.clear();
  clearAll_ = false;
  return true;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_.insert(key);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

void PreferenceStore::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
  dirty_.insert(key);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [k, v] : values_) out.push_back({k, v});
  return out;
}

std::string PreferenceStore::DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return (fs::path(xdg) / "scrivlet").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "scrivlet").string();
  return "scrivlet-data";
}

PreferenceStore& PreferenceStore::Instance() {
  if (!g_instance) {
    EnsureExitHook();
    g_instance = new PreferenceStore(DefaultDirectory());
  }
  return *g_instance;
}

PreferenceStore& PreferenceStore::Open(const std::string& directory) {
  EnsureExitHook();
  CloseInstance();  // flush and close the old file before opening the new one
  g_instance = new PreferenceStore(directory);
  return *g_instance;
}

bool PreferenceStore::IsOpen() { return g_instance != nullptr; }

void PreferenceStore::CloseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

}  // namespace engine
