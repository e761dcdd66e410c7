/*
 * Turns a catalog value into the text to show and carries values between Qt's variants and JSON.
 * formatMessage walks a section down to its texts; each text is first converted from markup, when
 * that is asked for, and then has its placeholders filled. The conversion escapes everything it
 * does not recognise as markup, so the filling step has to escape the values it inserts. The
 * variant functions serve callers that hold their keys, data or results as QVariant.
 */
#include "l10n/message_format.h"
#include "model/json/json_access.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace kivora {

QString escapeMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Going character by character means the "&" of an inserted reference is not escaped a second
    // time.
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

static QString escapeAddress(const QString& address)
{
    QString out = address;
    // The ampersand has to go first, or the "&" of each inserted "&quot;" would be turned into
    // "&amp;quot;".
    out.replace(u'&', QLatin1String("&amp;"));
    out.replace(u'"', QLatin1String("&quot;"));
    return out;
}

static const QLatin1String kParagraphBreak("</p><p>");

static QString convertInline(const QString& text)
{
    // Alternatives in order of precedence at one position; the emphasis run is
    // matched again by the back reference, shortest text first.
    static const QRegularExpression forms(QStringLiteral(
        R"(\[([^\[\]]*)\]\(([^()]*)\))"      // 1 text, 2 address
        R"(|(\*\*|__|\*|_)([\s\S]+?)\3)"     // 3 run, 4 enclosed text
        R"(|(  \r?\n))"                       // 5 line break
        R"(|((?:\r?\n){2,}))"));              // 6 paragraph break
    QString out;
    qsizetype pos = 0;
    auto it = forms.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += escapeMarkup(text.mid(pos, m.capturedStart() - pos));
        // A group that took no part in the match has the start -1, so the start tells the forms
        // apart even when the group's text is empty, as in "[](x)".
        if (m.capturedStart(1) >= 0 || m.capturedStart(2) >= 0) {
            out += QLatin1String("<a href=\"") + escapeAddress(m.captured(2)) + QLatin1String("\">")
                + convertInline(m.captured(1)) + QLatin1String("</a>");
        } else if (m.capturedStart(3) >= 0) {
            // The run itself decides: "**a**" captures two characters and gives strong, "_a_"
            // captures one and gives em. The enclosed text is converted again, so forms can nest;
            // it is shorter each time, which ends the recursion.
            const bool strong = m.capturedLength(3) == 2;
            const QLatin1String open(strong ? "<strong>" : "<em>");
            const QLatin1String close(strong ? "</strong>" : "</em>");
            out += open + convertInline(m.captured(4)) + close;
        } else if (m.capturedStart(5) >= 0) {
            out += QLatin1String("<br>");
        } else {
            out += kParagraphBreak;
        }
        pos = m.capturedEnd();
    }
    out += escapeMarkup(text.mid(pos));
    return out;
}

QString convertMarkup(const QString& text)
{
    const QString body = convertInline(text);
    // The inner result holds only the breaks between paragraphs: "a", blank line, "b" gives a
    // break in the middle, and the outer pair added below completes both blocks.
    if (!body.contains(kParagraphBreak))
        return body;
    return QLatin1String("<p>") + body + QLatin1String("</p>");
}

QString fillPlaceholders(const QString& text, const Json& data, bool escape)
{
    static const QRegularExpression placeholder(
        QStringLiteral(R"(\{\s*([a-zA-Z_]+(?:\.[a-zA-Z_]+)*)\s*\})"));
    if (!text.contains(u'{'))
        return text;
    QString out;
    qsizetype pos = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(pos, m.capturedStart() - pos);
        // The path is followed one name at a time: "{pool.name}" takes "pool" from the data and
        // then "name" from that result. A missing step leaves a null pointer and ends the walk.
        const Json* node = &data;
        for (const QString& name : m.captured(1).split(u'.')) {
            node = member(*node, name.toStdString());
            if (!node)
                break;
        }
        const QString value = textOf(node);
        out += escape ? escapeMarkup(value) : value;
        pos = m.capturedEnd();
    }
    out += text.mid(pos);
    return out;
}

static Json formatWith(const Json& value, const FormatData& data, bool markdown)
{
    if (value.is_object()) {
        Json section = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            section[it.key()] = formatWith(it.value(), data, markdown);
        return section;
    }
    if (!value.is_string())
        return value;
    QString text = qstring(value.get_ref<const std::string&>());
    // Markup comes before the values, so an asterisk or bracket inside a value stays literal.
    // Braces pass through the escaping unchanged, which keeps the placeholders recognisable for
    // the next step.
    if (markdown)
        text = convertMarkup(text);
    // The data is resolved for each text, so an operation runs once per text of a section.
    text = fillPlaceholders(text, data.resolve(), markdown);
    return jsonString(text);
}

Json formatMessage(const Json& value, const FormatData& data, bool markdown)
{
    return formatWith(value, data, markdown);
}

static Json fromQJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool();
    // Qt's JSON has a single number type, so a whole number such as 3 comes through as a double as
    // well.
    case QJsonValue::Double: return v.toDouble();
    case QJsonValue::String: return jsonString(v.toString());
    case QJsonValue::Array: {
        Json list = Json::array();
        for (const QJsonValue& item : v.toArray())
            list.push_back(fromQJson(item));
        return list;
    }
    case QJsonValue::Object: {
        Json record = Json::object();
        const QJsonObject obj = v.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            record[it.key().toStdString()] = fromQJson(it.value());
        return record;
    }
    default: return nullptr;
    }
}

Json jsonFromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    return fromQJson(QJsonValue::fromVariant(value));
}

QVariant variantFromJson(const Json& value)
{
    if (value.is_string())
        return qstring(value.get_ref<const std::string&>());
    if (value.is_object()) {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), variantFromJson(it.value()));
        return map;
    }
    // Lists, numbers, booleans and null end here and give an invalid QVariant.
    return {};
}

} // namespace kivora
