#pragma once
// What the last CSV import did, for the bar above the athletes table: the counts,
// the rejected rows and why, the characters that could not be read with the rows
// they were on, and the encoding of a file that was not UTF-8. Lives as long as the window content;
// shown after an import until it is closed or the athletes view is left.
#include "model/athlete_csv.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kivora {

class ImportReport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per window content")

    Q_PROPERTY(bool active READ active NOTIFY changed)
    // Rows were rejected or characters lost: the bar takes the warning colour.
    Q_PROPERTY(bool warning READ warning NOTIFY changed)
    // "Neu: 38 · Aktualisiert: 2"
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // "3 Zeilen nicht importiert", or "" when every row was taken.
    Q_PROPERTY(QString rejectedText READ rejectedText NOTIFY changed)
    // "4 Zeichen konnten nicht gelesen werden.", or "" for a clean file.
    Q_PROPERTY(QString unreadableText READ unreadableText NOTIFY changed)
    // How to fix a file that was not saved as UTF-8; "" for a clean file.
    Q_PROPERTY(QString encodingHint READ encodingHint NOTIFY changed)
    // That the file was read as Windows-1252; "" for a UTF-8 file.
    Q_PROPERTY(QString encodingNote READ encodingNote NOTIFY changed)
    // The rejected rows in the interface language: "Zeile 3: ungültiges
    // Geschlecht „x“ bei Emre Kaya".
    Q_PROPERTY(QStringList rejectedLines READ rejectedLines NOTIFY changed)
    // "Zeile 4: Jörg Brück" for every row with unreadable characters, with the
    // team when it holds some.
    Q_PROPERTY(QStringList unreadableLines READ unreadableLines NOTIFY changed)
    // The details as shown when expanded and as copied: the error lines, then the
    // unreadable characters' note with its rows.
    Q_PROPERTY(QString detailsText READ detailsText NOTIFY changed)
    // The bar's line: the counts, the rejected rows, the unreadable characters and
    // the encoding the file was read in when it was not UTF-8.
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    // Everything the bar says in one sentence, for a screen reader.
    Q_PROPERTY(QString announcement READ announcement NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)

public:
    using Translate = std::function<QString(const QString& key, const QVariantMap& data)>;

    explicit ImportReport(QObject* parent = nullptr);

    // Texts come from the message catalog; without, the keys stand for them.
    void setTranslate(Translate translate);
    void retranslate();

    void show(const CsvImportResult& result);
    Q_INVOKABLE void close();
    // The details as shown, one per line, onto the clipboard.
    Q_INVOKABLE void copyDetails() const;
    QString detailsText() const;

    bool active() const { return m_active; }
    bool warning() const;
    QString summary() const;
    QString rejectedText() const;
    QString unreadableText() const;
    QString encodingHint() const;
    QString encodingNote() const;
    QStringList rejectedLines() const;
    QStringList unreadableLines() const;
    QString headline() const;
    QString announcement() const;
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

signals:
    void changed();
    void expandedChanged();

private:
    QString text(const QString& key, const QVariantMap& data = {}) const;

    Translate m_translate;
    CsvImportResult m_result;
    bool m_active = false;
    bool m_expanded = false;
};

} // namespace kivora
