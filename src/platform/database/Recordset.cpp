/*
 * Gives field-by-field access to the result of one query on a Connection. open() turns "select *
 * from <table> …" into an updatable snapshot query that starts with rowid and leaves blob columns
 * out; any other statement is run read-only. ensureLoaded() reads every row at the first look.
 * Fields are found by name, ignoring ASCII case. setText, setBytes and addNew() collect one
 * pending change; update(), moveNext() or the next addNew() writes it through Connection::write
 * and reads the row back. The recordset counts as closed once the connection's generation has
 * moved past the one it opened under.
 */
#include "platform/database/Recordset.h"

#include "platform/database/Connection.h"
#include "platform/database/JetSql.h"

#include <cstdio>
#include <limits>
#include <regex>
#include <sqlite3.h>

namespace dtk::db {

namespace {

// Finalizes on every path out of a scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // sqlite3_finalize accepts a null statement and does nothing with it, so a failed prepare
    // still cleans up.
    ~Statement() { sqlite3_finalize(stmt); }
};

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Field names match without regard to ASCII case; called for every field read, so no copies.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        // Embedded double quotes are doubled. Example: a"b becomes "a""b".
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// The table name of "select * from <table> ..." without brackets or quotes.
std::string unquote(std::string_view name) {
    // Only a matching pair around the name is stripped. "[x" is returned as given.
    if (name.size() >= 2 && ((name.front() == '[' && name.back() == ']') ||
                             (name.front() == '"' && name.back() == '"') ||
                             (name.front() == '`' && name.back() == '`'))) {
        return std::string(name.substr(1, name.size() - 2));
    }
    return std::string(name);
}

} // namespace

void Recordset::attach(Connection& connection) {
    // Any open result and any pending change are dropped before the recordset moves to another
    // connection.
    close();
    connection_ = &connection;
}

bool Recordset::usable() const {
    // The generation check makes a recordset opened before a reopen of the connection count as
    // closed, although the connection itself is open again.
    return open_ && connection_ != nullptr && connection_->isOpen() &&
           connection_->generation() == generation_;
}

bool Recordset::isOpen() const {
    return usable();
}

void Recordset::close() {
    open_ = false;
    updatable_ = false;
    table_.clear();
    selectSql_.clear();
    columns_.clear();
    loaded_ = false;
    rows_.clear();
    position_ = 0;
    pending_ = Pending::None;
    pendingValues_.clear();
}

bool Recordset::openSorted(std::string_view table, std::string_view order) {
    // The statement the results list is loaded with: "select * from %s order by %s".
    return open("select * from " + std::string(table) + " order by " + std::string(order));
}

