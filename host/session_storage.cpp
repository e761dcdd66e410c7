#include "host/session_storage.h"

namespace kivora {

std::optional<QString> SessionStorage::get(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    if (const auto* utf8 = std::get_if<QByteArray>(&*it))
        return QString::fromUtf8(*utf8);
    return std::get<QString>(*it);
}

std::optional<QByteArray> SessionStorage::getUtf8(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    if (const auto* text = std::get_if<QString>(&*it))
        return text->toUtf8();
    return std::get<QByteArray>(*it);
}

void SessionStorage::set(const QString& key, const QString& value)
{
    m_values.insert(key, value);
    ++m_writes[key];
}

void SessionStorage::setUtf8(const QString& key, const QByteArray& value)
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
