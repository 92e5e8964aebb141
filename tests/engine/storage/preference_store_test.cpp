#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "scrivlet-prefs-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}
// Runs SQL on a store file directly, as a hand edit or a foreign program would.
void RawSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

TEST(PreferenceStore, EachTypeReadsBackAndOtherTypesReadAsTheDefault) {
  TempDir dir;
  PreferenceStore store(dir.path());
  ASSERT_TRUE(store.persistent());
  store.SetInt("i", -42);
  store.SetFloat("f", 0.1f);
  store.SetString("s", "hello");

  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  } cases[] = {
      {"i", -42, 7.5f, "dflt"},
      {"f", 9, 0.1f, "dflt"},
      {"s", 9, 7.5f, "hello"},
      {"missing", 9, 7.5f, "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, 9), c.asInt);
    EXPECT_EQ(store.GetFloat(c.key, 7.5f), c.asFloat);
    EXPECT_EQ(store.GetString(c.key, "dflt"), c.asString);
    EXPECT_EQ(store.HasKey(c.key), std::string(c.key) != "missing");
  }

  // Overwriting with another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", 9), 9);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST(PreferenceStore, WritesAreVisibleAtOnceAndReachDiskOnFlushOrClose) {
  TempDir dir;
  {
    PreferenceStore store(dir.path());
    store.SetInt("flushed", 1);
    EXPECT_EQ(store.GetInt("flushed"), 1);  // before any flush
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingChanges(), 0u);
    store.SetFloat("at-close", 2.5f);
    EXPECT_EQ(store.PendingChanges(), 1u);
  }
  PreferenceStore reopened(dir.path());
  EXPECT_EQ(reopened.GetInt("flushed"), 1);
  EXPECT_EQ(reopened.GetFloat("at-close"), 2.5f);
}

TEST(PreferenceStore, DeleteOneAndDeleteAllPersist) {
  TempDir dir;
  {
    PreferenceStore store(dir.path());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("b");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", -1), -1);
    ASSERT_TRUE(store.Flush());
  }
  {
    PreferenceStore store(dir.path());
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("after", "x");  // a write after DeleteAll survives it
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store(dir.path());
  auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "after");
}

TEST(PreferenceStore, KeysAndValuesWithSqlCharactersRoundTrip) {
  TempDir dir;
  const std::vector<std::string> keys = {
      "it's", "\"quoted\"", "a'; DROP TABLE prefs; --", "%_*?", "", "ключ ✏️", std::string("nul\0in", 6),
  };
  {
    PreferenceStore store(dir.path());
    for (size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], keys[i] + "|" + std::to_string(i));
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store(dir.path());
  EXPECT_EQ(store.Entries().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetString(keys[i]), keys[i] + "|" + std::to_string(i));
}

// A child process writes, flushes, writes again without flushing, and is killed with SIGKILL
// (no destructors, no exit hooks). Only the flushed value may be there afterwards.
TEST(PreferenceStore, FlushedValueSurvivesSigkillAndUnflushedOneIsAbsent) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    PreferenceStore store(dir.path());
    store.SetInt("score", 1234);
    store.SetString("name", "Ada");
    bool ok = store.Flush();
    store.SetInt("score", 9999);        // changed after the flush
    store.SetInt("unflushed", 1);       // never flushed
    char c = ok ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(c, 'y') << "the child's flush failed";

  LogCapture log;
  PreferenceStore store(dir.path());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.GetInt("score"), 1234);
  EXPECT_EQ(store.GetString("name"), "Ada");
  EXPECT_FALSE(store.HasKey("unflushed"));
  for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// The process-wide store writes what is still pending when the process exits normally.
TEST(PreferenceStore, ProcessWideStoreSavesPendingChangesAtExit) {
  TempDir dir;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore::Open(dir.path()).SetString("level", "b2");
    std::exit(0);  // no Flush, no CloseInstance
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  PreferenceStore store(dir.path());
  EXPECT_EQ(store.GetString("level"), "b2");
}

