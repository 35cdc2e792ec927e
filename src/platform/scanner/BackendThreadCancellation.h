#pragma once

namespace dtk::scanner {

// Whether the reader threads of SANE backends get deferred instead of asynchronous
// cancellation in this process: false when the executable was linked without exporting the
// replacement in BackendThreadCancellation.cpp, so that backends bind to libc's own.
bool backendCancellationIsDeferred();

} // namespace dtk::scanner
