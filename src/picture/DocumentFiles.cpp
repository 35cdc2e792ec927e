#include "picture/DocumentFiles.h"

#include "platform/database/Connection.h"
#include "platform/database/FileExchange.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"

namespace dtk::picture {

DocumentOutcome exportResultsDatabase(db::Connection& connection, db::Recordset& recordset,
                                      const std::string& databasePath,
                                      const std::string& documentPath,
                                      const std::string& password) {
    recordset.close();
    DocumentOutcome outcome;
    // Another program on the same program folder may be writing the file: the read lock
    // makes its commit wait until the bytes are copied, so the copy is never half old, half
    // new.
    const bool locked = connection.beginRead();
    const bool busy = connection.isOpen() && !locked;
    const std::optional<Bytes> bytes = busy ? std::nullopt : files::tryReadFile(databasePath);
    connection.rollback();
    connection.close();
    if (busy) {
        outcome.reason = "成绩库正被另一个程序写入，请稍后再导出";
    } else if (!bytes) {
        outcome.reason = "无法读取成绩库 " + databasePath;
    } else if (!files::replaceFileAtomically(documentPath, *bytes)) {
        outcome.reason = "无法写入文件";
    } else {
        outcome.done = true;
    }
    connection.open(databasePath, password);
    return outcome;
}

std::optional<std::string> stageDocument(const std::string& documentPath,
                                         const std::string& databasePath,
                                         const std::string& password, std::string& reason) {
    const std::optional<Bytes> bytes = files::tryReadFile(documentPath);
    if (!bytes) {
        reason = "文件无法读取";
        return std::nullopt;
    }
    const std::optional<std::string> staged = files::createTempFileBeside(databasePath);
    if (!staged || !files::writeFile(*staged, *bytes)) {
        reason = "程序文件夹无法写入";
        if (staged) {
            files::removeFile(*staged);
        }
        return std::nullopt;
    }
    db::Connection check;
    const bool opened = check.open(*staged, password);
    check.close();
    if (!opened) {
        // The file that failed is the user's document, not the staged copy beside dtk.mdb.
        reason = db::openErrorText(check.lastOpenError());
        files::removeFile(*staged);
        return std::nullopt;
    }
    return staged;
}

DocumentOutcome putStagedDocumentInPlace(db::Connection& connection, db::Recordset& recordset,
                                         const std::string& stagedPath,
                                         const std::string& databasePath,
                                         const std::string& password) {
    recordset.close();
    DocumentOutcome outcome;
    // Under the old file's write lock another program's write is either done or waits to find
    // the document in place.
    if (!db::lockForExchange(connection)) {
        outcome.reason = "成绩库正被另一个程序写入，请稍后再导入";
    } else if (!(outcome.done = db::renameOverDatabase(stagedPath, databasePath))) {
        outcome.reason = "无法替换成绩库 " + databasePath;
    }
    if (!outcome.done) {
        files::removeFile(stagedPath);
    }
    connection.close();
    connection.open(databasePath, password);
    return outcome;
}

} // namespace dtk::picture
