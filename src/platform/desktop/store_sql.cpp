// Stored rows read back as values.
#include "platform/desktop/store_sql.h"

#include <cfloat>
#include <climits>
#include <limits>
#include <utility>
#include <vector>

#include "platform/desktop/row_check.h"

namespace desktop::store_sql {

namespace {
// These words are fitted into the end of the mismatch message in Decode; the default case covers
// NULL.
const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "a whole number";
        case SQLITE_FLOAT: return "a decimal number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "binary data";
        default: return "no value";
    }
}
}  // namespace

// The value column is declared without a type, so SQLite does not convert what is stored there.
// Decode therefore compares the storage class it finds with the one the kind calls for. A mismatch
// breaks out of the switch to the shared message at the end, while other refusals set why and
// return at once.
std::optional<engine::PrefValue> Decode(sqlite3_stmt* s, int kindColumn, std::string& why) {
    const int valueColumn = kindColumn + 1;
    // Read before any text is fetched, because SQLite leaves a column's type undefined once a
    // fetch has converted it.
    const int stored = sqlite3_column_type(s, valueColumn);
    if (sqlite3_column_type(s, kindColumn) != SQLITE_INTEGER) {
        why = "a value of an unknown kind";
        return std::nullopt;
    }
    const sqlite3_int64 kind = sqlite3_column_int64(s, kindColumn);
    switch (kind) {
        case kInt: {
            if (stored != SQLITE_INTEGER) break;
            sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
            // Checked while still 64 bits wide: 2147483647 passes, 2147483648 is refused rather
            // than wrapped to a negative number.
            if (v >= INT_MIN && v <= INT_MAX) return engine::PrefValue(static_cast<int>(v));
            why = "the whole number " + std::to_string(v) + ", too large for a 32-bit value";
            return std::nullopt;
        }
        case kFloat: {
            if (stored == SQLITE_NULL)  // SQLite keeps a NaN as NULL
                return engine::PrefValue(std::numeric_limits<float>::quiet_NaN());
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) break;
            const double d = sqlite3_column_double(s, valueColumn);
            // Beyond a float's range the nearest float is an infinity; the cast alone would be undefined.
            if (d > FLT_MAX) return engine::PrefValue(std::numeric_limits<float>::infinity());
            // A stored infinity also takes one of these two branches and so comes back as itself.
            if (d < -FLT_MAX) return engine::PrefValue(-std::numeric_limits<float>::infinity());
            return engine::PrefValue(static_cast<float>(d));
        }
        case kString:
            if (stored != SQLITE_TEXT) break;
            return engine::PrefValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, valueColumn)),
                                                 static_cast<size_t>(sqlite3_column_bytes(s, valueColumn))));
        default: why = "a value of an unknown kind (" + std::to_string(kind) + ")"; return std::nullopt;
    }
    static const char* const kindNames[] = {"a whole number", "a decimal number", "text"};
    // Only kinds 0 to 2 get this far, so the index stays within the array. Kind 0 over stored text
    // gives "text where a whole number belongs".
    why = std::string(TypeName(stored)) + " where " + kindNames[kind] + " belongs";
    return std::nullopt;
}

// A statement that yields no row counts as success with an empty out, so a caller that must tell
// the two apart has to look at out. On failure out keeps its old content and code holds SQLite's
// error.
bool QueryOne(sqlite3* db, const char* sql, std::string& out, int& code) {
    sqlite3_stmt* s = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
        out.clear();
        code = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return code == SQLITE_OK;
}

// The kind numbers written here are the ones Decode switches on, so the two must change together.
void BindRow(sqlite3_stmt* s, const std::string& key, const engine::PrefValue& value) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kFloat);
        // Every finite float fits a double exactly, so Decode's cast back gives the same number
        // the check value was made from.
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(s, 4, RowCheck(key, value));
}

// Works in two passes: the rows are gathered first and updated after the scan is finalized, so the
// scan never walks a table that is being changed.
int StampUncheckedRows(sqlite3* db) {
    std::vector<std::pair<std::string, engine::PrefValue>> rows;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs WHERE crc IS NULL", -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        // Set back so that the loop condition lets the next step run; the loop ends with
        // SQLITE_DONE or an error in rc.
        rc = SQLITE_OK;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string why;
        auto value = Decode(s, 1, why);
        if (key && value)
            rows.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(s, 0))), std::move(*value));
    }
    sqlite3_finalize(s);
    // A scan that stopped early returns its error before anything is written.
    if (rc != SQLITE_DONE) return rc;
    s = nullptr;
    rc = sqlite3_prepare_v2(db, "UPDATE prefs SET crc = ?2 WHERE key = ?1", -1, &s, nullptr);
    for (const auto& [key, value] : rows) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, RowCheck(key, value));
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return rc;
}

// Needs a connection with no transaction open, since BEGIN fails inside one. The first failure
// ends the loop and rolls back every row; a key given twice keeps its later value.
int CarryInto(sqlite3* db, const std::vector<std::pair<std::string, engine::PrefValue>>& rows) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kSetSql, -1, &s, nullptr);
    for (const auto& [key, value] : rows) {
        if (rc != SQLITE_OK) break;
        // Resets the statement at the end of each pass, after rc is taken; SQLite refuses new
        // bindings on a statement that has not been reset.
        StatementUse use(s);
        BindRow(s, key, value);
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_OK) return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// QueryOne returns the id as decimal text, so the constant is compared in that form. A failed
// query reads as not marked.
bool EveryRowChecked(sqlite3* db) {
    std::string id;
    int code = SQLITE_OK;
    return QueryOne(db, "PRAGMA application_id", id, code) && id == std::to_string(kEveryRowCheckedId);
}

}  // namespace desktop::store_sql
