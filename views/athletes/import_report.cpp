/*
 * Holds a copy of the last CSV import's result and turns it into translated texts for the bar, the
 * screen reader and the clipboard. show() fills it and close() empties it; in between, each text
 * is built anew from the stored result whenever it is read, so a single changed() signal refreshes
 * them all, also after a language change. While the report is inactive the texts are empty. The
 * longer texts are put together from the shorter ones, which return "" when they have nothing to
 * say.
 */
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
    // An inactive report has only empty texts, so another language changes nothing in it.
    if (m_active)
        emit changed();
}

QString ImportReport::text(const QString& key, const QVariantMap& data) const
{
    // Without a translator the key itself is returned and the data, such as a count, is dropped.
    return m_translate ? m_translate(key, data) : key;
}

void ImportReport::show(const CsvImportResult& result)
{
    // The result and the flag are set before any signal, because listeners read them at once. A
    // new import replaces the earlier report and starts collapsed.
    m_result = result;
    m_active = true;
    setExpanded(false);
    emit changed();
}

void ImportReport::close()
{
    // Closing twice is harmless: the second call emits nothing.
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
    return m_active && (!m_result.rejected.empty() || m_result.unreadable.characters > 0);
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
    // One rejected row uses a text of its own without a number; three rows use the other text with
    // count 3.
    const qsizetype n = m_active ? qsizetype(m_result.rejected.size()) : 0;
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
    // The hint depends on lost characters and the note below on the encoding, so either can appear
    // without the other.
    return m_active && m_result.unreadable.characters > 0 ? text(QStringLiteral("ATHLETES.import.report.encodingHint"))
                                                          : QString();
}

QString ImportReport::encodingNote() const
{
    return m_active && m_result.encoding == TextEncoding::Windows1252
               ? text(QStringLiteral("ATHLETES.import.report.readAsWindows1252"))
               : QString();
}

namespace {

QString fullName(const QString& firstName, const QString& lastName)
{
    // Trimming removes the space left by a missing part: "" and "Kaya" give "Kaya". Two empty
    // names give "", which rejectedLines() tests for.
    return QStringList{firstName, lastName}.join(u' ').trimmed();
}

} // namespace

QStringList ImportReport::rejectedLines() const
{
    QStringList lines;
    if (!m_active)
        return lines;
    for (const RejectedRow& row : m_result.rejected) {
        const QString name = fullName(row.firstName, row.lastName);
        // A row without a name gets a text that does not need one. The value shown is the row's
        // sex as stored in the result.
        lines << text(name.isEmpty() ? QStringLiteral("ATHLETES.import.report.rejectedLineNoName")
                                     : QStringLiteral("ATHLETES.import.report.rejectedLine"),
                      {{QStringLiteral("line"), static_cast<int>(row.line)},
                       {QStringLiteral("value"), row.sex},
                       {QStringLiteral("name"), name}});
    }
    return lines;
}

QStringList ImportReport::unreadableLines() const
{
    QStringList lines;
    if (!m_active)
        return lines;
    for (const UnreadableLine& at : m_result.unreadable.lines) {
        const QVariantMap data{{QStringLiteral("line"), static_cast<int>(at.line)},
                               {QStringLiteral("name"), fullName(at.firstName, at.lastName)},
                               {QStringLiteral("team"), at.team}};
        lines << text(at.team.isEmpty() ? QStringLiteral("ATHLETES.import.report.unreadableLine")
                                        : QStringLiteral("ATHLETES.import.report.unreadableLineTeam"),
                      data);
    }
    return lines;
}

QString ImportReport::headline() const
{
    QStringList parts{summary(), rejectedText(), unreadableText(), encodingNote()};
    // Drops the parts with nothing to say, which would otherwise leave two separators in a row.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

QString ImportReport::announcement() const
{
    // Sentences: a part that ends with its own full stop gets no second one.
    QString out;
    for (const QString& part : {summary(), rejectedText(), unreadableText(), encodingNote()}) {
        if (part.isEmpty())
            continue;
        // "Neu: 38" has no full stop, so ". " follows it; after "4 Zeichen konnten nicht gelesen
        // werden." only a space is added. The last part is left as it ends.
        if (!out.isEmpty())
            out += out.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
        out += part;
    }
    return out;
}

QString ImportReport::detailsText() const
{
    QStringList lines = rejectedLines();
    if (m_active && m_result.unreadable.characters > 0) {
        // The blank line separates the two blocks, so it is added only when rejected rows come
        // before it.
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
