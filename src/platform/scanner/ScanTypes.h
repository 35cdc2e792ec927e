#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dtk::scanner {

// One scanner the source manager found.
struct SourceInfo {
    QString deviceName; // what the device is opened by, e.g. "pnm:0"
    QString vendor;
    QString model;
    QString type;

    // The name shown in the source list; the device name keeps equal models apart.
    QString productName() const {
        const QString product = QStringList{vendor, model}.join(u' ').trimmed();
        return product.isEmpty() ? deviceName : product + QStringLiteral(" (") + deviceName + u')';
    }
};

// A device option as the settings dialog needs it, copied out of the device's descriptor.
// Title, description and string labels are in the language the dialog shows; `strings` and
// `value` stay exactly as the device names them, since that is what it accepts.
struct OptionDescriptor {
    enum class Type { Bool, Int, Fixed, String, Button, Group };
    enum class Constraint { None, Range, WordList, StringList };

    QString name;
    QString title;
    QString description;
    QString unit; // shown after the value: "dpi", "mm", "%"...
    Type type = Type::Int;
    Constraint constraint = Constraint::None;
    double minimum = 0;
    double maximum = 0;
    double quantum = 0;
    QList<double> words;
    QStringList strings;
    // Shown for each of `strings`, in the same order.
    QStringList stringLabels;
    int valueCount = 1; // words in the value; arrays are not offered in the dialog
    bool active = true;
    bool settable = true;
    bool advanced = false;
    QVariant value; // bool, int, double or QString; invalid for buttons and groups
};

// A value the user chose for a device option; applied by name, so it survives reopening.
struct OptionSetting {
    QString name;
    QVariant value;
};

// How a scan request ended. Every outcome but Done means: no (further) page.
enum class ScanOutcome {
    Done,
    NoDevice,
    Refused,
    Jammed,
    NoDocuments,
    CoverOpen,
    Cancelled,
    Failed
};

} // namespace dtk::scanner
