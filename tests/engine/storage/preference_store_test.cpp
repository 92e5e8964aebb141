/*
 * Drives PreferenceStore against real SQLite files in throwaway folders and checks both what a
 * live store answers and what the next store on the same folder finds. The usual path is to write
 * through one store, end it by flush, scope exit or process death, then open a second one and
 * read. Tests about process death fork a child, because only a separate process can be killed or
 * exit while the checks go on. LogCapture must be alive before the store it watches, since opening
 * is when most of the checked messages are logged.
 */
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns one fresh folder and deletes it with its contents on destruction. Declare it before any
// store that uses it: locals are destroyed in reverse order, so the store then closes its files
// before the folder goes.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing X characters in place, so it needs this writable string and
    // not a literal.
    std::string tmpl = (fs::temp_directory_path() / "scrivlet-prefs-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file that cannot be opened reads as an empty string, with no error. The tests for kept files
// and for WAL commits rely on this when there is no -wal.
std::string ReadBytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces the old contents. The unnamed stream is destroyed at the end of the statement, so the
// bytes are written out before the caller's next step.
void WriteBytes(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
// Returns bare names, not paths. Sorting matters to callers: a database name is a prefix of its
// own -wal and -shm names, so it comes first and can be taken as element 0.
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
  // sqlite3_open creates a missing file, which lets callers build a foreign database in an empty
  // folder. A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // The message stays null on success, and sqlite3_free does nothing with null.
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

  // The fallbacks passed below (9, 7.5 and "dflt") differ from every stored value, so a fallback
  // can't be mistaken for a stored value, or the reverse.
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
    // Compared without tolerance: 0.1f has no exact binary form, yet the very same float has to
    // come back.
    EXPECT_EQ(store.GetFloat(c.key, 7.5f), c.asFloat);
    EXPECT_EQ(store.GetString(c.key, "dflt"), c.asString);
    // HasKey ignores the type. It is true for "i" even though GetFloat and GetString on that key
    // give their fallbacks.
    EXPECT_EQ(store.HasKey(c.key), std::string(c.key) != "missing");
  }

  // Overwriting with another type replaces the value and its type.
  store.SetString("i", "now text");
  // The earlier -42 must be gone, so the integer getter falls back to 9 and does not find a stale
  // number beside the text.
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
    // One change is left pending on purpose. No flush follows, so only the destructor at the end
    // of this scope can bring "at-close" to disk.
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
    // "b" is already on disk from the flush above, so this deletion has to reach the file and not
    // just the values in memory. Deleting the unknown key after it must not make the next flush
    // fail.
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
    // Clears the two keys loaded from disk, "a" and "c". Both the clearing and the later write of
    // "after" go out in one flush, so their order has to be kept: the other way round would lose
    // "after".
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("after", "x");  // a write after DeleteAll survives it
    ASSERT_TRUE(store.Flush());
  }
  // A third store sees only what reached the file: one entry, with neither "a" nor "c" back.
  PreferenceStore store(dir.path());
  auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "after");
}

TEST(PreferenceStore, KeysAndValuesWithSqlCharactersRoundTrip) {
  TempDir dir;
  // Includes the empty key and one with a zero byte inside. That last one needs its length of 6
  // spelled out, because building it from the bare literal would stop after "nul".
  const std::vector<std::string> keys = {
      "it's", "\"quoted\"", "a'; DROP TABLE prefs; --", "%_*?", "", "ключ ✏️", std::string("nul\0in", 6),
  };
  {
    PreferenceStore store(dir.path());
    // Each value holds its key and its index, as in "it's|0", so the same characters are tested as
    // values and a mix-up between two keys shows.
    for (size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], keys[i] + "|" + std::to_string(i));
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store(dir.path());
  // An equal count shows that no two keys were merged, for example by cutting one at its zero
  // byte.
  EXPECT_EQ(store.Entries().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetString(keys[i]), keys[i] + "|" + std::to_string(i));
}

