#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace dtk::scanner {

// Lets the user pick one of the sources the manager found (the list may be empty).
class SourceSelectDialog : public QDialog {
    Q_OBJECT
  public:
    SourceSelectDialog(const QStringList& sourceNames, int current, QWidget* parent = nullptr);

    // The chosen source, counted from 0; -1 when none is chosen.
    int selectedIndex() const;

  private:
    QListWidget* list_ = nullptr;
};

} // namespace dtk::scanner
