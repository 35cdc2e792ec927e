#pragma once

#include "shared/editor/RecordEditorContext.h"

namespace dtk {

// Double-click on a results row: corrects that stored result by hand in the modal
// record editor. Does nothing while no row is selected. Sets *ctx.selectedItemIndex and
// *ctx.selectedRecordId to the edited row and its id; returns when the editor closes.
void openRecordEditor(const RecordEditorContext& ctx);

} // namespace dtk
