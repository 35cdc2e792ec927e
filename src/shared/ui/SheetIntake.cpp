#include "shared/ui/SheetIntake.h"

#include "platform/files/Files.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/image/Binarise.h"
#include "shared/ui/Globals.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"
#include "shared/ui/SheetDisplay.h"

namespace dtk::ui {

bool takeInSheetPicture(MainWindowContext& ctx, Bytes picture, const QString& unreadableMessage) {
    Globals& g = ctx.g();
    g.sourceImage = std::move(picture);
    // The buffer keeps its memory from sheet to sheet of a batch.
    image::binariseSheetImageInto(g.sourceImage, g.threshold, g.currentSheetImage);
    // Undecodable input binarises to the header alone: an image without pixels.
    if (g.currentSheetImage.size() <= static_cast<std::size_t>(image::kBinarisedHeaderSize)) {
        g.currentSheetImage.clear();
        // A grading already armed would grade the previous sheet, which is still on view.
        ctx.controls.gradingTimer->setPeriod(0);
        showGradingState(ctx, messages::kGradingState, kBlack);
        ctx.dialogs->message(ctx.window, unreadableMessage, widgets::DialogService::Icon::Error);
        return false;
    }
    showSheetOnCanvas(ctx, g.currentSheetImage);
    return true;
}

bool takeInSheetFile(MainWindowContext& ctx, const std::string& path) {
    return takeInSheetPicture(ctx, files::readFile(path),
                              messages::kPictureUnreadable.arg(QString::fromStdString(path)));
}

} // namespace dtk::ui
