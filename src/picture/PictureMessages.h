#pragma once

#include <QString>

namespace dtk::picture::messages {

inline const QString kResultsTip = QStringLiteral("双击可手动修改阅题结果！");

// Reports of failures that would otherwise pass unnoticed. %1: a file, %2: why.
inline const QString kDocumentNotExported = QStringLiteral("答题卡文档没有导出到 %1：%2");
inline const QString kDocumentNotImported =
    QStringLiteral("答题卡文档 %1 不能导入：%2\n成绩库中的成绩和答案保持原样。");

} // namespace dtk::picture::messages
