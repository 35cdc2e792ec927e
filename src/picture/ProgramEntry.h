#pragma once

namespace dtk::picture {

// programEntry: starts the Qt runtime, creates the program's globals, loads MainWindow
// (which runs the start-up), runs the message loop until the window closes, frees the
// globals and returns 0.
int programEntry(int argc, char** argv);

} // namespace dtk::picture
