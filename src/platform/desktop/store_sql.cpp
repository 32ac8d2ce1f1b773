// Stored rows read back as values.
#include "platform/desktop/store_sql.h"

#include <cfloat>
#include <climits>
#include <limits>

namespace desktop::store_sql {

namespace {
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

std::optional<engine::PrefValue> Decode(sqlite3_stmt* s, int kindColumn, std::string& why) {
    const int valueColumn = kindColumn + 1;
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
    why = std::string(TypeName(stored)) + " where " + kindNames[kind] + " belongs";
    return std::nullopt;
}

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

}  // namespace desktop::store_sql
