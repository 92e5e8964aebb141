#pragma once
// The preference store: small int, float and string values under string keys, kept in one
// SQLite file in the user's data directory.
//
// The in-memory map is the truth for the running process: a Set is visible to every Get at
// once. Changed and deleted keys are remembered and written in one transaction by Flush(),
// which is a durable commit (WAL, synchronous=FULL): once Flush() has returned true, the
// values survive the process being killed. Unflushed changes are written when the store is
// closed (destructor, CloseInstance() at quit); a process that is killed loses them, and
// only them. A Batch holds every Flush() back until it ends and then commits once, so
// writes that belong together (one level's result) reach the file whole or not at all.
//
// A damaged file (not a database, failing its quick check, or holding something other than
// our table) is renamed to "prefs.sqlite.corrupt-<UTC time>" together with its -wal and
// -shm files, an error is logged, and the store starts empty. The damaged bytes are never
// written to. A file that can be read but not written (its mode, a read-only folder) is
// loaded and left as it is: values read normally, every Flush() fails and logs why. A file
// that cannot be read at all (permissions, a symlink loop, any other file system error)
// is left alone too, and the store, like one whose folder cannot be created, keeps working
// in memory only. Each of these is logged once at start.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { Int, Float, String };

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  // Opens (or creates) <directory>/prefs.sqlite; creates the directory if needed.
  explicit PreferenceStore(const std::string& directory);
  ~PreferenceStore();  // flushes, then closes
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The process-wide store. Instance() opens the default directory on first use unless
  // Open() chose another one first. Open() flushes and closes the current store and opens
  // the one in `directory`. CloseInstance() flushes and closes it (the main loop calls it at
  // quit; it also runs at normal process exit).
  static PreferenceStore& Instance();
  static PreferenceStore& Open(const std::string& directory);
  static void CloseInstance();
  // Whether the process-wide store is open (Instance() would not have to open one).
  static bool IsOpen();
  // $XDG_DATA_HOME/scrivlet, else $HOME/.local/share/scrivlet, else ./scrivlet-data.
  static std::string DefaultDirectory();

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // A key holding a value of another type reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Writes every change since the last flush in one durable transaction. Returns false if
  // the changes could not be written (they stay pending and are retried next time) or the
  // store runs in memory only or read-only. Inside a batch it writes nothing yet and
  // returns whether the store has a file to write to.
  bool Flush();

  // While a Batch lives, Flush() is deferred; when the outermost one ends, everything
  // pending is flushed in one commit (also when nobody asked for a flush inside it).
  class Batch {
   public:
    explicit Batch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& store_;
  };
  void BeginBatch() { ++batchDepth_; }
  // Ends one level of batching; the outermost end flushes and returns Flush()'s answer.
  // Without an open batch it does nothing (the store may have been reopened meanwhile).
  bool EndBatch();

  // Every key and value, sorted by key (for dumping and debugging).
  std::vector<Entry> Entries() const;
  // Number of changes not yet flushed.
  size_t PendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
  // Full path of the file, and whether the store is backed by it (false: memory only).
  const std::string& path() const { return path_; }
  bool persistent() const { return db_ != nullptr; }
  // The file could be read but not written: its values are loaded, nothing is saved.
  bool readOnly() const { return readOnly_; }
  // Transactions Flush() has committed since the store was opened.
  size_t commits() const { return commits_; }

 private:
  enum class OpenResult { Ok, Damaged, ReadOnly, Unavailable };
  void OpenOrFallBack();
  OpenResult OpenFile(std::string& problem);
  OpenResult OpenReadOnly(std::string& problem);
  OpenResult Classify(int code, std::string& problem);
  OpenResult CheckContents(std::string& problem, bool& ourTable, int& version);
  bool MoveAside(const std::string& problem);
  void SetKeepWalOnClose(bool keep);
  void Load();
  void CloseFile();
  bool Exec(const char* sql);
  void Set(const std::string& key, Value value);

  std::string directory_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;
  bool clearAll_ = false;
  bool readOnly_ = false;
  int batchDepth_ = 0;
  size_t commits_ = 0;
};

}  // namespace engine
