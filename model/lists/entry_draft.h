#pragma once
// The values of an add row while they are typed: texts by field name, so the add
// rows of every table bind to one kind of object. The view decides what counts as
// content and what an added entry keeps.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kivora {

class EntryDraft : public QObject {
    Q_OBJECT
    // field → text; a field never set is absent (reads as "").
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)

public:
    // `defaults`: the start values (e.g. the sex of a new athlete).
    explicit EntryDraft(QVariantMap defaults = {}, QObject* parent = nullptr);

    QVariantMap values() const { return m_values; }
    Q_INVOKABLE QString value(const QString& field) const;
    Q_INVOKABLE void set(const QString& field, const QString& text);

    // Any of `fields` is non-blank after trimming.
    bool hasText(const QStringList& fields) const;
    // Back to the start values; the fields in `keep` hold their current text.
    void reset(const QStringList& keep = {});

signals:
    void changed();

private:
    QVariantMap m_defaults;
    QVariantMap m_values;
};

} // namespace kivora
