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

} // namespace dtk::ui
