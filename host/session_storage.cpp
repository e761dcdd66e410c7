/*
 * Keeps each key's value as text, UTF-8 bytes or a producer not yet run, and converts on reading
 * to the form asked for. Both getters go through materialised, which replaces a producer by its
 * bytes, so they never meet a Lazy. Writes are counted when a value is set or removed, not when it
 * is produced.
 */
#include "host/session_storage.h"

namespace kivora {

const SessionStorage::Value* SessionStorage::materialised(const QString& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return nullptr;
    if (auto* lazy = std::get_if<Lazy>(&*it)) {
        // The producer must not add or remove keys here, since `it` has to stay valid until the
        // result is assigned, nor read its own key, whose producer has just been moved out.
        const Producer produce = std::move(lazy->produce);
        const std::string text = produce();
        *it = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    return &*it;
}

std::optional<QString> SessionStorage::get(const QString& key) const
{
    const Value* value = materialised(key);
    if (!value)
        return std::nullopt;
    if (const auto* utf8 = std::get_if<QByteArray>(value))
        return QString::fromUtf8(*utf8);
    return std::get<QString>(*value);
}

std::optional<QByteArray> SessionStorage::getUtf8(const QString& key) const
{
    const Value* value = materialised(key);
    if (!value)
        return std::nullopt;
    if (const auto* text = std::get_if<QString>(value))
        return text->toUtf8();
    return std::get<QByteArray>(*value);
}

void SessionStorage::setUtf8Lazy(const QString& key, const void* owner, Producer produce)
{
    // Replaces whatever the key held; an earlier producer that was never read is dropped without
    // running.
    m_values.insert(key, Lazy{owner, std::move(produce)});
    ++m_writes[key];
}

void SessionStorage::release(const QString& key, const void* owner)
{
    auto it = m_values.constFind(key);
    // The owner is only compared, never dereferenced. A key since overwritten by a plain value or
    // by another owner's producer is left alone.
    if (it != m_values.constEnd())
        if (const auto* lazy = std::get_if<Lazy>(&*it); lazy && lazy->owner == owner)
            materialised(key);
}

bool SessionStorage::isLazy(const QString& key) const
{
    auto it = m_values.constFind(key);
    return it != m_values.constEnd() && std::holds_alternative<Lazy>(*it);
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
    // Counts as a write even when the key was absent.
    ++m_writes[key];
}

void SessionStorage::clear()
{
    m_values.clear();
    m_writes.clear();
}

} // namespace kivora
