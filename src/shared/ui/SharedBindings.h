#pragma once

class QWidget;

namespace dtk::ui {

struct MainWindowContext;

// Binds the events of the controls both main windows have to their handlers (the shared
// rows of each window's binding table); edition routines are reached through ctx.edition.
// The window keeps its own rows for the controls only it has.
void bindSharedControls(QWidget& window, MainWindowContext& ctx);

} // namespace dtk::ui
