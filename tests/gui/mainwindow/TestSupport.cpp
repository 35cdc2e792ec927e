/*
 * Test fixtures for driving the scanner edition's main window without real dialogs, scanner
 * hardware or a shared program folder. FakeDialogs takes its answers from deques the test fills
 * and logs each request before answering it. FakeScanner emits its signals through zero-delay
 * timers, so they reach the window only as later events. ProgramFolder keeps a temporary folder
 * that DTK_PROGRAM_DIR names while the object lives; it reads and writes the "sys" section of its
 * sys.ini and opens a fresh connection to dtk.mdb on each call. RunningWindow puts the fake
 * scanner inside a DeviceUnit, hands that unit to the window and shows the window.
 */
#include "TestSupport.h"

#include "ActiveWindows.h"
#include "SheetEncoders.h"
#include "SheetGenerator.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/DatabasePassword.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"
#include "platform/profile/Profile.h"
#include "platform/widgets/CommonDialog.h"

#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace dtk::testing {

void FakeDialogs::message(QWidget*, const QString& text, Icon icon) {
    messages.push_back({text, icon});
}

// The question is logged even when realQuestionBox sends it on to the real box. With an empty
// queue the answer is false, the same as 否.
bool FakeDialogs::ask(QWidget* parent, const QString& question) {
    questions << question;
    if (realQuestionBox) {
        return widgets::QtDialogService().ask(parent, question);
    }
    if (answers.empty()) {
        return false;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

// An empty queue gives Cancel. A queued entry that holds nothing is still consumed and also gives
// Cancel.
std::optional<QString> FakeDialogs::inputInteger(QWidget*, const QString& prompt, const QString&) {
    prompts << prompt;
    if (inputs.empty()) {
        return std::nullopt;
    }
    // Taken apart by hand: GCC's -O2 flow analysis misreads a copied optional<QString>.
    const bool answered = inputs.front().has_value();
    const QString text = answered ? *inputs.front() : QString();
    inputs.pop_front();
    if (!answered) {
        return std::nullopt;
    }
    return text;
}

// The request is recorded before the queue is checked, so a cancelled dialog still shows up in
// fileRequests. For example, with files {nothing, "a.dtk"} the first call returns false and the
// second sets fileName to a.dtk and returns true.
bool FakeDialogs::chooseFile(QWidget*, widgets::CommonDialog& dialog) {
    fileRequests.push_back({dialog.kind, dialog.fileName, dialog.filter, dialog.defaultExtension});
    if (files.empty() || !files.front()) {
        if (!files.empty()) {
            files.pop_front();
        }
        return false;
    }
    dialog.fileName = *files.front();
    files.pop_front();
    return true;
}

QStringList FakeDialogs::messageTexts() const {
    QStringList texts;
    for (const Message& m : messages) {
        texts << m.text;
    }
    return texts;
}

// When the manager does not start, nothing is emitted. Otherwise sourcesFound arrives on a later
// event-loop pass, after startManager has returned.
bool FakeScanner::startManager() {
    if (!managerStarts_) {
        return false;
    }
    QTimer::singleShot(0, this, [this] { emit sourcesFound(sources_); });
    return true;
}

void FakeScanner::deliverPage(const Bytes& page) {
    // The page is captured by value, so the caller's buffer may go away before the queued emission
    // runs.
    QTimer::singleShot(0, this, [this, page] { emit pageAcquired(page, 0, 0); });
}

ProgramFolder::ProgramFolder() {
    qputenv("DTK_PROGRAM_DIR", dir_.path().toUtf8());
}

ProgramFolder::~ProgramFolder() {
    qunsetenv("DTK_PROGRAM_DIR");
}

void ProgramFolder::writeSetting(const std::string& key, const std::string& value) const {
    if (!profile::iniWrite(iniPath(), "sys", key, value)) {
        throw std::runtime_error("cannot write sys.ini");
    }
}

// A stored value that is literally "<absent>" reads as a missing key.
std::optional<std::string> ProgramFolder::setting(const std::string& key) const {
    const std::string absent = "<absent>";
    std::string value = profile::iniRead(iniPath(), "sys", key, absent);
    if (value == absent) {
        return std::nullopt;
    }
    return value;
}

namespace {

// Each ProgramFolder call opens the database through this helper and closes it at the end of its
// scope. The constructor throws when the open fails, before the recordset is attached.
struct Database {
    db::Connection connection;
    db::Recordset recordset;
    explicit Database(const std::string& path) {
        if (!results::openResultsDatabase(connection, path, db::databasePassword()).opened) {
            throw std::runtime_error("cannot open the test database");
        }
        recordset.attach(connection);
    }
};

} // namespace

void ProgramFolder::seedKey(const std::vector<results::AnswerKeyEntry>& key) const {
    Database d(databasePath());
    if (!results::saveAnswerKey(d.connection, d.recordset, key)) {
        throw std::runtime_error("cannot seed the key");
    }
}

int ProgramFolder::seedResult(const std::string& exam, const std::string& score,
                              const std::string& marking, const Bytes& picture) const {
    Database d(databasePath());
    const auto id = results::storeResult(d.recordset, exam, score, marking, picture);
    if (!id) {
        throw std::runtime_error("cannot seed a result");
    }
    return *id;
}

// The new database is built beside dtk.mdb and then put in place by a single rename. A failure in
// either step throws.
void ProgramFolder::replaceDatabase(const std::vector<std::string>& exams) const {
    const std::string next = path() + "/next.mdb";
    if (!writeResultsDatabase(next, exams) ||
        std::rename(next.c_str(), databasePath().c_str()) != 0) {
        throw std::runtime_error("cannot replace the database");
    }
}

// Once any step fails, `written` stays false and the && skips the remaining stores. Each exam is
// stored with score "1", marking "m" and no picture.
bool writeResultsDatabase(const std::string& path, const std::vector<std::string>& exams) {
    if (!files::writeFile(path, db::makeBlankResultsDatabase(db::databasePassword()))) {
        return false;
    }
    db::Connection connection;
    db::Recordset recordset;
    recordset.attach(connection);
    bool written = connection.open(path, db::databasePassword());
    for (const std::string& exam : exams) {
        written = written && results::storeResult(recordset, exam, "1", "m", {}).has_value();
    }
    return written;
}

// A failed load returns an empty list, so a test cannot tell a failed read from a database with no
// rows.
std::vector<results::ResultRow> ProgramFolder::storedResults() const {
    Database d(databasePath());
    return results::loadResults(d.recordset).value_or(std::vector<results::ResultRow>{});
}

std::vector<results::AnswerKeyEntry> ProgramFolder::storedKey() const {
    Database d(databasePath());
    return results::loadAnswerKey(d.recordset).value_or(std::vector<results::AnswerKeyEntry>{});
}

Bytes ProgramFolder::storedPicture(int id) const {
    Database d(databasePath());
    return results::loadResultPicture(d.recordset, id);
}

// globals comes from edition, which is declared before it and so is already constructed. The raw
// scanner pointer is taken before ownership moves into the DeviceUnit.
RunningWindow::RunningWindow(bool scannerStarts, QList<scanner::SourceInfo> sources)
    : globals(edition.initGlobals()) {
    auto fake = std::make_unique<FakeScanner>(scannerStarts, std::move(sources));
    scanner = fake.get();
    auto device = std::make_unique<scanner::DeviceUnit>(std::move(fake));
    window = std::make_unique<scan::ScanMainWindow>(edition, *globals, dialogs, std::move(device));
    test::showActiveInFixture(*window);
}

Bytes makeSheet(const std::string& exam, const std::vector<std::string>& answers, bool topLine,
                bool leftLine) {
    SheetSpec spec;
    spec.layout = recognition::LayoutMode::Forty;
    spec.width = 1084;
    spec.height = 1250;
    spec.exam = marksFromExam(exam);
    spec.answers = marksFromAnswers(answers);
    spec.topLine = topLine;
    spec.leftLine = leftLine;
    return encodeSheet(drawSheet(spec), SheetFormat::Bmp24);
}

// On failure this throws with the full path in the message; on success it returns that same path.
QString writeFileIn(const ProgramFolder& folder, const std::string& name, const Bytes& bytes) {
    const std::string path = folder.path() + "/" + name;
    if (!files::writeFile(path, bytes)) {
        throw std::runtime_error("cannot write " + path);
    }
    return QString::fromStdString(path);
}

} // namespace dtk::testing
