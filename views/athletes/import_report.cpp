#include "views/athletes/import_report.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivora {

ImportReport::ImportReport(QObject* parent) : QObject(parent) {}

void ImportReport::setTranslate(Translate translate)
{
    m_translate = std::move(translate);
    retranslate();
}

void ImportReport::retranslate()
{
    if (m_active)
        emit changed();
}

QString ImportReport::text(const QString& key, const QVariantMap& data) const
{
    return m_translate ? m_translate(key, data) : key;
}

void ImportReport::show(const CsvImportResult& result)
{
    m_result = result;
    m_active = true;
    setExpanded(false);
    emit changed();
}

void ImportReport::close()
{
    if (!m_active)
        return;
    m_active = false;
    m_result = {};
    setExpanded(false);
    emit changed();
}

void ImportReport::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
}

bool ImportReport::warning() const
{
    return m_active && (!m_result.failed.isEmpty() || m_result.unreadable.characters > 0);
}

QString ImportReport::summary() const
{
    if (!m_active)
        return {};
    return text(QStringLiteral("ATHLETES.import.created")) + QStringLiteral(": ") + QString::number(m_result.created)
           + QStringLiteral(" · ") + text(QStringLiteral("ATHLETES.import.updated")) + QStringLiteral(": ")
           + QString::number(m_result.updated);
}

QString ImportReport::rejectedText() const
{
    const qsizetype n = m_active ? m_result.failed.size() : 0;
    if (n == 0)
        return {};
    return n == 1 ? text(QStringLiteral("ATHLETES.import.report.rejectedOne"))
                  : text(QStringLiteral("ATHLETES.import.report.rejectedMany"), {{QStringLiteral("count"), static_cast<int>(n)}});
}

QString ImportReport::unreadableText() const
{
    const qsizetype n = m_active ? m_result.unreadable.characters : 0;
    if (n == 0)
        return {};
    return n == 1 ? text(QStringLiteral("ATHLETES.import.report.unreadableOne"))
                  : text(QStringLiteral("ATHLETES.import.report.unreadableMany"), {{QStringLiteral("count"), static_cast<int>(n)}});
}

QString ImportReport::encodingHint() const
{
    return m_active && m_result.unreadable.characters > 0 ? text(QStringLiteral("ATHLETES.import.report.encodingHint"))
                                                          : QString();
}

QStringList ImportReport::unreadableLines() const
{
    QStringList lines;
    if (!m_active)
        return lines;
    for (const UnreadableLine& at : m_result.unreadable.lines) {
        const QString name = QStringList{at.firstName, at.lastName}.join(u' ').trimmed();
        lines << text(QStringLiteral("ATHLETES.import.report.unreadableLine"),
                      {{QStringLiteral("line"), static_cast<int>(at.line)}, {QStringLiteral("name"), name}});
    }
    return lines;
}

QString ImportReport::headline() const
{
    QStringList parts{summary(), rejectedText(), unreadableText()};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

QString ImportReport::announcement() const
{
    QStringList parts{summary(), rejectedText(), unreadableText()};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(". "));
}

QString ImportReport::detailsText() const
{
    QStringList lines = rejectedLines();
    if (m_active && m_result.unreadable.characters > 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << unreadableText() << encodingHint() << unreadableLines();
    }
    return lines.join(u'\n');
}

void ImportReport::copyDetails() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(detailsText());
}

} // namespace kivora
