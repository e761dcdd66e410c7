#pragma once
// A key → text store. Two of them exist: the per-window session storage, which
// survives a reload of the window content but not a restart, and the persistent
// preference storage.
#include <QString>
#include <optional>

namespace kivora {

class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<QString> get(const QString& key) const = 0;
    virtual void set(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Every key of this program begins with this prefix.
inline QString storageKey(const char* name)
{
    return QStringLiteral("kivora-planner:") + QLatin1String(name);
}

} // namespace kivora