bool Recordset::open(std::string_view sql) {
    close();
    if (connection_ == nullptr || !connection_->isOpen()) {
        return false;
    }
    sqlite3* db = connection_->handle();
    // Group 1 is the table token, running to whitespace or ';'. Group 2 is the rest, such as a
    // WHERE or ORDER BY clause, and is copied after the rebuilt select list.
    static const std::regex simple(R"(^\s*select\s+\*\s+from\s+([^\s;]+)([\s\S]*)$)",
                                   std::regex::icase);
    const std::string text(sql);
    std::smatch m;
    if (std::regex_match(text, m, simple)) {
        // Updatable form: learn the table's columns so pictures can be left out of the
        // snapshot and saves can name the table.
        const std::string table = unquote(m[1].str());
        Statement info;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?)", -1, &info.stmt,
                               nullptr) != SQLITE_OK) {
            connection_->setLastError(sqlite3_errmsg(db));
            return false;
        }
        sqlite3_bind_text(info.stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        // rowid comes first, so each snapshot row carries its record number and the fields start
        // at result column 1.
        std::string selectList = "rowid";
        int fetched = 0;
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            Column column;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
            column.name = name != nullptr ? name : "";
            const std::string t = asciiUpper(type != nullptr ? type : "");
            // These are substring tests on the declared type. "BLOB" marks a picture column, and
            // "INT" also matches INTEGER or BIGINT. Example: for columns id INTEGER, pic BLOB,
            // name TEXT, id gets fetchIndex 0, pic stays out of the select list, and name gets 1.
            column.isBlob = t.find("BLOB") != std::string::npos;
            column.isInteger = t.find("INT") != std::string::npos;
            if (!column.isBlob) {
                column.fetchIndex = fetched++;
                selectList += ", " + quoteIdentifier(column.name);
            }
            columns_.push_back(std::move(column));
        }
        if (columns_.empty()) {
            connection_->setLastError("no such table: " + table);
            return false;
        }
        table_ = table;
        // Example: "select * from [DaAn] order by id" becomes SELECT rowid, "id", "答案", "分值" FROM
        // "DaAn" order by id.
        selectSql_ = "SELECT " + selectList + " FROM " + quoteIdentifier(table) + m[2].str();
        updatable_ = true;
    } else {
        selectSql_ = text;
        updatable_ = false;
    }
    // Prepared once here so a bad statement or a missing table fails the open; the rows
    // themselves are read at the first look at them.
    Statement check;
    // The statement must prepare, be read-only and return columns. A statement that writes, or
    // that returns nothing, fails the open, and close() clears whatever was learned.
    if (sqlite3_prepare_v2(db, selectSql_.c_str(), -1, &check.stmt, nullptr) != SQLITE_OK ||
        check.stmt == nullptr || sqlite3_stmt_readonly(check.stmt) == 0 ||
        sqlite3_column_count(check.stmt) == 0) {
        connection_->setLastError(sqlite3_errmsg(db));
        close();
        return false;
    }
    if (!updatable_) {
        // For a read-only query the columns come from the result itself. An expression column has
        // no declared type, so it is not marked integer.
        for (int i = 0; i < sqlite3_column_count(check.stmt); ++i) {
            Column column;
            const char* name = sqlite3_column_name(check.stmt, i);
            const char* type = sqlite3_column_decltype(check.stmt, i);
            column.name = name != nullptr ? name : "";
            column.isInteger =
                asciiUpper(type != nullptr ? type : "").find("INT") != std::string::npos;
            column.fetchIndex = i;
            columns_.push_back(std::move(column));
        }
    }
    generation_ = connection_->generation();
    open_ = true;
    return true;
}

bool Recordset::ensureLoaded() {
    if (loaded_) {
        return true;
    }
    if (!usable()) {
        return false;
    }
    sqlite3* db = connection_->handle();
    Statement query;
    if (sqlite3_prepare_v2(db, selectSql_.c_str(), -1, &query.stmt, nullptr) != SQLITE_OK) {
        connection_->setLastError(sqlite3_errmsg(db));
        return false;
    }
    // Without rowid, result column i holds field value i. With rowid, it holds value i-1, matching
    // each column's fetchIndex.
    const int first = updatable_ ? 1 : 0; // updatable queries start with the rowid
    std::vector<Row> base;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(query.stmt)) == SQLITE_ROW) {
        Row row;
        row.rowid = updatable_ ? sqlite3_column_int64(query.stmt, 0) : 0;
        const int count = sqlite3_column_count(query.stmt);
        row.values.resize(static_cast<std::size_t>(count - first));
        for (int i = first; i < count; ++i) {
            Value& v = row.values[static_cast<std::size_t>(i - first)];
            switch (sqlite3_column_type(query.stmt, i)) {
            case SQLITE_INTEGER:
                v.kind = Value::Kind::Integer;
                v.integer = sqlite3_column_int64(query.stmt, i);
                break;
            case SQLITE_FLOAT:
                v.kind = Value::Kind::Real;
                v.real = sqlite3_column_double(query.stmt, i);
                break;
            case SQLITE_TEXT:
                v.kind = Value::Kind::Text;
                v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(query.stmt, i)),
                              static_cast<std::size_t>(sqlite3_column_bytes(query.stmt, i)));
                break;
            case SQLITE_BLOB: {
                v.kind = Value::Kind::Blob;
                const auto* p = static_cast<const char*>(sqlite3_column_blob(query.stmt, i));
                v.text.assign(p != nullptr ? p : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(query.stmt, i)));
                break;
            }
            default:
                break;
            }
        }
        // Records added through this recordset before the first look are already in rows_.
        bool added = false;
        for (const Row& r : rows_) {
            // A record added and saved before the first look is already in rows_. The query
            // returns it again under the same rowid, so that copy is skipped. Unsaved additions
            // have no rowid to match.
            added = added || (updatable_ && !r.unsaved && r.rowid == row.rowid);
        }
        if (!added) {
            base.push_back(std::move(row));
        }
    }
    // A step error still keeps the rows read so far and marks the snapshot loaded; only the return
    // value reports the failure.
    if (rc != SQLITE_DONE) {
        connection_->setLastError(sqlite3_errmsg(db));
    }
    // Records added earlier go after the query's rows, so the position moves by base.size().
    // Example: position 0 on the only added row with 5 rows loaded becomes 5, still the added row.
    position_ = rows_.empty() ? 0 : position_ + base.size();
    base.insert(base.end(), std::make_move_iterator(rows_.begin()),
                std::make_move_iterator(rows_.end()));
    rows_ = std::move(base);
    loaded_ = true;
    return rc == SQLITE_DONE;
}

