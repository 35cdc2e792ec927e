#pragma once

#include "shared/ui/Globals.h"

#include <string>
#include <vector>

namespace dtk::ui {
struct MainWindowContext;
}

namespace dtk::picture {

// The picture edition's globals: the shared record plus the picture list and the state of
// automatic marking.
struct PictureGlobals : ui::Globals {
    std::vector<std::string> picturePaths; // gPicturePaths: entry i belongs to list item i
    int pictureIndex = 0;                  // gPictureIndex: automatic marking's position
    int autoMarking = 0;                   // gAutoMarking: 1 while automatic marking runs
    int menuPictureIndex = 0;              // gMenuPictureIndex: item last right-clicked
};

// The globals of a window of this edition (created by PictureEdition::initGlobals).
PictureGlobals& pictureGlobals(ui::MainWindowContext& ctx);

} // namespace dtk::picture
