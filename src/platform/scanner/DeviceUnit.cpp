/*
 * Drives one scan request through a phase machine on the GUI thread, over a Scanner service that
 * does the device work elsewhere and answers with signals. Initialising starts the manager; the
 * source list then arrives through onSourcesFound, and selecting a source asks the service to open
 * it. twainAcquire leaves Idle for either FetchingOptions or Scanning. From FetchingOptions,
 * onOptionsFetched opens a settings dialog (DialogOpen), and accepting it starts the scan. A
 * finished scan, an empty option list or a rejected dialog returns to Idle and emits
 * acquisitionEnded; each step first checks the phase it expects, so late answers are ignored.
 */
#include "platform/scanner/DeviceUnit.h"

#include "platform/scanner/SaneScanner.h"
#include "platform/scanner/ScanOptionsDialog.h"
#include "platform/scanner/ScannerLog.h"
#include "platform/scanner/SourceSelectDialog.h"

#include <QPointer>
#include <QWidget>

namespace dtk::scanner {

namespace {

// The window the unit belongs to, so that its dialogs are modal over it.
QWidget* owningWindow(const QObject* unit) {
    // Walks up the parents to the first widget and returns its top-level window; with no widget
    // ancestor it returns null and the dialogs go unparented.
    for (QObject* p = unit->parent(); p; p = p->parent()) {
        if (auto* w = qobject_cast<QWidget*>(p)) {
            return w->window();
        }
    }
    return nullptr;
}

} // namespace

struct DeviceUnit::State {
    // What one scan request is doing; a new request is refused unless Idle.
    enum class Phase { Idle, FetchingOptions, DialogOpen, Scanning };

