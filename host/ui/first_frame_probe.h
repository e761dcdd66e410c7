#pragma once
// Start-up measurement: with KIVORA_FIRST_FRAME_PROBE set, the first frame the
// window puts on screen prints the monotonic clock ("first-frame <ns>") and ends
// the process, so a launcher can time exec → first frame and read the peak memory
// of the start alone. Without the variable nothing is connected.
class QQuickWindow;

namespace kivora {

bool firstFrameProbeRequested();
// Arms the probe on `window` when requested; call before the event loop runs.
void installFirstFrameProbe(QQuickWindow* window);

} // namespace kivora
