#pragma once
// Formatting of catalog texts: the small markup for rich texts and the
// placeholders "{path.to.value}" filled from a data record.
#include "model/json/json_writer.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace kivora {

// Placeholder values: a record, or an operation that delivers one when a text is
// formatted (so the values are read at that moment).
class FormatData {
public:
    FormatData() = default;
    FormatData(Json record) : m_record(std::move(record)) {}
    FormatData(std::function<Json()> producer) : m_producer(std::move(producer)) {}

    Json resolve() const { return m_producer ? m_producer() : m_record; }
    bool isOperation() const { return bool(m_producer); }

private:
    Json m_record;
    std::function<Json()> m_producer;
};

// &, ", < and > as character references.
QString escapeMarkup(const QString& text);

// The markup rules: *emphasis*, **strong** (also with "_"), two blanks before a
// line end for a line break, blank lines for paragraphs, [text](address) for
// links; everything else is escaped. Paragraphs come as <p> blocks only when
// the text has more than one.
QString convertMarkup(const QString& text);

// Replaces every placeholder with the value at its path in data, or with the
// empty text when the path leads nowhere; escapes the values when escape is set.
QString fillPlaceholders(const QString& text, const Json& data, bool escape);

// A text is converted (markdown) and filled; a section is formatted member by
// member; anything else comes back unchanged.
Json formatMessage(const Json& value, const FormatData& data, bool markdown);

// Plain values from Qt's variant world (QML records and lists) as JSON.
Json jsonFromVariant(const QVariant& value);

// A JSON text or section as a QVariant (QString or QVariantMap).
QVariant variantFromJson(const Json& value);

} // namespace kivora
