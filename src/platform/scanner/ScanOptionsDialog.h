#pragma once

#include "platform/scanner/ScanTypes.h"

#include <QDialog>
#include <vector>

class QWidget;

namespace dtk::scanner {

// The source's own settings dialog: one field per settable option of the device (mode,
// resolution, source, scan area, file name, ...), grouped as the device groups them, with
// "扫描" and "取消". Each field's object name is the option's name.
class ScanOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    ScanOptionsDialog(const QString& sourceName, const QList<OptionDescriptor>& options,
                      QWidget* parent = nullptr);

    // The options whose fields the user changed, in the device's order, with their new values.
    QList<OptionSetting> changedSettings() const;

  private:
    struct Field {
        OptionDescriptor option;
        QWidget* editor = nullptr;
    };
    QWidget* makeEditor(const OptionDescriptor& option);
    std::vector<Field> fields_;
};

} // namespace dtk::scanner
