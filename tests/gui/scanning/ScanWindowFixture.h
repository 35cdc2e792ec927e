#pragma once

// The whole dtkscan window over a private SANE configuration, with a results database in a
// private program folder and message boxes recorded instead of shown.
#include "ActiveWindows.h"
#include "SaneTestEnvironment.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/DatabasePassword.h"
#include "platform/scanner/DeviceUnit.h"
#include "platform/scanner/ScanOptionsDialog.h"
#include "platform/scanner/SourceSelectDialog.h"
#include "platform/widgets/DialogService.h"
#include "scan/ScanControls.h"
#include "scan/ScanEdition.h"
#include "scan/ScanMainWindow.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace dtk::testing {

class RecordingDialogs : public widgets::DialogService {
  public:
    void message(QWidget*, const QString& text, Icon) override { messages.append(text); }
    bool ask(QWidget*, const QString&) override { return false; }
    std::optional<QString> inputInteger(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool chooseFile(QWidget*, widgets::CommonDialog&) override { return false; }
    QStringList messages;
};

using test::visibleTopLevel;

// One started window, shown and active, in a fresh program folder holding an empty results
// database.
struct ScanWindow {
    explicit ScanWindow(std::unique_ptr<scanner::DeviceUnit> device = nullptr) {
        QFile db(folder.filePath(QStringLiteral("dtk.mdb")));
        const Bytes blank = db::makeBlankResultsDatabase(db::databasePassword());
        ready = !blank.empty() && db.open(QIODevice::WriteOnly) &&
                db.write(reinterpret_cast<const char*>(blank.data()),
                         static_cast<qint64>(blank.size())) == static_cast<qint64>(blank.size());
        db.close();
        qputenv("DTK_PROGRAM_DIR", QFile::encodeName(folder.path()));
        globals = edition.initGlobals();
        window =
            std::make_unique<scan::ScanMainWindow>(edition, *globals, dialogs, std::move(device));
        test::showActiveInFixture(*window);
        controls = scan::findScanControls(*window);
    }

    const ui::MainWindowControls& c() { return window->context().controls; }

    // Picks the source whose list entry names this device; false when it is not listed.
    bool chooseSource(const QString& device) {
        const int i =
            controls.sources->findText(QStringLiteral("(") + device + u')', Qt::MatchEndsWith);
        controls.sources->setCurrentIndex(i);
        return i >= 0;
    }

    QTemporaryDir folder;
    bool ready = false;
    RecordingDialogs dialogs;
    scan::ScanEdition edition;
    std::unique_ptr<ui::Globals> globals;
    std::unique_ptr<scan::ScanMainWindow> window;
    scan::ScanControls controls;
};

} // namespace dtk::testing
