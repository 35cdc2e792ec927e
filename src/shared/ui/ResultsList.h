#pragma once

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace dtk::ui {

struct MainWindowContext;

// The results list 超级列表框1: columns "考号" (40), "分数" (40, centred) and "    批阅情况"
// (4000); each row's item data is the id of its result.
void setUpResultsList(QTreeWidget& list);

// Appends one result at the end of the list (the list is never re-sorted).
QTreeWidgetItem* appendResultRow(QTreeWidget& list, const std::string& examNumber,
                                 const std::string& score, const std::string& marking, int id);

// loadResultsAndAnswerKey: lists the stored results in exam-number order and fills the key
// grid from table DaAn (one question column per key entry); writes the grid's titles,
// centring and question numbers whether or not the key could be read.
void loadResultsAndAnswerKey(MainWindowContext& ctx);

// Empties the list and the key grid's cells and loads both again from the database now open.
void reloadResultsAndAnswerKey(MainWindowContext& ctx);

// Notes that the list shows the database the connection is on now (after this program put a
// new file in place itself).
void rememberResultsDatabase(MainWindowContext& ctx);

// Whether the list still shows the database the connection is on. When another program has
// put a new dtk.mdb in place, the connection follows it first, so this is known before any
// write.
bool resultsListIsCurrent(MainWindowContext& ctx);

// Before acting on a listed row by its id: when the list is no longer current, reloads the
// list and the key from the database now in place and tells the user, and gives true; the
// row chosen in the old list must then not be acted on (its id may name another result now).
bool reloadWhenDatabaseReplaced(MainWindowContext& ctx);

} // namespace dtk::ui
