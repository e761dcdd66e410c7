#pragma once
// A key → text store. Two of them exist: the per-window session storage, which
// survives a reload of the window content but not a restart, and the persistent
// preference storage.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>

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

    // A value that is produced (as UTF-8) only when the key is read: a collection's
    // mirror, which would otherwise be written whole after every change. The owner
    // keeps the value's source alive until the key is read, set again, or released.
    // A store that cannot wait produces it at once.
    using Producer = std::function<std::string()>;
    virtual void setUtf8Lazy(const QString& key, const void* owner, Producer produce)
    {
        Q_UNUSED(owner);
        const std::string text = produce();
        setUtf8(key, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    // The owner goes: a value it still has to produce is produced now.
    virtual void release(const QString& key, const void* owner)
    {
        Q_UNUSED(key);
        Q_UNUSED(owner);
    }
};

// Every key of this program begins with this prefix.
inline QString storageKey(const char* name)
{
    return QStringLiteral("kivora-planner:") + QLatin1String(name);
}

} // namespace kivora