// Each damaged file is renamed aside with its -wal, keeps its bytes, and the store starts
// empty, logs one error naming both files, and then works normally.
TEST(PreferenceStore, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  struct Case {
    const char* name;
    void (*damage)(const TempDir&);
  } cases[] = {
      {"garbage bytes",
       [](const TempDir& d) {
         std::string junk;
         for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 251);
         WriteBytes(d.file("prefs.sqlite"), junk);
         WriteBytes(d.file("prefs.sqlite-wal"), "not a wal either");
       }},
      {"foreign schema",
       [](const TempDir& d) { RawSql(d.file("prefs.sqlite"), "CREATE TABLE other(x); INSERT INTO other VALUES(1);"); }},
      {"prefs table with other columns",
       [](const TempDir& d) { RawSql(d.file("prefs.sqlite"), "CREATE TABLE prefs(k, v); PRAGMA user_version=1;"); }},
      {"newer schema version",
       [](const TempDir& d) {
         { PreferenceStore s(d.path()); s.SetInt("x", 1); }
         RawSql(d.file("prefs.sqlite"), "PRAGMA user_version=99;");
       }},
      {"corrupted page",
       [](const TempDir& d) {
         {
           PreferenceStore s(d.path());
           for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(d.file("prefs.sqlite"));
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(d.file("prefs.sqlite"), bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir);
    const std::string original = ReadBytes(dir.file("prefs.sqlite"));
    const bool hadWal = fs::exists(dir.file("prefs.sqlite-wal"));

    LogCapture log;
    std::vector<std::string> moved;
    {
      PreferenceStore store(dir.path());
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.Entries().empty());

      // The database, plus its -wal and -shm where they exist, all under one new name.
      moved = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
      ASSERT_FALSE(moved.empty());
      EXPECT_EQ(ReadBytes(dir.file(moved[0])), original);
      for (size_t i = 1; i < moved.size(); ++i)
        EXPECT_TRUE(moved[i] == moved[0] + "-wal" || moved[i] == moved[0] + "-shm") << moved[i];
      if (hadWal) {
        ASSERT_TRUE(fs::exists(dir.file(moved[0] + "-wal")));
        EXPECT_EQ(ReadBytes(dir.file(moved[0] + "-wal")), "not a wal either");
      }

      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].text.find(dir.file("prefs.sqlite")), std::string::npos);
      EXPECT_NE(log.Lines()[0].text.find(dir.file(moved[0])), std::string::npos);

      store.SetInt("fresh", 5);
      EXPECT_TRUE(store.Flush());
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("fresh"), 5);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size(), moved.size());
  }
}

TEST(PreferenceStore, HandEditedRowsOfTheWrongShapeAreSkippedWithAWarning) {
  TempDir dir;
  { PreferenceStore s(dir.path()); s.SetInt("good", 1); }
  RawSql(dir.file("prefs.sqlite"),
         "INSERT INTO prefs VALUES('int-as-text', 'int', 'abc');"
         "INSERT INTO prefs VALUES('too-big', 'int', 5000000000);"
         "INSERT INTO prefs VALUES('blob', 'string', x'00ff');"
         "INSERT INTO prefs VALUES('odd-type', 'bool', 1);"
         "INSERT INTO prefs VALUES('float-as-int', 'float', 3);");
  LogCapture log;
  PreferenceStore store(dir.path());
  EXPECT_EQ(store.GetInt("good"), 1);
  EXPECT_EQ(store.GetFloat("float-as-int"), 3.0f);
  for (const char* bad : {"int-as-text", "too-big", "blob", "odd-type"}) {
    EXPECT_FALSE(store.HasKey(bad)) << bad;
    bool warned = false;
    for (const LogLine& l : log.Lines())
      warned |= l.level == LogLevel::Warning && l.text.find(std::string("\"") + bad + "\"") != std::string::npos;
    EXPECT_TRUE(warned) << bad;
  }
  EXPECT_FALSE(fs::exists(dir.file("prefs.sqlite.corrupt-")));
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
}

TEST(PreferenceStore, UnusableFolderKeepsWorkingInMemory) {
  TempDir dir;
  WriteBytes(dir.file("a-file"), "x");
  LogCapture log;
  PreferenceStore store(dir.file("a-file") + "/sub");  // a folder below a regular file
  EXPECT_FALSE(store.persistent());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetInt("k"), 3);
  EXPECT_FALSE(store.Flush());
}

TEST(PreferenceStore, InstanceFollowsOpenAndDefaultsToTheXdgDataFolder) {
  TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(PreferenceStore::DefaultDirectory(), dir.path() + "/scrivlet");

  PreferenceStore::Open(dir.file("one")).SetInt("k", 1);
  PreferenceStore::Open(dir.file("two"));  // flushes and closes "one"
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("k"));
  PreferenceStore::Open(dir.file("one"));
  EXPECT_EQ(PreferenceStore::Instance().GetInt("k"), 1);
  PreferenceStore::CloseInstance();

  PreferenceStore::Instance().SetInt("d", 2);  // opens the default folder
  PreferenceStore::CloseInstance();
  EXPECT_TRUE(fs::exists(dir.path() + "/scrivlet/prefs.sqlite"));

  if (oldXdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace engine