Recordset::Row* Recordset::currentRow() {
    if (!usable()) {
        return nullptr;
    }
    // Before the first look, rows_ holds only records added through this recordset, and
    // the current one is among them; otherwise the query's rows are needed.
    if (!loaded_ && rows_.empty()) {
        ensureLoaded();
    }
    return position_ < rows_.size() ? &rows_[position_] : nullptr;
}

int Recordset::findColumn(std::string_view field) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (equalsIgnoringAsciiCase(columns_[i].name, field)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<Recordset::Value> Recordset::currentValue(int column) {
    Row* row = currentRow();
    if (row == nullptr || column < 0) {
        return std::nullopt;
    }
    // A pending value wins over the snapshot, so a field set before update() reads back its new
    // value.
    if (const auto it = pendingValues_.find(column); it != pendingValues_.end()) {
        return it->second;
    }
    const Column& c = columns_[static_cast<std::size_t>(column)];
    if (c.fetchIndex >= 0 && static_cast<std::size_t>(c.fetchIndex) < row->values.size()) {
        return row->values[static_cast<std::size_t>(c.fetchIndex)];
    }
    // A picture column that is not pending has no snapshot value and reads as Value{}. getBytes
    // reads those from the file instead.
    return Value{};
}

int Recordset::recordCount() {
    if (!usable()) {
        return 0;
    }
    ensureLoaded();
    return static_cast<int>(rows_.size());
}

bool Recordset::moveNext() {
    if (!usable()) {
        return false;
    }
    ensureLoaded();
    // At the end nothing moves, and a pending change is not saved.
    if (position_ >= rows_.size()) {
        return false;
    }
    if (pending_ != Pending::None) {
        // If the save fails, update() drops the pending change and the move still happens.
        update(); // moving away saves the pending change, as the engine's cursor does
    }
    position_ = std::min(position_ + 1, rows_.size());
    return position_ < rows_.size();
}

bool Recordset::atEnd() {
    return currentRow() == nullptr;
}

std::string Recordset::getText(std::string_view field) {
    const auto value = currentValue(findColumn(field));
    if (!value) {
        return {};
    }
    switch (value->kind) {
    case Value::Kind::Integer:
        return std::to_string(value->integer);
    case Value::Kind::Real: {
        char buffer[32];
        // Uses up to 15 significant digits. 0.1 prints as "0.1" and 1e20 as "1e+20".
        std::snprintf(buffer, sizeof buffer, "%.15g", value->real);
        return buffer;
    }
    case Value::Kind::Text:
        return value->text;
    case Value::Kind::Null:
    case Value::Kind::Blob:
        break;
    }
    return {};
}

bool Recordset::getInt(std::string_view field, int& value) {
    const auto v = currentValue(findColumn(field));
    // Only a value stored as an integer in the int range succeeds. Text such as "12", a real, or a
    // null returns false, and value is left as it was.
    if (!v || v->kind != Value::Kind::Integer || v->integer < std::numeric_limits<int>::min() ||
        v->integer > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(v->integer);
    return true;
}

Bytes Recordset::getBytes(std::string_view field) {
    const int column = findColumn(field);
    Row* row = currentRow();
    if (row == nullptr || column < 0) {
        return {};
    }
    const Column& c = columns_[static_cast<std::size_t>(column)];
    // A pending picture, or any column in the snapshot, is served from memory. Only a saved
    // picture column falls through to a read from the file.
    if (pendingValues_.count(column) != 0 || c.fetchIndex >= 0) {
        const auto v = currentValue(column);
        if (!v || v->kind != Value::Kind::Blob) {
            return {};
        }
        return Bytes(v->text.begin(), v->text.end());
    }
    // A record not yet saved has no rowid in the file to read from.
    if (row->unsaved) {
        return {};
    }
    // Pictures are read only here, from the one record asked for.
    sqlite3* db = connection_->handle();
    Statement read;
    const std::string sql =
        "SELECT " + quoteIdentifier(c.name) + " FROM " + quoteIdentifier(table_) + " WHERE rowid=?";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &read.stmt, nullptr) != SQLITE_OK) {
        connection_->setLastError(sqlite3_errmsg(db));
        return {};
    }
    sqlite3_bind_int64(read.stmt, 1, row->rowid);
    // A missing row, or a NULL in the picture column, gives empty bytes.
    if (sqlite3_step(read.stmt) != SQLITE_ROW || sqlite3_column_type(read.stmt, 0) != SQLITE_BLOB) {
        return {};
    }
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(read.stmt, 0));
    const int n = sqlite3_column_bytes(read.stmt, 0);
    // SQLite returns a null pointer for a zero-length blob.
    return p != nullptr ? Bytes(p, p + n) : Bytes{};
}

