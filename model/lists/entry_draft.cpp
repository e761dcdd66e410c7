/*
 * Holds the texts of one add row as a working copy of the defaults, and signals only when a write
 * or a reset really changes the stored map.
 */
#include "model/lists/entry_draft.h"
#include "model/text_reading.h"

namespace kivora {

EntryDraft::EntryDraft(QVariantMap defaults, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_values(m_defaults)
{
}

QString EntryDraft::value(const QString& field) const
{
    return m_values.value(field).toString();
}

void EntryDraft::set(const QString& field, const QString& text)
{
    // An absent field also reads as "", so the contains test lets a first "" through to be stored
    // and signalled.
    if (m_values.contains(field) && value(field) == text)
        return;
    m_values.insert(field, text);
    emit changed();
}

bool EntryDraft::hasText(const QStringList& fields) const
{
    for (const QString& field : fields) {
        if (!isBlankText(value(field)))
            return true;
    }
    return false;
}

void EntryDraft::reset(const QStringList& keep)
{
    QVariantMap next = m_defaults;
    for (const QString& field : keep) {
        if (m_values.contains(field))
            next.insert(field, m_values.value(field));
    }
    if (next == m_values)
        return;
    m_values = std::move(next);
    emit changed();
}

} // namespace kivora
