// Settings files in the states that disks and killed saves leave them in, made from real SQLite files
// by changing the bytes SQLite's file format puts at a known place: an index entry, a journal's page.
#pragma once

#include "support/FileBytes.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace settingsfiles {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs statements on a file through a connection of its own; SQLite's message, or "" when they ran.
inline std::string Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = rc == SQLITE_OK ? "" : (error != nullptr ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

// The first column of the first row of a query, as text; "" without a row, "error: ..." on failure.
inline std::string Query(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            result = std::string("error: ") + sqlite3_errmsg(db);
        } else {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr)
                result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                result = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

// Where the key index of prefs keeps the entry of one key. Each entry of the index of
// prefs(key TEXT PRIMARY KEY) is a record: a header of three one-byte varints (the header's length 3,
// the key's serial type 13 + 2 * its length, the rowid's serial type), the key's bytes, then the rowid
// big-endian in as many bytes as its serial type says (1 to 4, 6 or 8). The index's page comes from
// SQLite's dbstat table; the header and the key are looked for inside that page only.
struct IndexEntry {
    size_t keyOffset = 0;    // in the file
    size_t rowidOffset = 0;  // in the file
    int rowidBytes = 0;
};

inline IndexEntry FindIndexEntry(const fs::path& file, const std::string& key) {
    const long page = std::stol(Query(file, "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_prefs_1' "
                                            "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1"));
    const long pageSize = std::stol(Query(file, "PRAGMA page_size"));
    if (key.size() > 57) throw std::invalid_argument("a longer key needs a two-byte serial type");
    const std::string bytes = ReadBytes(file);
    const size_t begin = static_cast<size_t>((page - 1) * pageSize);
    const size_t end = begin + static_cast<size_t>(pageSize);
    const char keyType = static_cast<char>(13 + 2 * key.size());
    size_t at = bytes.find(key, begin);
    while (at != std::string::npos && at < end && !(at >= 3 && bytes[at - 3] == '\x03' && bytes[at - 2] == keyType))
        at = bytes.find(key, at + 1);
    if (at == std::string::npos || at >= end) throw std::runtime_error("no index entry for " + key);
    // Types 8 and 9 are the constants 0 and 1 and take no bytes; the tests need a rowid with bytes.
    const int widths[] = {0, 1, 2, 3, 4, 6, 8};
    const auto type = static_cast<unsigned char>(bytes[at - 1]);
    if (type < 1 || type > 6) throw std::runtime_error("the rowid of " + key + " has no bytes to change");
    IndexEntry e;
    e.keyOffset = at;
    e.rowidOffset = at + key.size();
    e.rowidBytes = widths[type];
    return e;
}

// The damage of an index entry that names a row the table does not have: the file passes
// PRAGMA quick_check, and every save of the key fails with "database disk image is malformed"
// (the upsert finds the key in the index, then no row to update).
inline void PointIndexEntryPastTheTable(const fs::path& file, const std::string& key) {
    const IndexEntry e = FindIndexEntry(file, key);
    const std::int64_t past = std::stoll(Query(file, "SELECT max(rowid) + 1 FROM prefs"));
    if (past >= (std::int64_t{1} << (8 * e.rowidBytes - 1))) throw std::runtime_error("the rowid does not fit");
    std::string bytes = ReadBytes(file);
    for (int i = 0; i < e.rowidBytes; ++i)
        bytes[e.rowidOffset + static_cast<size_t>(i)] = static_cast<char>(past >> (8 * (e.rowidBytes - 1 - i)));
    WriteBytes(file, bytes);
}

// The damage of one byte of an index entry's key: the file passes PRAGMA quick_check, the index no
// longer finds the key, and each save of it adds one more row with that key.
inline void ChangeLastByteOfIndexEntry(const fs::path& file, const std::string& key, char replacement) {
    const IndexEntry e = FindIndexEntry(file, key);
    std::string bytes = ReadBytes(file);
    bytes[e.keyOffset + key.size() - 1] = replacement;
    WriteBytes(file, bytes);
}

// Bytes 24-27 of the header count the file's changes; a connection that finds them changed drops the
// pages it has cached, as it must after another process wrote the file.
inline void CountAChange(const fs::path& file) {
    std::string bytes = ReadBytes(file);
    bytes[27] = static_cast<char>(bytes[27] + 1);
    WriteBytes(file, bytes);
}

// Runs `sql` in a child process that dies before its transaction ends, as a killed save does, with a
// page cache too small for the change, so that changed pages reach the database file before the
// commit. The file is then left with a hot journal holding those pages as they were.
inline void DieInsideATransaction(const fs::path& file, const std::string& sql) {
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        const int rc = sqlite3_exec(db, ("PRAGMA cache_size = 1; BEGIN; " + sql).c_str(), nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the transaction did not run");
}

// Runs `sql` in a child process that dies without closing its connection: a file in WAL mode is left
// with its write-ahead log (holding every commit, none of them copied into the file yet) and its index.
inline void DieWithTheLogOpen(const fs::path& file, const std::string& sql) {
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        _exit(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the statements did not run");
}

// Damages the first page kept in a rollback journal, so that rolling it back writes a damaged page.
// The journal starts with a header of one sector (its size at byte 20, the page size at 24, both
// big-endian); each record after it is the page number (4 bytes), the page, and a checksum of the
// nonce and every 200th byte of the page counted back from its end, which never takes the page's
// first byte: the b-tree page's type. A type of 0 is none, and the rolled-back page is damaged.
inline void DamageFirstJournalPage(const fs::path& journal) {
    std::string bytes = ReadBytes(journal);
    auto u32 = [&](size_t at) {
        return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
               (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
               (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
               std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
    };
    if (bytes.size() < 28 || u32(8) == 0) throw std::runtime_error("the journal holds no page");
    const size_t sector = u32(20);
    bytes[sector + 4] = 0;
    WriteBytes(journal, bytes);
}

// Every file of a folder with its bytes, to compare a folder before and after a start.
inline std::map<std::string, std::string> FolderBytes(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
}

// What differs between two looks at a folder, one name a line ("" when every byte is the same).
inline std::string FolderDifference(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after) {
    std::string lines;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end()) lines += name + ": gone\n";
        else if (it->second != bytes) lines += name + ": changed\n";
    }
    for (const auto& [name, bytes] : after)
        if (!before.contains(name)) lines += name + ": new\n";
    return lines;
}

}  // namespace settingsfiles
