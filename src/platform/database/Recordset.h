#pragma once

#include "platform/bytes/Bytes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dtk::db {

class Connection;

// The recordset unit (记录集1): a static, client-side snapshot of one SELECT.
//
// - open() closes first; the records are the query's records; recordCount() is exact; the
//   first record is current (none when the query found nothing).
// - "select * from <table> [where ...] [order by ...]" gives an updatable recordset. Its text
//   and number columns are read once, at the first look at the records (so an open followed
//   by addNew() reads no rows at all); picture (BLOB) columns are read only by getBytes(),
//   from the one record asked for. Other SELECTs are read whole and are read-only.
// - addNew() saves a pending new record first, then appends a new current record;
//   update() saves the pending change of the current record; a saved new record stays
//   current and its id column holds the number the engine assigned. A failed save drops
//   the pending change and writes nothing. Every save and deletion is one change made through
//   Connection::write, so it waits for another program's write instead of being refused.
// - When another program has put a new file in the place of the one read (Connection::begin
//   moves the connection to it), a new record is saved into the new file and the recordset
//   goes on there: the saved record stays current, the other records are read from the new
//   file at the next look. A change or deletion of a record read from the old file is
//   refused, since that record is not in the new one.
// - An empty text is stored as null and a null reads back as the empty text; an empty byte
//   array leaves the field without a picture and such a field reads back empty.
// - Everything is refused (false, empty text, empty bytes, variable unchanged) while the
//   recordset or its connection is closed, or after the connection was reopened.
class Recordset {
  public:
    Recordset() = default;
    ~Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // recordsetAttach: binds to the connection unit; survives the connection's close and a
    // new open. The connection must outlive the recordset.
    void attach(Connection& connection);

    // recordsetOpen (kind 1, an SQL SELECT).
    bool open(std::string_view sql);
    // recordsetOpenSorted: opens "select * from %s order by %s" with table and order text.
    bool openSorted(std::string_view table, std::string_view order);
    // recordsetClose: drops a pending unsaved change.
    void close();
    bool isOpen() const;

    // recordCount: number of records of the open recordset (0 while closed).
    int recordCount();
    // recordsetMoveNext: makes the next record current; false past the end or when closed.
    bool moveNext();
    // True when no record is current (empty result, or moved past the last).
    bool atEnd();

    // recordsetGetText: the field of the current record as text; null, an unknown field or
    // no current record give the empty text.
    std::string getText(std::string_view field);
    // recordsetGetInt: an integer field into `value`; for a null, a field of another type or
    // no current record `value` is left unchanged and the result is false.
    bool getInt(std::string_view field, int& value);
    // recordsetGetBytes: the whole value of a long raw-byte field; empty when it has none.
    Bytes getBytes(std::string_view field);

    // recordsetAddNew.
    bool addNew();
    // recordsetSetText: empty text stores null. Pending until saved.
    bool setText(std::string_view field, std::string_view text);
    // recordsetSetBytes: an empty array leaves the field without a picture. Pending until saved.
    bool setBytes(std::string_view field, ByteView bytes);
    // recordsetUpdate: saves the pending change; true when there is nothing to save.
    bool update();
    // recordsetDelete (mode 1): deletes the current record and saves the deletion at once.
    bool deleteCurrent();

  private:
    struct Column {
        std::string name;
        bool isBlob = false;    // read lazily, by rowid
        bool isInteger = false; // declared with an integer type
        int fetchIndex = -1;    // index in Row::values, -1 for lazily read columns
    };
    struct Value {
        enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
        std::int64_t integer = 0;
        double real = 0;
        std::string text; // also holds blob bytes in read-only recordsets
    };
    struct Row {
        std::int64_t rowid = 0;
        bool unsaved = false; // a new record not saved yet
        std::vector<Value> values;
    };
    enum class Pending { None, New, Edit };

    bool usable() const;
    bool ensureLoaded();
    Row* currentRow();
    int findColumn(std::string_view field) const;
    std::optional<Value> currentValue(int column);
    bool readRow(std::int64_t rowid, Row& row);
    // Runs one INSERT, UPDATE or DELETE that changes exactly one record as a change of its
    // own (Connection::write): the pending values bound in column order, then `rowid`.
    bool writeOneRecord(const std::string& sql, std::optional<std::int64_t> rowid);
    bool saveNew();
    bool saveEdit();
    // After a new record was saved into a file that replaced the one this recordset read.
    void followNewFile();
    void dropPending();

    Connection* connection_ = nullptr;
    bool open_ = false;
    std::uint64_t generation_ = 0;
    bool updatable_ = false;
    std::string table_;     // updatable recordsets: the table
    std::string selectSql_; // the query as run: rowid and non-BLOB columns
    std::vector<Column> columns_;
    bool loaded_ = false; // the query's rows are in rows_ (before any added rows)
    std::vector<Row> rows_;
    std::size_t position_ = 0; // rows_.size() means no current record
    Pending pending_ = Pending::None;
    std::map<int, Value> pendingValues_; // column index -> new value
};

} // namespace dtk::db
