#pragma once

// The picture edition's main window over a program folder, with its dialogs answered by the
// test.
#include "ActiveWindows.h"
#include "TestSupport.h"
#include "picture/PictureControls.h"
#include "picture/PictureEdition.h"
#include "picture/PictureGlobals.h"
#include "picture/PictureMainWindow.h"
#include "platform/widgets/FileListDialog.h"

#include <QTreeWidget>
#include <deque>

namespace dtk::testing {

// Answers the multi-select dialog: each press takes the next list (an empty one = Cancel).
class FakeFileList : public widgets::FileListDialog {
  public:
    struct Request {
        QString title;
        QString filter;
    };
    std::deque<QStringList> answers;
    std::vector<Request> requests;

    QStringList chooseFiles(QWidget*, const QString& title, const QString& filter) override {
        requests.push_back({title, filter});
        if (answers.empty()) {
            return {};
        }
        QStringList next = answers.front();
        answers.pop_front();
        return next;
    }
};

// The picture edition's main window, shown and active once made.
struct PictureWindow {
    PictureWindow() : globals(edition.initGlobals()) {
        window = std::make_unique<picture::PictureMainWindow>(edition, *globals, dialogs, files);
        pc = picture::findPictureControls(*window);
        test::showActiveInFixture(*window);
    }

    FakeDialogs dialogs;
    FakeFileList files;
    picture::PictureEdition edition;
    std::unique_ptr<ui::Globals> globals;
    std::unique_ptr<picture::PictureMainWindow> window;
    picture::PictureControls pc;

    ui::MainWindowContext& ctx() { return window->context(); }
    const ui::MainWindowControls& c() { return window->context().controls; }
    picture::PictureGlobals& g() { return static_cast<picture::PictureGlobals&>(*globals); }
    template <typename T> T* find(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
};

// The item texts of a list, top to bottom.
inline QStringList itemTexts(const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        texts << list.topLevelItem(i)->text(0);
    }
    return texts;
}

} // namespace dtk::testing
