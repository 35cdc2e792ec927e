/*
 * Builds a device's settings dialog from its option list and later reports which fields the user
 * changed. The constructor walks the options in order, opening a titled group box at each Group
 * entry and adding one editor per offered option, built by makeEditor from its type and
 * constraint. Each editor is stored in fields_ with a copy of its descriptor. changedSettings
 * reads every editor back through currentValue and compares it with that copy through sameValue.
 */
#include "platform/scanner/ScanOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace dtk::scanner {

namespace {

using Type = OptionDescriptor::Type;
using Constraint = OptionDescriptor::Constraint;

// Only active, settable options holding a single valid value get a field, so arrays, inactive
// options, buttons and groups are left out without notice.
bool offered(const OptionDescriptor& o) {
    return o.active && o.settable && o.valueCount == 1 && o.value.isValid() &&
           o.type != Type::Button && o.type != Type::Group;
}

// Int words are printed truncated to a whole number, so 300.0 shows as "300".
QString numberText(double v, Type type) {
    return type == Type::Int ? QString::number(static_cast<long long>(v)) : QString::number(v);
}

// The editor kind is recovered by casting and so must match what makeEditor builds; any other
// widget yields the original value, which then counts as unchanged.
QVariant currentValue(const OptionDescriptor& o, const QWidget* editor) {
    if (auto* box = qobject_cast<const QCheckBox*>(editor)) {
        return box->isChecked();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(editor)) {
        return combo->currentData();
    }
    if (auto* spin = qobject_cast<const QSpinBox*>(editor)) {
        return spin->value();
    }
    if (auto* spin = qobject_cast<const QDoubleSpinBox*>(editor)) {
        return spin->value();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(editor)) {
        return edit->text();
    }
    return o.value;
}

// Fixed values match within 1e-6 rather than exactly; Int values compare after conversion, so an
// int 300 and a double 300.0 are equal. Other types use plain QVariant equality.
bool sameValue(const OptionDescriptor& o, const QVariant& now) {
    if (o.type == Type::Fixed) {
        return std::abs(o.value.toDouble() - now.toDouble()) < 1e-6;
    }
    if (o.type == Type::Int) {
        return o.value.toInt() == now.toInt();
    }
    return o.value == now;
}

} // namespace

ScanOptionsDialog::ScanOptionsDialog(const QString& sourceName,
                                     const QList<OptionDescriptor>& options, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("scanOptionsDialog"));
    setWindowTitle(sourceName);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    // Stays null until the first Group entry or offered option; options that come before any Group
    // land in an untitled group created below.
    QFormLayout* form = nullptr;
    const auto newGroup = [&](const QString& title) {
        auto* group = new QGroupBox(title);
        form = new QFormLayout(group);
        contentLayout->addWidget(group);
    };
    for (const OptionDescriptor& o : options) {
        if (o.type == Type::Group) {
            newGroup(o.title);
            continue;
        }
        if (!offered(o)) {
            continue;
        }
        if (!form) {
            newGroup(QString());
        }
        QWidget* editor = makeEditor(o);
        editor->setObjectName(o.name);
        editor->setToolTip(o.description);
        // For example, title "Resolution" with unit "dpi" gives "Resolution (dpi)".
        const QString label =
            o.unit.isEmpty() ? o.title : o.title + QStringLiteral(" (") + o.unit + u')';
        // A check box already shows the title, so its row has no separate label.
        if (o.type == Type::Bool) {
            form->addRow(editor);
        } else {
            form->addRow(label, editor);
        }
        // fields_ keeps the options' order, which is the order changedSettings reports in.
        fields_.push_back({o, editor});
    }
    // The stretch keeps the groups at the top when they do not fill the scroll area.
    contentLayout->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto* buttons = new QDialogButtonBox;
    QPushButton* scanButton =
        buttons->addButton(QStringLiteral("扫描"), QDialogButtonBox::AcceptRole);
    scanButton->setObjectName(QStringLiteral("scanButton"));
    scanButton->setDefault(true);
    QPushButton* cancelButton =
        buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(460, 560);
}

QWidget* ScanOptionsDialog::makeEditor(const OptionDescriptor& o) {
    if (o.type == Type::Bool) {
        auto* box = new QCheckBox(o.title);
        box->setChecked(o.value.toBool());
        return box;
    }
    if (o.constraint == Constraint::StringList || o.constraint == Constraint::WordList) {
        auto* combo = new QComboBox;
        if (o.constraint == Constraint::StringList) {
            // Shown in the user's language; the item's data is what the device is sent.
            for (qsizetype i = 0; i < o.strings.size(); ++i) {
                combo->addItem(i < o.stringLabels.size() ? o.stringLabels[i] : o.strings[i],
                               o.strings[i]);
            }
        } else {
            for (double w : o.words) {
                combo->addItem(numberText(w, o.type),
                               o.type == Type::Int ? QVariant(static_cast<int>(w)) : QVariant(w));
            }
        }
        // The current entry is found by its data, not by its shown text, so a translated label
        // still selects the device's value.
        int at = combo->findData(o.value);
        if (at < 0) {
            // A current value outside the list is still the device's value: keep it offered.
            combo->addItem(o.value.toString(), o.value);
            at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
        return combo;
    }
    if (o.type == Type::String) {
        auto* edit = new QLineEdit(o.value.toString());
        return edit;
    }
    const bool ranged = o.constraint == Constraint::Range;
    if (o.type == Type::Int) {
        auto* spin = new QSpinBox;
        // Without a Range constraint the box spans the whole int range, and a quantum below 1,
        // such as 0, gives a step of 1.
        spin->setRange(ranged ? static_cast<int>(o.minimum) : std::numeric_limits<int>::min(),
                       ranged ? static_cast<int>(o.maximum) : std::numeric_limits<int>::max());
        spin->setSingleStep(ranged && o.quantum >= 1 ? static_cast<int>(o.quantum) : 1);
        spin->setValue(o.value.toInt());
        return spin;
    }
    auto* spin = new QDoubleSpinBox;
    spin->setDecimals(3);
    // Unranged Fixed values are held to -32768..32767 with a step of 0.1.
    spin->setRange(ranged ? o.minimum : -32768.0, ranged ? o.maximum : 32767.0);
    spin->setSingleStep(ranged && o.quantum > 0 ? o.quantum : 0.1);
    spin->setValue(o.value.toDouble());
    return spin;
}

QList<OptionSetting> ScanOptionsDialog::changedSettings() const {
    QList<OptionSetting> changed;
    // A field left untouched compares equal to its copied value and is skipped, so the list is
    // empty when nothing was edited.
    for (const Field& f : fields_) {
        const QVariant now = currentValue(f.option, f.editor);
        if (!sameValue(f.option, now)) {
            changed.append({f.option.name, now});
        }
    }
    return changed;
}

} // namespace dtk::scanner
