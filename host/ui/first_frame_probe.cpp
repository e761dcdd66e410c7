#include "host/ui/first_frame_probe.h"

#include <QQuickWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace kivora {

bool firstFrameProbeRequested()
{
    return qEnvironmentVariableIsSet("KIVORA_FIRST_FRAME_PROBE");
}

void installFirstFrameProbe(QQuickWindow* window)
{
    if (!window || !firstFrameProbeRequested())
        return;
    // frameSwapped comes from the render thread where there is one; a direct
    // connection reports the swap itself, not when the GUI thread gets round to it.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            // No teardown: the measurement is of the start only.
            _exit(0);
        },
        Qt::DirectConnection);
}

} // namespace kivora
