#pragma once

namespace sigfis::gui {

// Makes SIGINT and SIGTERM stop the desktop program: a running export is interrupted (its file
// keeps only whole records) and the program quits once no such work is left. Call first in
// main(), before any thread starts.
void quitOnStopSignals();

} // namespace sigfis::gui
