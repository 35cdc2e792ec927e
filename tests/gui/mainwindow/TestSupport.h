#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/scanner/Scanner.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DialogService.h"
#include "scan/ScanEdition.h"
#include "scan/ScanMainWindow.h"
#include "shared/results/ResultsStore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dtk::testing {

// Answers the window's dialogs the way a test says and remembers what was asked.
class FakeDialogs : public widgets::DialogService {
  public:
    struct Message {
        QString text;
        Icon icon;
    };
    std::vector<Message> messages;
    QStringList prompts;
    std::deque<std::optional<QString>> inputs; // next input box answers; nothing = Cancel
    std::deque<std::optional<QString>> files;  // next file dialog answers; nothing = Cancel
    struct FileRequest {
        widgets::CommonDialog::Kind kind;
        QString proposedName;
        QString filter;
        QString defaultExtension;
    };
    std::vector<FileRequest> fileRequests;
    QStringList questions;
    std::deque<bool> answers;     // next question box answers: true = 是; none left = 否
    bool realQuestionBox = false; // questions go to the program's real question box

    void message(QWidget*, const QString& text, Icon icon) override;
    bool ask(QWidget* parent, const QString& question) override;
    std::optional<QString> inputInteger(QWidget*, const QString& prompt,
                                        const QString& initialText) override;
    bool chooseFile(QWidget*, widgets::CommonDialog& dialog) override;

    QStringList messageTexts() const;
};

// A scanner service whose manager starts or not and which knows a fixed list of sources.
class FakeScanner : public scanner::Scanner {
  public:
    FakeScanner(bool managerStarts, QList<scanner::SourceInfo> sources)
        : managerStarts_(managerStarts), sources_(std::move(sources)) {}
    bool startManager() override;
    void openSource(const QString&) override {}
    void setBlackAndWhite() override {}
    void fetchOptions() override {}
    void scan(const QList<scanner::OptionSetting>&) override {}
    void cancel() override {}

    // A page reaches the window as the scanner delivers it: one queued event.
    void deliverPage(const Bytes& page);

  private:
    bool managerStarts_;
    QList<scanner::SourceInfo> sources_;
};

// A fresh program folder for one test: DTK_PROGRAM_DIR points at it while it lives.
class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    std::string path() const { return dir_.path().toStdString(); }
    std::string iniPath() const { return path() + "/sys.ini"; }
    std::string databasePath() const { return path() + "/dtk.mdb"; }

    // sys.ini values, written before the window starts.
    void writeSetting(const std::string& key, const std::string& value) const;
    // The value stored in sys.ini, or nothing when the key is absent.
    std::optional<std::string> setting(const std::string& key) const;

    // Stores an answer key and results in dtk.mdb (created when missing) before start-up.
    void seedKey(const std::vector<results::AnswerKeyEntry>& key) const;
    int seedResult(const std::string& exam, const std::string& score, const std::string& marking,
                   const Bytes& picture = {}) const;

    // Another program puts a new dtk.mdb in place (as its delete-all or import does): a
    // results database holding `exams` (ids from 1), renamed over the file.
    void replaceDatabase(const std::vector<std::string>& exams) const;

    // What dtk.mdb holds now.
    std::vector<results::ResultRow> storedResults() const;
    std::vector<results::AnswerKeyEntry> storedKey() const;
    Bytes storedPicture(int id) const;

  private:
    QTemporaryDir dir_;
};

// The scanner edition's main window over a program folder, with fake dialogs and scanner;
// shown and active once made, as the user meets it.
struct RunningWindow {
    explicit RunningWindow(bool scannerStarts = true, QList<scanner::SourceInfo> sources = {});

    FakeDialogs dialogs;
    FakeScanner* scanner = nullptr; // owned by the window's scanner unit
    scan::ScanEdition edition;
    std::unique_ptr<ui::Globals> globals;
    std::unique_ptr<scan::ScanMainWindow> window;

    ui::MainWindowContext& ctx() { return window->context(); }
    ui::Globals& g() { return *globals; }
    template <typename T> T* find(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
};

// A 40-question sheet picture (24-bit BMP) with its exam number and answers.
Bytes makeSheet(const std::string& exam, const std::vector<std::string>& answers,
                bool topLine = true, bool leftLine = true);

// A results database holding `exams` (ids from 1), written to `path`.
bool writeResultsDatabase(const std::string& path, const std::vector<std::string>& exams);

// Writes bytes to a file of the program folder and gives its path.
QString writeFileIn(const ProgramFolder& folder, const std::string& name, const Bytes& bytes);

} // namespace dtk::testing
