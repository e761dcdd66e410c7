#pragma once
#include "host/text_storage.h"

#include <QHash>
#include <variant>

namespace kivora {

// Per-window session storage: lives as long as the window, so it outlasts every
// reload of the window's content. Counts writes per key so tests can see batching.
// A value written as UTF-8 is kept so (half the size of its text); either form
// reads back as both.
class SessionStorage final : public TextStorage {
public:
    std::optional<QString> get(const QString& key) const override;
    void set(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    std::optional<QByteArray> getUtf8(const QString& key) const override;
    void setUtf8(const QString& key, const QByteArray& value) override;

    int writeCount(const QString& key) const { return m_writes.value(key); }
    void clear();

private:
    QHash<QString, std::variant<QString, QByteArray>> m_values;
    QHash<QString, int> m_writes;
};

} // namespace kivora