// A child process writes, flushes, writes again without flushing, and is killed with SIGKILL
// (no destructors, no exit hooks). Only the flushed value may be there afterwards.
TEST(PreferenceStore, FlushedValueSurvivesSigkillAndUnflushedOneIsAbsent) {
  TempDir dir;
  // The child reports through this pipe, so the parent kills it only after the flush and both
  // later writes have happened, without guessing at a delay.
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
    // pause returns when a signal handler has run, hence the loop. The child must never leave this
    // block, or the store's destructor would save the unflushed values.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read return
  // 0 instead of blocking forever.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Checked only after the child has been killed and reaped, so a failed flush does not leave a
  // process waiting in pause.
  ASSERT_EQ(c, 'y') << "the child's flush failed";

  LogCapture log;
  PreferenceStore store(dir.path());
  EXPECT_TRUE(store.persistent());
  // 1234 is the flushed score. Seeing 9999 would mean that a change reached the file without a
  // flush.
  EXPECT_EQ(store.GetInt("score"), 1234);
  EXPECT_EQ(store.GetString("name"), "Ada");
  EXPECT_FALSE(store.HasKey("unflushed"));
  // Only errors fail the test; recovering from the kill may log at other levels.
  for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// The process-wide store writes what is still pending when the process exits normally.
TEST(PreferenceStore, ProcessWideStoreSavesPendingChangesAtExit) {
  TempDir dir;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore::Open(dir.path()).SetString("level", "b2");
    // std::exit runs exit handlers and destroys static objects, though not locals. _exit would
    // skip both and leave the process-wide store no chance to save.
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
  // Each case prepares an empty folder so that it holds a database the store must refuse. The
  // checks after the table are the same for every case.
  struct Case {
    const char* name;
    void (*damage)(const TempDir&);
  } cases[] = {
      {"garbage bytes",
       [](const TempDir& d) {
         std::string junk;
         // A repeatable pattern with values from 0 to 250. It starts with 0 and 138, so it can't
         // be taken for SQLite's text header. The largest product, 4999 * 7919 = 39,587,081, fits
         // an int.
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
         // The inner scope has closed the store by now, so the database is sound in every way but
         // its version: 99, where the store itself writes 1.
         RawSql(d.file("prefs.sqlite"), "PRAGMA user_version=99;");
       }},
      {"corrupted page",
       [](const TempDir& d) {
         {
           PreferenceStore s(d.path());
           // 400 values of 100 bytes make at least 40,000 bytes, well over the 12,288 that the
           // next check asks for.
           for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(d.file("prefs.sqlite"));
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 12287 only. The first 4096 bytes with SQLite's header stay as
         // they were, so the file still looks like a database and the damage lies deeper in.
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(d.file("prefs.sqlite"), bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir);
    // Taken after the damage and before the store opens, so it is what the renamed file must still
    // contain.
    const std::string original = ReadBytes(dir.file("prefs.sqlite"));
    // The check further down compares a moved -wal with the text from the garbage case. A new case
    // that leaves a -wal of its own would need its own expected bytes.
    const bool hadWal = fs::exists(dir.file("prefs.sqlite-wal"));

    LogCapture log;
    // Lives outside the inner block because the count is compared once more after the store has
    // been closed and reopened.
    std::vector<std::string> moved;
    {
      PreferenceStore store(dir.path());
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.Entries().empty());

      // The database, plus its -wal and -shm where they exist, all under one new name.
      moved = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
      // Has to stop the test on failure, since the lines below read element 0.
      ASSERT_FALSE(moved.empty());
      EXPECT_EQ(ReadBytes(dir.file(moved[0])), original);
      for (size_t i = 1; i < moved.size(); ++i)
        EXPECT_TRUE(moved[i] == moved[0] + "-wal" || moved[i] == moved[0] + "-shm") << moved[i];
      if (hadWal) {
        ASSERT_TRUE(fs::exists(dir.file(moved[0] + "-wal")));
        EXPECT_EQ(ReadBytes(dir.file(moved[0] + "-wal")), "not a wal either");
      }

      // The count is exact: moving up to three files aside still gives a single message, and a
      // normal start in the new file adds none.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].text.find(dir.file("prefs.sqlite")), std::string::npos);
      EXPECT_NE(log.Lines()[0].text.find(dir.file(moved[0])), std::string::npos);

      store.SetInt("fresh", 5);
      EXPECT_TRUE(store.Flush());
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("fresh"), 5);
    // Opening again must find the new database in order. A higher count would mean that the
    // replacement had been moved aside as well.
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size(), moved.size());
  }
}

TEST(PreferenceStore, HandEditedRowsOfTheWrongShapeAreSkippedWithAWarning) {
  TempDir dir;
  { PreferenceStore s(dir.path()); s.SetInt("good", 1); }
  // Four rows must be dropped: text under "int", a number above the int limit of 2147483647, a
  // blob under "string", and a type name the store does not load. The whole number under "float"
  // is valid and reads as 3.0.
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
    // The key is looked for inside double quotes, so a message that merely contains a word such as
    // blob does not count as naming the row.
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
  // No folder can be created below a regular file, whatever rights the process has, so this case
  // also works when the tests run as root.
  PreferenceStore store(dir.file("a-file") + "/sub");  // a folder below a regular file
  EXPECT_FALSE(store.persistent());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetInt("k"), 3);
  // The value stays readable in memory, but the flush must report that nothing was saved.
  EXPECT_FALSE(store.Flush());
}

TEST(PreferenceStore, InstanceFollowsOpenAndDefaultsToTheXdgDataFolder) {
  TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the text that getenv returned. After that,
  // oldXdg serves only to tell an unset variable from an empty one.
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(PreferenceStore::DefaultDirectory(), dir.path() + "/scrivlet");

  PreferenceStore::Open(dir.file("one")).SetInt("k", 1);
  PreferenceStore::Open(dir.file("two"));  // flushes and closes "one"
  // The process-wide store is now "two", which is empty. Finding "k" here would mean that values
  // had been carried over between folders.
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("k"));
  PreferenceStore::Open(dir.file("one"));
  // The value 1 was never flushed by the test, so reading it back proves that opening "two" saved
  // "one" first.
  EXPECT_EQ(PreferenceStore::Instance().GetInt("k"), 1);
  PreferenceStore::CloseInstance();

  PreferenceStore::Instance().SetInt("d", 2);  // opens the default folder
  PreferenceStore::CloseInstance();
  EXPECT_TRUE(fs::exists(dir.path() + "/scrivlet/prefs.sqlite"));

  // A variable that was unset has to be removed again, not set to empty text. The checks above are
  // EXPECTs, which do not leave the test, so this restore still runs when one fails.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

// The commits a -wal file holds: frames whose header carries the database size after the
// commit, with the salts of the current WAL header (older frames past a restart do not count).
int WalCommits(const std::string& walFile) {
  const std::string wal = ReadBytes(walFile);
  // WAL header fields are big-endian. The cast to unsigned char keeps a byte of 0x80 or more from
  // being sign-extended and spilling into the higher bytes.
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(wal[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(wal[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(wal[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(wal[at + 3]));
  };
  // The WAL header takes 32 bytes. A missing file reads as empty and so counts as no commits.
  if (wal.size() < 32) return 0;
  const size_t pageSize = be32(8);
  int commits = 0;
  // Each frame is a 24-byte header and one page. With 4096-byte pages, frames start at 32, 4152
  // and 8272. The bound leaves out a last frame that is only partly there.
  for (size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
    // Both salts must match those in the file header. The first mismatch ends the scan, because
    // whatever follows is left over from before the restart.
    if (be32(frame + 8) != be32(16) || be32(frame + 12) != be32(20)) break;
    if (be32(frame + 4) != 0) ++commits;
  }
  return commits;
}

// A first start writes the table and the schema version in one commit, so no kill can
// leave a table without its version; and a table without one (as older builds could leave
// it) is taken as ours, not as damage.
TEST(PreferenceStore, FirstStartIsOneCommitAndATableWithoutVersionIsNotDamage) {
  {
    TempDir dir;
    PreferenceStore store(dir.path());
    ASSERT_TRUE(store.persistent());
    // Counted while the store is open: when the last connection closes cleanly, SQLite removes the
    // -wal file.
    EXPECT_EQ(WalCommits(dir.file("prefs.sqlite-wal")), 1);
  }
  TempDir dir;
  // user_version is not set here and so reads as 0, SQLite's default. The store must still load
  // the row and then write version 1.
  RawSql(dir.file("prefs.sqlite"),
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES('Scrivlet-Uppercase-Shape-0-Stars', 'int', 3);");
  LogCapture log;
  {
    PreferenceStore store(dir.path());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Scrivlet-Uppercase-Shape-0-Stars"), 3);
    store.SetInt("later", 1);
    EXPECT_TRUE(store.Flush());
  }
  // The streamed text is evaluated only when the check fails, so element 0 is not touched while
  // the list is empty.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
  // Reads the version through a separate connection after the store has closed, so the answer
  // comes from the file and not from the store.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* v = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &v, nullptr);
  ASSERT_EQ(sqlite3_step(v), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(v, 0), 1) << "the version is written now";
  sqlite3_finalize(v);
  sqlite3_close(db);
}

TEST(PreferenceStore, ABatchHoldsFlushesBackAndCommitsOnceWhenTheOutermostEnds) {
  TempDir dir;
  PreferenceStore store(dir.path());
  // Opening may commit by itself, as a first start does, so later counts are compared with this
  // one.
  const size_t before = store.commits();
  {
    PreferenceStore::Batch outer(store);
    store.SetInt("stars", 3);
    // Inside a batch, Flush returns true although nothing has been written yet; here true means
    // held back, not saved.
    EXPECT_TRUE(store.Flush());
    {
      PreferenceStore::Batch inner(store);
      store.SetInt("locked", 0);
      store.Flush();
    }
    store.SetString("colour", "1,0,0,1");
    store.Flush();
    EXPECT_EQ(store.commits(), before) << "nothing is written before the outermost batch ends";
    // Three keys are waiting: "stars", "locked" and "colour". The end of the inner batch must not
    // have written the first two.
    EXPECT_EQ(store.PendingChanges(), 3u);
  }
  // All three changes go out in one commit when the outer batch ends, with no further Flush call.
  EXPECT_EQ(store.commits(), before + 1);
  EXPECT_EQ(store.PendingChanges(), 0u);
  { PreferenceStore::Batch empty(store); }
  EXPECT_EQ(store.commits(), before + 1) << "a batch without changes writes nothing";
}

// Runs `check` in a child process without root's power to read and write everything (so
// file modes mean what they say) and returns what it reported; empty means all was well.
std::string RunUnprivileged(const std::function<std::string()>& check) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(out[0]);
    std::string report;
    // The group goes first, because a process that has given up root may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) report = "could not drop root";
    if (report.empty()) report = check();
    if (write(out[1], report.data(), report.size()) < 0) _exit(3);
    // _exit keeps the child from running the exit handlers and test framework code it inherited.
    // Test macros used in the child would not reach the parent's results, so checks hand back text
    // instead.
    _exit(0);
  }
  close(out[1]);
  std::string report;
  char buf[256];
  // Reads until the child's end of the pipe is closed, and only then waits for it. Waiting first
  // could hang if a report filled the pipe.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A crashed child may have sent nothing. Adding text here keeps the empty report from passing as
  // success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child failed)";
  return report;
}

// A file the store may read but not write, or not read at all, is not damage: it stays as
// it is, what can be read is loaded, and saving fails with a log line instead of moving
// the child's progress aside.
TEST(PreferenceStore, FilesItMayNotWriteOrReadAreKeptAsTheyAre) {
  // Modes apply to the files and to the folder separately, as SQLite needs to write in the folder
  // too: it creates and removes the -wal and -shm there.
  struct Case {
    const char* name;
    mode_t fileMode, folderMode;
    bool killedWithWal;  // the last writer was killed: a -wal and -shm are left behind
    bool readable;
  } cases[] = {
      {"read-only file", 0444, 0755, false, true},
      {"read-only folder", 0644, 0555, false, true},
      {"read-only folder with a -wal left by a kill", 0644, 0555, true, true},
      {"unreadable file", 0000, 0755, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.killedWithWal) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        PreferenceStore store(dir.path());
        store.SetInt("stars", 3);
        // _exit skips the store's destructor, so the connection is never closed and the flushed
        // commit stays in the -wal instead of being moved into the database.
        _exit(store.Flush() ? 0 : 1);  // no close: the -wal keeps the commit
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      ASSERT_TRUE(fs::exists(dir.file("prefs.sqlite-wal")));
    } else {
      PreferenceStore store(dir.path());
      store.SetInt("stars", 3);
    }
    const std::string bytes = ReadBytes(dir.file("prefs.sqlite"));
    const std::string wal = ReadBytes(dir.file("prefs.sqlite-wal"));
    // The unprivileged child owns the files, so their modes are what stops it.
    for (const auto& e : fs::directory_iterator(dir.path())) {
      // Only root may give files away. In a run without root the current user already owns them,
      // and the modes bind that user directly.
      if (geteuid() == 0) {
        ASSERT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
      }
      chmod(e.path().c_str(), c.fileMode);
    }
    if (geteuid() == 0) {
      ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
    }
    chmod(dir.path().c_str(), c.folderMode);

    std::string report = RunUnprivileged([&] {
      std::string failures;
      auto expect = [&](bool ok, const std::string& what) {
        if (!ok) failures += what + "; ";
      };
      LogCapture log;
      PreferenceStore store(dir.path());
      expect(!store.persistent(), "it says it can save");
      // persistent() is false in all four cases. readOnly() separates the three whose data could
      // be loaded from the one that can't be read at all.
      expect(store.readOnly() == c.readable, "readOnly() is wrong");
      expect(store.GetInt("stars", -1) == (c.readable ? 3 : -1), "stars read " + std::to_string(store.GetInt("stars", -1)));
      expect(log.Lines().size() == 1 && log.Lines()[0].level == LogLevel::Error &&
                 log.Lines()[0].text.find(dir.file("prefs.sqlite")) != std::string::npos &&
                 log.Lines()[0].text.find("damaged") == std::string::npos,
             "not one error naming the file without calling it damaged");
      // Drops the message from opening, so the count after the flush covers the flush alone.
      log.Clear();
      store.SetInt("stars", 1);
      expect(!store.Flush(), "the flush claims success");
      if (c.readable)
        expect(log.Lines().size() == 1 && log.Lines()[0].text.find("could not save") != std::string::npos,
               "a failed flush says nothing");
      return failures;
    });
    // Full modes come back before the comparisons, since a run without root could not read the
    // 0000 file. TempDir also needs a writable folder to delete its contents.
    chmod(dir.path().c_str(), 0755);
    for (const auto& e : fs::directory_iterator(dir.path())) chmod(e.path().c_str(), 0644);
    EXPECT_EQ(report, "");
    // Compares with == inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(dir.file("prefs.sqlite")) == bytes) << "the file was changed";
    EXPECT_TRUE(ReadBytes(dir.file("prefs.sqlite-wal")) == wal) << "the -wal was changed";
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    PreferenceStore again(dir.path());
    // 3 is the value from before the modes changed; the child's attempt to store 1 must have left
    // no trace.
    EXPECT_EQ(again.GetInt("stars"), 3) << "the file is intact once it may be used again";
  }
}

// File system errors are not thrown at the game: the store logs and runs in memory.
TEST(PreferenceStore, ASymlinkLoopRunsInMemoryAndIsLeftAlone) {
  // Each link names itself, so resolving it never ends and the system gives up with an error. One
  // case puts the loop in place of the database, the other in place of the store's folder.
  struct Case {
    const char* name;
    std::string linkName;  // relative to the temporary folder
    std::string storeFolder;
  } cases[] = {
      {"the file", "prefs.sqlite", ""},
      {"the folder", "data", "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_symlink(c.linkName, dir.file(c.linkName));  // points at itself
    LogCapture log;
    PreferenceStore store(c.storeFolder.empty() ? dir.path() : dir.file(c.storeFolder));
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    store.SetInt("k", 2);
    EXPECT_EQ(store.GetInt("k"), 2);
    EXPECT_FALSE(store.Flush());
    // is_symlink looks at the link without following it, so it works on a loop and shows that the
    // store did not replace it.
    EXPECT_TRUE(fs::is_symlink(dir.file(c.linkName)));
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
  }
}

}  // namespace
}  // namespace engine
