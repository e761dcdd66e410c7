/*
 * Stores text preferences in an INI file through a single QSettings object, which both
 * constructors create and every method uses. Changes are synced at once instead of waiting for the
 * event loop.
 */
#include "host/preference_storage.h"

#include <QSettings>

namespace kivora {

PreferenceStorage::PreferenceStorage()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Kivora"), QStringLiteral("Kivora Planner")))
{
}

PreferenceStorage::PreferenceStorage(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
PreferenceStorage::~PreferenceStorage() = default;

std::optional<QString> PreferenceStorage::get(const QString& key) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void PreferenceStorage::set(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

void PreferenceStorage::remove(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
}

} // namespace kivora
