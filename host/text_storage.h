#pragma once
// A key → text store. Two of them exist: the per-window session storage, which
// survives a reload of the window content but not a restart, and the persistent
// preference storage.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kivora {

class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<QString> get(const QString& key) const = 0;
    virtual void set(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;

    // The same values as UTF-8, for large ones (the collections' mirrors): a store
    // may keep them so, without a UTF-16 copy. `value` must be valid UTF-8.
    virtual std::optional<QByteArray> getUtf8(const QString& key) const
    {
        const std::optional<QString> text = get(key);
        return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
    }
    virtual void setUtf8(const QString& key, const QByteArray& value) { set(key, QString::fromUtf8(value)); }
};

// Every key of this program begins with this prefix.
inline QString storageKey(const char* name)
{
    return QStringLiteral("kivora-planner:") + QLatin1String(name);
}

} // namespace kivora
