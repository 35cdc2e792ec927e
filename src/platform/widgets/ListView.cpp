/*
 * Helpers that make a QTreeWidget act as a flat report-view list. setUpReportList sets up the
 * columns, the selection and the styling, and stores which columns are centred in a dynamic
 * property that appendListRow reads for each new row. ColumnFitter keeps one column sized to the
 * viewport, refitting on viewport resizes and model changes. onFocusedItemChanged holds back its
 * handler until the selection has caught up with the current item. A row's int data is kept under
 * Qt::UserRole in column 0.
 */
#include "platform/widgets/ListView.h"

#include "platform/widgets/WatchedWidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace dtk::widgets {

namespace {

// Fits the column again whenever the viewport changes size or rows come and go.
class ColumnFitter : public QObject {
  public:
    // The fitter is a child of the list, so it is destroyed with the list and its connections end
    // with it.
    ColumnFitter(QTreeWidget& list, int column, int width)
        : QObject(&list), list_(list), listWatch_(list), column_(column), width_(width) {
        // Watching the viewport, not the list, catches a vertical scroll bar appearing, which
        // narrows the viewport but not the list.
        list.viewport()->installEventFilter(this);
        QAbstractItemModel* model = list.model();
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { fit(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { fit(); });
        // dataChanged is watched too, because an edited text can need more width.
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { fit(); });
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            fit();
        }
        return false;
    }

  private:
    void fit() {
        if (!listWatch_.isWhole()) {
            return; // the list is being destroyed
        }
        // With width 200 and a viewport of 150, texts needing 170 give a column of 170 and a
        // horizontal scroll bar, while texts needing 120 give 150.
        const int room = std::min(width_, list_.viewport()->width());
        // The tree view hides its override; the item view's is public and calls it.
        const int needed = static_cast<const QAbstractItemView&>(list_).sizeHintForColumn(column_);
        list_.setColumnWidth(column_, std::max(room, needed));
    }

    QTreeWidget& list_;
    WatchedWidget listWatch_;
    int column_;
    int width_;
};

} // namespace

void setUpReportList(QTreeWidget& list, const std::vector<ListColumn>& columns) {
    // The column count is set first so that the header labels and widths have sections to go to.
    list.setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const ListColumn& column : columns) {
        titles << column.title;
    }
    list.setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        list.setColumnWidth(i, columns[static_cast<std::size_t>(i)].width);
        list.headerItem()->setTextAlignment(i, columns[static_cast<std::size_t>(i)].centred
                                                   ? Qt::AlignCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Without stretching, the last column keeps its given width instead of filling the rest of the
    // row.
    list.header()->setStretchLastSection(false);
    // Unclickable sections, with sorting off, keep the rows in insertion order.
    list.header()->setSectionsClickable(false);
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setUniformRowHeights(true);
    list.setSortingEnabled(false);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setAllColumnsShowFocus(true);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Grid lines between the cells of every row, as a report view draws them; the selected
    // row is highlighted only while the list has the focus.
    list.setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"
        "QTreeView::item:selected:active { background: palette(highlight);"
        " color: palette(highlighted-text); }"
        "QTreeView::item:selected:!active { background: transparent; color: palette(text); }"));
    // The centred flags are stored on the list itself for appendListRow. On a list not set up here
    // the property is missing, the list it reads is empty and rows stay left-aligned.
    list.setProperty("centredColumns", [&columns] {
        QList<QVariant> centred;
        for (const ListColumn& column : columns) {
            centred << column.centred;
        }
        return centred;
    }());
}

void fitColumnToViewport(QTreeWidget& list, int column, int width) {
    new ColumnFitter(list, column, width);
}

QTreeWidgetItem* appendListRow(QTreeWidget& list, const QStringList& texts, int itemData) {
    auto* item = new QTreeWidgetItem(texts);
    // listItemData reads this value back.
    item->setData(0, Qt::UserRole, itemData);
    const QList<QVariant> centred = list.property("centredColumns").toList();
    for (int i = 0; i < centred.size(); ++i) {
        if (centred[i].toBool()) {
            item->setTextAlignment(i, Qt::AlignCenter);
        }
    }
    list.addTopLevelItem(item);
    return item;
}

int listItemData(const QTreeWidgetItem& item) {
    // A row without data gives 0.
    return item.data(0, Qt::UserRole).toInt();
}

int listSelection(const QTreeWidget& list) {
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    if (selected.isEmpty()) {
        return -1;
    }
    // Single selection means at most one item is selected, and its top-level index is the row
    // number.
    return list.indexOfTopLevelItem(selected.front());
}

void onFocusedItemChanged(QTreeWidget& list, QObject* context, std::function<void()> handler) {
    // The flag is shared, so both connections see the same state, and it lives as long as either
    // lambda does.
    auto waitingForSelection = std::make_shared<bool>(false);
    QObject::connect(&list, &QTreeWidget::currentItemChanged, context,
                     [waitingForSelection, handler](QTreeWidgetItem* current) {
                         // On a mouse press the current item moves before its row is selected, so
                         // the handler waits for itemSelectionChanged. A change that has already
                         // selected the row, or a null current item, calls the handler at once.
                         if (current != nullptr && !current->isSelected()) {
                             *waitingForSelection = true;
                             return;
                         }
                         *waitingForSelection = false;
                         handler();
                     });
    QObject::connect(&list, &QTreeWidget::itemSelectionChanged, context,
                     [waitingForSelection, handler] {
                         // Selection changes without a pending focus move are not reported.
                         if (*waitingForSelection) {
                             *waitingForSelection = false;
                             handler();
                         }
                     });
}

} // namespace dtk::widgets
