// The prepared statements of a store opened for writing, finalized with it. Here, apart from the class,
// because the opening and the key-value work both hold them.
#pragma once

#include <sqlite3.h>

#include "platform/desktop/sqlite_prefs.h"

namespace desktop {

struct SqlitePrefs::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* setAside = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    ~Statements() {
        for (sqlite3_stmt* s : {get, set, setAside, remove, removeAll}) sqlite3_finalize(s);
    }
};

}  // namespace desktop
