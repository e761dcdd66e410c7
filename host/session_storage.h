#pragma once
#include "host/text_storage.h"

#include <QHash>

namespace kivora {

// Per-window session storage: lives as long as the window, so it outlasts every
// reload of the window's content. Counts writes per key so tests can see batching.
class SessionStorage final : public TextStorage {
public:
    std::optional<QString> get(const QString& key) const override;
    void set(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    int writeCount(const QString& key) const { return m_writes.value(key); }
    void clear();

private:
    QHash<QString, QString> m_values;
    QHash<QString, int> m_writes;
};

} // namespace kivora
