#pragma once
// Recovery of unsaved work after a crash. While a session is active and has
// unsaved changes, the working copy is written, at most once per period, to this
// window's recovery file (session-file format, replaced atomically). Each file is
// guarded by a lock held while its window lives, so a later start offers only
// the files of windows that did not end cleanly, and two running windows never
// touch each other's file.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

class QLockFile;

namespace kivora {

class HostServices;
class RepeatingTimer;
class SessionExportSource;
class WorkingCopy;

class SessionRecovery final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPeriod{30'000};

    // The file is `<folder>/<id>.json`; `id` stays the same for the whole life of
    // the window, across reloads of its content. All references must outlive this.
    SessionRecovery(WorkingCopy& copy, HostServices& host, SessionExportSource& analysis,
                    const QString& folder, const QString& id, QObject* parent = nullptr);
    ~SessionRecovery() override;

    QString path() const { return m_path; }
    // False when the folder cannot be made or the file is locked by another window.
    bool usable() const { return m_lock != nullptr; }

    // Replaces the timer (tests) and the period it runs with.
    void setTimer(std::unique_ptr<RepeatingTimer> timer);
    void setPeriod(std::chrono::milliseconds period);

    // Writes the working copy now if there is something to recover (a restore
    // must not wait a period before its content is safe again). True when written.
    bool writeNow();
    // The window ends on purpose (close without saving, a clean exit): the file goes.
    void discard();

private:
    bool wanted() const;
    void onChanged();
    void update();
    void tick();
    bool write();

    WorkingCopy& m_copy;
    HostServices& m_host;
    SessionExportSource& m_analysis;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<RepeatingTimer> m_timer;
    std::chrono::milliseconds m_period = kPeriod;
    bool m_dirty = false;
};

// The recovery files left by windows that ended without cleaning up. Each one
// found is locked while this object lives, so no other window offers it too.
class RecoveryLeftovers final : public QObject {
    Q_OBJECT
public:
    struct Leftover {
        QString path;
        QDateTime modified; // when it was last written
        bool readable = false; // loads as a session file
    };

    // Scans `folder`, skipping the file of `ownId`; the newest leftover comes first.
    RecoveryLeftovers(HostServices& host, const QString& folder, const QString& ownId,
                      QObject* parent = nullptr);
    ~RecoveryLeftovers() override;

    bool isEmpty() const { return m_found.empty(); }
    // The leftover offered now; only valid while !isEmpty().
    const Leftover& current() const { return m_found.front().info; }
    // The current leftover could not be loaded after all.
    void markUnreadable();
    // Removes the current leftover's file and offers the next.
    void removeCurrent();
    // Offers the next without removing the current one's file (a later start offers it again).
    void releaseCurrent();

signals:
    void changed();

private:
    void dropCurrent(bool removeFile);

    struct Entry {
        Leftover info;
        std::unique_ptr<QLockFile> lock;
    };
    std::vector<Entry> m_found;
};

// The lock file guarding a recovery file.
QString recoveryLockPath(const QString& recoveryPath);

} // namespace kivora
