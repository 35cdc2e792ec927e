/*
 * Rewrites a Jet CREATE TABLE statement for SQLite. A regex takes the table name and the column
 * list; splitColumns cuts the list at top-level commas; translateColumn maps the type word of each
 * definition to a SQLite type, drops a parenthesized size or seed, and keeps whatever follows. A
 * statement that does not match the regex, and a column whose type is not mapped, pass through
 * unchanged.
 */
#include "platform/database/JetSql.h"

#include <cctype>
#include <regex>
#include <vector>

namespace dtk::db {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits at commas outside parentheses and quotes: "a varchar(10), b decimal(5,2)".
std::vector<std::string_view> splitColumns(std::string_view list) {
    std::vector<std::string_view> parts;
    // depth counts open parentheses. quote holds the closing character awaited inside a quoted or
    // bracketed name; for '[' that is ']'. While quote is set, commas and parentheses are ignored.
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'' || c == '`') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // The piece after the last comma is always added, so an empty list yields one empty piece.
    // Example: "a varchar(10), b decimal(5,2)" becomes "a varchar(10)" and " b decimal(5,2)".
    parts.push_back(list.substr(start));
    return parts;
}

// Length of the column name at the start of a definition (bracketed, quoted or plain).
std::size_t nameLength(std::string_view def) {
    if (def.empty()) {
        return 0;
    }
    const char open = def.front();
    const char close = open == '[' ? ']' : open;
    if (open == '[' || open == '"' || open == '`') {
        const auto end = def.find(close, 1);
        // An unterminated quote or bracket makes the whole definition the name.
        return end == std::string_view::npos ? def.size() : end + 1;
    }
    std::size_t i = 0;
    // A plain name ends at whitespace or '('. So in "id(5)" the name is "id".
    while (i < def.size() && !std::isspace(static_cast<unsigned char>(def[i])) && def[i] != '(') {
        ++i;
    }
    return i;
}

std::string translateColumn(std::string_view def) {
    def = trim(def);
    const std::size_t n = nameLength(def);
    const std::string_view name = def.substr(0, n);
    std::string_view rest = trim(def.substr(n));
    std::size_t typeEnd = 0;
    // The type word is made of letters and underscores only. In "varchar(50) NOT NULL" it stops at
    // '(', giving VARCHAR.
    while (typeEnd < rest.size() &&
           (std::isalpha(static_cast<unsigned char>(rest[typeEnd])) || rest[typeEnd] == '_')) {
        ++typeEnd;
    }
    const std::string type = asciiUpper(rest.substr(0, typeEnd));
    std::string_view after = rest.substr(typeEnd);
    // Drop a size or seed argument: varchar(50), AUTOINCREMENT(1,1).
    if (!trim(after).empty() && trim(after).front() == '(') {
        after = trim(after);
        // Everything up to the first ')' is dropped. Example: "AUTOINCREMENT(1,1) NOT NULL" leaves
        // " NOT NULL". With no ')' the rest of the definition is dropped.
        const auto close = after.find(')');
        after = close == std::string_view::npos ? std::string_view{} : after.substr(close + 1);
    }
    std::string mapped;
    if (type == "AUTOINCREMENT" || type == "COUNTER" || type == "IDENTITY") {
        // Example: "id AUTOINCREMENT" becomes "id INTEGER PRIMARY KEY AUTOINCREMENT".
        mapped = "INTEGER PRIMARY KEY AUTOINCREMENT";
    } else if (type == "VARCHAR" || type == "CHAR" || type == "TEXT" || type == "NVARCHAR" ||
               type == "NCHAR" || type == "STRING" || type == "MEMO" || type == "LONGTEXT" ||
               type == "NTEXT" || type == "LONGCHAR") {
        mapped = "TEXT";
    } else if (type == "LONGBINARY" || type == "OLEOBJECT" || type == "IMAGE" || type == "BINARY" ||
               type == "VARBINARY" || type == "GENERAL") {
        mapped = "BLOB";
    } else if (type == "LONG" || type == "INTEGER" || type == "INT" || type == "SHORT" ||
               type == "SMALLINT" || type == "BYTE" || type == "TINYINT" || type == "BIT" ||
               type == "YESNO") {
        mapped = "INTEGER";
    } else if (type == "DOUBLE" || type == "SINGLE" || type == "FLOAT" || type == "REAL" ||
               type == "CURRENCY" || type == "MONEY") {
        mapped = "REAL";
    } else {
        // An unmapped type keeps the trimmed definition as written, size argument included. For
        // example, "b decimal(5,2)" stays as it is.
        return std::string(def);
    }
    std::string out(name);
    out += ' ';
    out += mapped;
    // Constraints after the type, such as NOT NULL or DEFAULT, are added back after one space.
    if (!trim(after).empty()) {
        out += ' ';
        out += trim(after);
    }
    return out;
}

} // namespace

std::string translateJetSql(std::string_view sql) {
    // Group 1 is the table name, running to the first space or '('. Group 2 is greedy, so it
    // reaches the last ')' and holds all the column definitions. A trailing ';' is allowed.
    // Matching ignores case.
    static const std::regex createTable(
        R"(^\s*CREATE\s+TABLE\s+([^\s(]+)\s*\(([\s\S]*)\)\s*;?\s*$)", std::regex::icase);
    const std::string text(sql);
    std::smatch m;
    if (!std::regex_match(text, m, createTable)) {
        return text;
    }
    // Whitespace between the name and the list is rebuilt and the ';' is dropped. Example: "CREATE
    // TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)" becomes "CREATE TABLE DaAn(id INTEGER
    // PRIMARY KEY AUTOINCREMENT,答案 TEXT,分值 TEXT)".
    std::string out = "CREATE TABLE " + m[1].str() + "(";
    bool first = true;
    // The pieces are views into text, which lives until the function returns.
    for (std::string_view def : splitColumns(std::string_view(text).substr(
             static_cast<std::size_t>(m.position(2)), static_cast<std::size_t>(m.length(2))))) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += translateColumn(def);
    }
    out += ')';
    return out;
}

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only a to z change. Every other byte stays as it is, including each byte of a multi-byte
        // UTF-8 character, so non-ASCII names keep their bytes.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

} // namespace dtk::db
