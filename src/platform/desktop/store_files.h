// The files of the preference store as the file system sees them, before and beside SQLite: what stands
// at a name, the names a damaged copy is moved to, SQLite's file URIs, and syncing a file to the disk.
#pragma once

#include <string>

namespace desktop::store_files {

// The files SQLite may keep beside a store: its write-ahead journal, the journal's index, a rollback journal.
inline constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Whether anything stands at the path (a dangling link too).
bool Exists(const std::string& path);
bool IsRegular(const std::string& path);
// The file's length, or -1 when it cannot be looked at.
long long SizeOf(const std::string& path);
// The first free name for the damaged copy (and its journal files): never overwrite an earlier one.
std::string AsideName(const std::string& path);
// A file URI for SQLite: everything but plain characters percent-encoded.
std::string FileUri(const std::string& path);
// Opens the path with the flags and syncs it to the disk; false when either fails.
bool SyncPath(const std::string& path, int flags);

}  // namespace desktop::store_files
