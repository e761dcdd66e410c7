#include "host/session_storage.h"

namespace kivora {

std::optional<QString> SessionStorage::get(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void SessionStorage::set(const QString& key, const QString& value)
{
    m_values.insert(key, value);
    ++m_writes[key];
}

void SessionStorage::remove(const QString& key)
{
    m_values.remove(key);
    ++m_writes[key];
}

void SessionStorage::clear()
{
    m_values.clear();
    m_writes.clear();
}

} // namespace kivora
