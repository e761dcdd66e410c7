#pragma once
// How the program's own process uses memory.
namespace kivora {

// One malloc arena for every thread. The render thread otherwise gets an arena
// of its own, and what the software OpenGL driver frees there (shader compiles,
// frame buffers) cannot serve the GUI thread, nor the other way round: with a
// large session on screen that costs several megabytes, for no speed we could
// measure. Call first thing in main, before any thread is started.
void shareOneMallocArena();

} // namespace kivora
