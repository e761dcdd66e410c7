#pragma once
#include "host/text_storage.h"

#include <QHash>
#include <variant>

namespace kivora {

// Per-window session storage: lives as long as the window, so it outlasts every
// reload of the window's content. Counts writes per key so tests can see batching.
// A value written as UTF-8 is kept so (half the size of its text); either form
// reads back as both. A lazy value is produced on its first read (or when its
// owner releases it) and kept from then on.
class SessionStorage final : public TextStorage {
public:
    std::optional<QString> get(const QString& key) const override;
    void set(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    std::optional<QByteArray> getUtf8(const QString& key) const override;
    void setUtf8(const QString& key, const QByteArray& value) override;
    void setUtf8Lazy(const QString& key, const void* owner, Producer produce) override;
    void release(const QString& key, const void* owner) override;
    // Whether the key's value is still waiting to be produced.
    bool isLazy(const QString& key) const;

    int writeCount(const QString& key) const { return m_writes.value(key); }
    void clear();

private:
    struct Lazy {
        const void* owner;
        Producer produce;
    };
    using Value = std::variant<QString, QByteArray, Lazy>;
    // Reads produce lazy values in place.
    const Value* materialised(const QString& key) const;

    mutable QHash<QString, Value> m_values;
    QHash<QString, int> m_writes;
};

} // namespace kivora
