#pragma once
// Helpers for the session-file and save tests: an analysis stand-in with flags set
// by hand, a manual auto-save timer, and a temporary folder for written files.
#include "model_test_support.h"
#include "model/save_controller.h"
#include "model/session_export_source.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kivora::test {

// Reports the flags it is given and exports what a test put into `exported`,
// with rejectImport following the hard flag. The real export of the pool
// analysis is tested with the analysis (tests/tool, tests/pools).
class FakeExportSource final : public SessionExportSource {
public:
    bool hard = false;
    bool soft = false;
    bool virtualClasses = false;
    SessionExport exported;
    mutable int exports = 0;

    void set(bool h, bool s, bool v = false)
    {
        hard = h;
        soft = s;
        virtualClasses = v;
        emit changed();
    }

    bool hasHardViolations() const override { return hard; }
    bool hasSoftViolations() const override { return soft; }
    bool hasVirtualClasses() const override { return virtualClasses; }
    SessionExport buildExport() const override
    {
        ++exports;
        SessionExport out = exported;
        out.rejectImport = hard;
        return out;
    }
};

// A timer that ticks only when told to; records how often it was started.
class ManualTimer final : public RepeatingTimer {
public:
    struct State {
        bool active = false;
        int starts = 0;
        std::chrono::milliseconds period{0};
    };
    explicit ManualTimer(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    ~ManualTimer() override { m_state->active = false; }

    void start(std::chrono::milliseconds period) override
    {
        m_state->active = true;
        ++m_state->starts;
        m_state->period = period;
    }
    void stop() override { m_state->active = false; }
    bool isActive() const override { return m_state->active; }
    void tick()
    {
        if (m_state->active && onTick)
            onTick();
    }

private:
    std::shared_ptr<State> m_state;
};

inline QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace kivora::test
