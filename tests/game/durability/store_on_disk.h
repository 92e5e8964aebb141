#pragma once
// What the store's file holds right now, read by a connection of its own (as the next
// start of the game would read it), not through the running game's store.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace durabilitytest {

inline std::map<std::string, std::string> OnDisk(const std::filesystem::path& dataDir) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  const std::string file = (dataDir / "prefs.sqlite").string();
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const char* v = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        out[k ? k : ""] = v ? v : "";
      }
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return out;
}

inline std::string Get(const std::map<std::string, std::string>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? "(absent)" : it->second;
}

}  // namespace durabilitytest