bool Recordset::addNew() {
    if (!usable() || !updatable_) {
        return false;
    }
    if (pending_ != Pending::None) {
        update(); // a pending record is saved first; a failed save drops it
    }
    Row row;
    row.unsaved = true;
    // The values are sized to the snapshot columns, so each fetchIndex points at a slot in the new
    // row too.
    std::size_t fetched = 0;
    for (const Column& c : columns_) {
        fetched += c.fetchIndex >= 0 ? 1 : 0;
    }
    row.values.resize(fetched);
    rows_.push_back(std::move(row));
    position_ = rows_.size() - 1;
    pending_ = Pending::New;
    pendingValues_.clear();
    return true;
}

bool Recordset::setText(std::string_view field, std::string_view text) {
    const int column = findColumn(field);
    if (!updatable_ || column < 0 || currentRow() == nullptr ||
        columns_[static_cast<std::size_t>(column)].isBlob) {
        return false;
    }
    Value v;
    // Empty text leaves v as Value{} constructs it, and that is the value that gets written.
    if (!text.empty()) {
        v.kind = Value::Kind::Text;
        v.text = std::string(text);
    }
    if (pending_ == Pending::None) {
        pending_ = Pending::Edit;
    }
    // The key is the column index, so setting a field again replaces its earlier pending value.
    pendingValues_[column] = std::move(v);
    return true;
}

