#pragma once

namespace ui {

// Qt paints large areas and converts images with the threads of the global thread pool, and the
// painting thread waits for their work. A pool thread that cannot be started when memory runs
// short leaves that wait without end, so every thread the pool may use is started here, at the
// start, and kept for as long as the program runs: later painting never starts one. Once per
// process; later calls do nothing.
void keepPaintThreads();

}  // namespace ui
