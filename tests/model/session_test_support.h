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

// Exports the catalog as it stands and the pools with weightClassUuid null, and
// reports the flags it is given.
class FakeExportSource final : public SessionExportSource {
public:
    explicit FakeExportSource(const WorkingCopy& copy) : m_copy(copy) {}

    bool hard = false;
    bool soft = false;
    bool virtualClasses = false;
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
        SessionExport out;
        out.ageClasses = m_copy.classes().toJSON();
        for (const Json& pool : m_copy.pools().pools()) {
            Json p = Json::object();
            for (const char* key : {"uuid", "athleteUuids", "ageClassUuid"})
                p[key] = pool.is_object() && pool.contains(key) ? pool[key] : Json();
            p["weightClassUuid"] = nullptr;
            out.pools.push_back(std::move(p));
        }
        out.rejectImport = hard;
        return out;
    }

private:
    const WorkingCopy& m_copy;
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