bool Recordset::setBytes(std::string_view field, ByteView bytes) {
    const int column = findColumn(field);
    if (!updatable_ || column < 0 || currentRow() == nullptr ||
        !columns_[static_cast<std::size_t>(column)].isBlob) {
        return false;
    }
    Value v;
    if (!bytes.empty()) {
        v.kind = Value::Kind::Blob;
        v.text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    if (pending_ == Pending::None) {
        pending_ = Pending::Edit;
    }
    pendingValues_[column] = std::move(v);
    return true;
}

namespace {

int bindValue(sqlite3_stmt* stmt, int index, const std::string& text, bool isNull, bool isBlob) {
    if (isNull) {
        return sqlite3_bind_null(stmt, index);
    }
    if (isBlob) {
        // SQLITE_STATIC requires the bytes to outlive the step. They belong to pendingValues_,
        // which update() clears only after writeOneRecord returns.
        return sqlite3_bind_blob64(stmt, index, text.data(), text.size(), SQLITE_STATIC);
    }
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

bool Recordset::readRow(std::int64_t rowid, Row& row) {
    sqlite3* db = connection_->handle();
    // Reuses the select list that open() built, with rowid first and no pictures, up to the " FROM
    // " it inserted. So the read-back row has the same layout as the snapshot rows.
    const auto from = selectSql_.find(" FROM ");
    const std::string sql =
        selectSql_.substr(0, from) + " FROM " + quoteIdentifier(table_) + " WHERE rowid=?";
    Statement read;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &read.stmt, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_int64(read.stmt, 1, rowid);
    if (sqlite3_step(read.stmt) != SQLITE_ROW) {
        return false;
    }
    row.rowid = rowid;
    row.unsaved = false;
    const int count = sqlite3_column_count(read.stmt);
    row.values.assign(static_cast<std::size_t>(count - 1), Value{});
    for (int i = 1; i < count; ++i) {
        Value& v = row.values[static_cast<std::size_t>(i - 1)];
        switch (sqlite3_column_type(read.stmt, i)) {
        case SQLITE_INTEGER:
            v.kind = Value::Kind::Integer;
            v.integer = sqlite3_column_int64(read.stmt, i);
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Kind::Real;
            v.real = sqlite3_column_double(read.stmt, i);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // Text and blob bytes are both copied with their length, so embedded zero bytes are
            // kept.
            v.kind = sqlite3_column_type(read.stmt, i) == SQLITE_TEXT ? Value::Kind::Text
                                                                      : Value::Kind::Blob;
            v.text.assign(static_cast<const char*>(sqlite3_column_blob(read.stmt, i)) != nullptr
                              ? static_cast<const char*>(sqlite3_column_blob(read.stmt, i))
                              : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(read.stmt, i)));
            break;
        default:
            break;
        }
    }
    return true;
}

bool Recordset::writeOneRecord(const std::string& sql, std::optional<std::int64_t> rowid) {
    // Through Connection::write the statement takes the write lock, or joins the open transaction.
    // It also fetches the handle inside the callback, because write() may have reopened the
    // connection by then.
    return connection_->write([&] {
        // Only a change to an existing rowid is refused after a reopen. An insert (no rowid) fits
        // the new file.
        if (rowid && connection_->generation() != generation_) {
            // The connection has just moved to a file that took the place of the one this
            // recordset read: the record is not in it, whatever bears its number there.
            connection_->setLastError("数据库文件已被替换，记录不在其中");
            return false;
        }
        sqlite3* db = connection_->handle();
        Statement statement;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement.stmt, nullptr) != SQLITE_OK) {
            connection_->setLastError(sqlite3_errmsg(db));
            return false;
        }
        int index = 1;
        // SET and VALUES lists are built by iterating the same unchanged pendingValues_, so each ?
        // lines up with its column. The rowid, when given, is bound last.
        for (const auto& [column, value] : pendingValues_) {
            bindValue(statement.stmt, index++, value.text, value.kind == Value::Kind::Null,
                      value.kind == Value::Kind::Blob);
        }
        if (rowid) {
            sqlite3_bind_int64(statement.stmt, index, *rowid);
        }
        // Exactly one row must change. An UPDATE or DELETE whose rowid no longer exists changes
        // none and fails.
        if (sqlite3_step(statement.stmt) != SQLITE_DONE || sqlite3_changes(db) != 1) {
            connection_->setLastError(sqlite3_errmsg(db));
            return false;
        }
        return true;
    });
}

