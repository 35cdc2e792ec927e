#pragma once

#include <QString>

namespace dtk::ui::messages {

// The texts the main window shows to the user.
inline const QString kPlaceSheetStraight = QStringLiteral("请放正答题卡!");
inline const QString kSaved = QStringLiteral("保存成功！");
inline const QString kGradingState = QStringLiteral("批阅结果");
inline const QString kGradingSucceeded = QStringLiteral("批阅成功");
inline const QString kGradingFailed = QStringLiteral("批阅失败");
inline const QString kKeepSheetFlat = QStringLiteral("阅卷时答题卡要放平整！");
inline const QString kContactLine = QStringLiteral("Qelvo答题卡阅卷系统 V3.0");
inline const QString kResultsDatabaseReplaced =
    QStringLiteral("成绩库已被另一个程序替换，列表已重新载入，请重新选择。");
inline const QString kConfirmDeleteAll = QStringLiteral("确定要删除全部阅卷结果吗？（答案会保留）");

// Reports of failures that would otherwise pass unnoticed.
inline const QString kResultNotStored =
    QStringLiteral("这张答题卡的批阅结果没有保存到成绩库中，请检查 dtk.mdb 后重新阅卷。");
inline const QString kKeyNotSaved = QStringLiteral("答案没有保存成功，成绩库中仍是原来的答案。");
inline const QString kResultNotDeleted =
    QStringLiteral("这条成绩没有从成绩库中删除，仍保留在列表中。");
inline const QString kResultsNotDeleted =
    QStringLiteral("成绩没有删除，成绩库中的成绩和答案都保持原样。");
// %1: the picture file.
inline const QString kPictureUnreadable =
    QStringLiteral("图片文件 %1 无法读取或不是图片，这张答题卡不能批阅。");
inline const QString kScannedPageUnreadable =
    QStringLiteral("扫描的图片无法读取，这张答题卡不能批阅。");
// %1: the database file, %2: why it did not open.
inline const QString kDatabaseNotOpened =
    QStringLiteral("成绩库 %1 无法打开：%2\n成绩和答案将不能保存。");

} // namespace dtk::ui::messages