    std::unique_ptr<Scanner> scanner;
    bool initialised = false;
    bool managerUp = false;
    QList<SourceInfo> sources;
    int sourceIndex = -1;   // twainSourceIndex: whose name twainSourceName reads
    int selectedIndex = -1; // the source made current by twainSelectSource
    QString errorText;
    Phase phase = Phase::Idle;
    QPointer<ScanOptionsDialog> dialog;
};

// Delegates with a SaneScanner as the service.
DeviceUnit::DeviceUnit(QObject* parent) : DeviceUnit(std::make_unique<SaneScanner>(), parent) {}

DeviceUnit::DeviceUnit(std::unique_ptr<Scanner> scanner, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>()) {
    state_->scanner = std::move(scanner);
    Scanner* s = state_->scanner.get();
    // The scanner emits from its worker thread; these connections queue onto ours.
    connect(s, &Scanner::sourcesFound, this, &DeviceUnit::onSourcesFound);
    connect(s, &Scanner::optionsFetched, this, &DeviceUnit::onOptionsFetched);
    connect(s, &Scanner::pageAcquired, this, &DeviceUnit::imageAcquired);
    connect(s, &Scanner::scanFinished, this, [this](ScanOutcome outcome) {
        qCInfo(scannerLog) << "scan ended, outcome" << static_cast<int>(outcome);
        // Only a scan this unit started ends the request; a finish arriving in any other phase
        // changes nothing.
        if (state_->phase == State::Phase::Scanning) {
            state_->phase = State::Phase::Idle;
            emit acquisitionEnded();
        }
    });
}

DeviceUnit::~DeviceUnit() {
    // The dialog is parented to the window, not to this unit, so it is deleted here; the QPointer
    // is already null if the dialog closed and deleted itself.
    delete state_->dialog.data();
    // Destroying the service stops a scan in progress, closes the device and ends the session.
    state_->scanner.reset();
}

bool DeviceUnit::twainInitialise() {
    if (state_->initialised) {
        state_->errorText = QStringLiteral("您已经初始化过了。");
        return false;
    }
    // Set before the manager starts, so even after a failed start every later call gets the second
    // message.
    state_->initialised = true;
    state_->managerUp = state_->scanner->startManager();
    if (!state_->managerUp) {
        state_->errorText = QStringLiteral("打开数据源管理失败。");
        return false;
    }
    state_->errorText.clear();
    return true;
}

int DeviceUnit::twainSourceCount() const {
    return static_cast<int>(state_->sources.size());
}

void DeviceUnit::setTwainSourceIndex(int index) {
    state_->sourceIndex = index;
}

QString DeviceUnit::twainSourceName() const {
    const int i = state_->sourceIndex;
    return i >= 0 && i < state_->sources.size() ? state_->sources.at(i).productName() : QString();
}

QString DeviceUnit::twainErrorText() const {
    return state_->errorText;
}

int DeviceUnit::twainSelectSource(bool useManagersDefault, int index) {
    if (!state_->managerUp) {
        return -1;
    }
    // The first source stands for the manager's default, and the index argument is then ignored.
    if (useManagersDefault) {
        index = state_->sources.isEmpty() ? -1 : 0;
        if (index < 0) {
            return -1;
        }
    } else if (index == -1) {
        QStringList names;
        for (const SourceInfo& s : state_->sources) {
            names.append(s.productName());
        }
        SourceSelectDialog chooser(names, state_->selectedIndex, owningWindow(this));
        // exec runs a nested event loop in which this unit can be deleted; the guard catches that
        // before state_ is touched.
        const QPointer<DeviceUnit> alive(this);
        const bool chosen = chooser.exec() == QDialog::Accepted;
        if (!alive) {
            return 2; // the window closed while the dialog was up
        }
        if (!chosen || chooser.selectedIndex() < 0) {
            return 2;
        }
        index = chooser.selectedIndex();
    }
    if (index < 0 || index >= state_->sources.size()) {
        return -1;
    }
    state_->selectedIndex = index;
    // Only posts the open, so 1 means the request was sent; a device that fails to open shows up
    // later as an empty option list or a NoDevice scan.
    state_->scanner->openSource(state_->sources.at(index).deviceName);
    return 1;
}

void DeviceUnit::setTwainPixelType(int pixelType) {
    // Only 0 is acted on, and only once a source is selected; the mode change is posted like every
    // other device call.
    if (pixelType != 0) {
        qCInfo(scannerLog) << "pixel type" << pixelType << "not offered; device mode kept";
        return;
    }
    if (state_->managerUp && state_->selectedIndex >= 0) {
        state_->scanner->setBlackAndWhite();
    }
}

bool DeviceUnit::twainAcquire(bool showSourceDialog) {
    if (!state_->managerUp || state_->selectedIndex < 0) {
        qCInfo(scannerLog) << "acquire: no source";
        return false;
    }
    if (state_->phase != State::Phase::Idle) {
        qCInfo(scannerLog) << "acquire: a scan is still under way";
        return false;
    }
    if (showSourceDialog) {
        // The phase is set before posting, so a second call made before any answer arrives is
        // already refused.
        state_->phase = State::Phase::FetchingOptions;
        state_->scanner->fetchOptions();
    } else {
        state_->phase = State::Phase::Scanning;
        state_->scanner->scan({});
    }
    return true;
}

bool DeviceUnit::isAcquiring() const {
    return state_->phase != State::Phase::Idle;
}

void DeviceUnit::onSourcesFound(const QList<SourceInfo>& sources) {
    if (!state_->managerUp) {
        return;
    }
    // Sources are kept only while the manager is up; a list arriving after a failed or timed-out
    // start is dropped.
    state_->sources = sources;
    emit sourcesDiscovered();
}

void DeviceUnit::onOptionsFetched(const QList<OptionDescriptor>& options) {
    if (state_->phase != State::Phase::FetchingOptions) {
        return;
    }
    if (options.isEmpty()) {
        // The source could not be opened: no dialog, no page, nothing reported.
        state_->phase = State::Phase::Idle;
        emit acquisitionEnded();
        return;
    }
    state_->phase = State::Phase::DialogOpen;
    const int i = state_->selectedIndex;
    const QString title =
        i >= 0 && i < state_->sources.size() ? state_->sources.at(i).productName() : QString();
    auto* dialog = new ScanOptionsDialog(title, options, owningWindow(this));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    state_->dialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        // A dialog from a request that has already ended changes nothing.
        if (state_->phase != State::Phase::DialogOpen) {
            return;
        }
        if (result == QDialog::Accepted) {
            state_->phase = State::Phase::Scanning;
            // The dialog's changed settings are applied on the worker before the scan starts.
            state_->scanner->scan(dialog->changedSettings());
        } else {
            state_->phase = State::Phase::Idle;
            emit acquisitionEnded();
        }
    });
    // open() shows the dialog window-modally and returns at once; the result comes through
    // finished.
    dialog->open();
}

} // namespace dtk::scanner