bool Recordset::saveNew() {
    std::string names;
    std::string marks;
    for (const auto& [column, value] : pendingValues_) {
        names += (names.empty() ? "" : ",") +
                 quoteIdentifier(columns_[static_cast<std::size_t>(column)].name);
        marks += marks.empty() ? "?" : ",?";
    }
    // With no pending values the record is inserted with the table's defaults.
    const std::string sql = "INSERT INTO " + quoteIdentifier(table_) +
                            (names.empty() ? std::string(" DEFAULT VALUES")
                                           : " (" + names + ") VALUES (" + marks + ")");
    if (!writeOneRecord(sql, std::nullopt)) {
        return false;
    }
    // The rowid is read from the handle the insert ran on, after write() has committed.
    const std::int64_t rowid = sqlite3_last_insert_rowid(connection_->handle());
    // The insert landed in a file that replaced the one the snapshot came from.
    if (connection_->generation() != generation_) {
        followNewFile();
    }
    Row& row = rows_[position_];
    // Reading the row back replaces the unsaved row with the stored values, including defaults and
    // the assigned AUTOINCREMENT number.
    if (!readRow(rowid, row)) {
        row.rowid = rowid; // saved; only the read-back failed
        row.unsaved = false;
    }
    return true;
}

bool Recordset::saveEdit() {
    const Row& row = rows_[position_];
    std::string sets;
    for (const auto& [column, value] : pendingValues_) {
        sets += (sets.empty() ? "" : ",") +
                quoteIdentifier(columns_[static_cast<std::size_t>(column)].name) + "=?";
    }
    // An edit that set nothing counts as saved without touching the file.
    if (sets.empty()) {
        return true;
    }
    const std::string sql = "UPDATE " + quoteIdentifier(table_) + " SET " + sets + " WHERE rowid=?";
    if (!writeOneRecord(sql, row.rowid)) {
        return false;
    }
    readRow(row.rowid, rows_[position_]);
    return true;
}

void Recordset::followNewFile() {
    // A new record fits any file with the table, so it went into the file now in place; the
    // records read from the old one do not, and are read afresh at the next look.
    Row added = std::move(rows_[position_]);
    rows_.clear();
    rows_.push_back(std::move(added));
    position_ = 0;
    loaded_ = false;
    generation_ = connection_->generation();
}

void Recordset::dropPending() {
    // Only an unsaved new record is removed. A pending edit just loses its values.
    if (pending_ == Pending::New && position_ < rows_.size() && rows_[position_].unsaved) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position_));
        // The table is loaded first so that position_ ends past every record, not only past the
        // added ones.
        if (!loaded_) {
            ensureLoaded();
        }
        position_ = rows_.size(); // no current record after a dropped new one
    }
    pending_ = Pending::None;
    pendingValues_.clear();
}

bool Recordset::update() {
    if (!usable() || !updatable_) {
        return false;
    }
    if (pending_ == Pending::None) {
        return true;
    }
    // A pending change with no current record has nothing to save and is dropped.
    if (position_ >= rows_.size()) {
        dropPending();
        return false;
    }
    // A failed save drops the pending change, including an unsaved new record, and update()
    // returns false.
    const bool saved = pending_ == Pending::New ? saveNew() : saveEdit();
    if (!saved) {
        dropPending();
        return false;
    }
    pending_ = Pending::None;
    pendingValues_.clear();
    return true;
}

bool Recordset::deleteCurrent() {
    if (!usable() || !updatable_) {
        return false;
    }
    ensureLoaded();
    if (position_ >= rows_.size()) {
        return false;
    }
    if (rows_[position_].unsaved) {
        dropPending(); // deleting a record never saved just drops it
        return true;
    }
    // A pending edit of the record being deleted is discarded, not saved.
    pending_ = Pending::None;
    pendingValues_.clear();
    const std::string sql = "DELETE FROM " + quoteIdentifier(table_) + " WHERE rowid=?";
    if (!writeOneRecord(sql, rows_[position_].rowid)) {
        return false;
    }
    // The position now points at the following record, or past the end when the last one was
    // deleted.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position_));
    return true;
}

} // namespace dtk::db
