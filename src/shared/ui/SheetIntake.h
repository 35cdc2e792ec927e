#pragma once

#include "platform/bytes/Bytes.h"

#include <QString>
#include <string>

namespace dtk::ui {

struct MainWindowContext;

// Takes in a sheet picture, from a file or a scanner: it becomes gSourceImage, is binarised
// with gThreshold into gCurrentSheetImage and shown as the sheet to grade. Bytes that are no
// picture (also the empty bytes of a file that could not be read) would draw nothing and leave
// the previous sheet on the canvas, where grading would store it again under this picture.
// Instead `unreadableMessage` is shown, nothing is gradable until another sheet is shown (a
// grading already armed does not tick), and 标签2 shows "批阅结果" in black, since no outcome
// belongs to what is on view. True when the picture was shown.
bool takeInSheetPicture(MainWindowContext& ctx, Bytes picture, const QString& unreadableMessage);

// The same for a picture file; the message names the file.
bool takeInSheetFile(MainWindowContext& ctx, const std::string& path);

} // namespace dtk::ui
