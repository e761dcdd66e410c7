#include "model/session_file.h"
#include "model/json/number_text.h"
#include "model/json/json_access.h"
#include "model/json_document_reader.h"
#include "model/working_copy.h"

namespace kivora {

QString savedAtText(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString defaultSessionFileName(const QDateTime& moment)
{
    return QStringLiteral("kivora-") + moment.toUTC().date().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".json");
}

namespace {

// Appends `text` (the one writer's output) with every line after the first
// indented by `indent` more blanks. Strings never hold a raw line feed (the writer
// escapes it), so every '\n' is a line end.
void appendIndented(std::string& out, std::string_view text, std::string_view indent)
{
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1) {
        out.append(text, start, nl + 1 - start);
        out += indent;
    }
    out.append(text, start);
}

// Appends one member of the top-level object. A list is written element by
// element: many small texts instead of one large one that grows by copying.
void appendMember(std::string& out, std::string_view name, const Json& value, bool last)
{
    out += "  \"";
    out += name;
    out += "\": ";
    if (value.is_array() && !value.empty()) {
        out += "[\n";
        const size_t count = value.size();
        for (size_t i = 0; i < count; ++i) {
            out += "    ";
            appendIndented(out, writeJson(value[i]), "    ");
            out += i + 1 < count ? ",\n" : "\n";
        }
        out += "  ]";
    } else {
        appendIndented(out, writeJson(value), "  ");
    }
    out += last ? "\n" : ",\n";
}

} // namespace

std::string sessionFileText(const QDateTime& savedAt, const Json& athletes, const Json& teams,
                            const SessionExport& exported)
{
    // Written member by member rather than as one document, so the working copy's
    // lists need not be copied into it; the layout is the writer's own.
    std::string out;
    out.reserve(256 + 320 * (athletes.size() + teams.size() + exported.pools.size())
                + 2048 * exported.ageClasses.size());
    out += "{\n";
    appendMember(out, "version", Json(kSessionFileVersion), false);
    appendMember(out, "savedAt", Json(savedAtText(savedAt).toStdString()), false);
    appendMember(out, "rejectImport", Json(exported.rejectImport), false);
    appendMember(out, "athletes", athletes, false);
    appendMember(out, "teams", teams, false);
    appendMember(out, "ageClasses", exported.ageClasses, false);
    appendMember(out, "pools", exported.pools, true);
    out += '}';
    return out;
}

Json SessionLoadResult::toJson() const
{
    Json out = Json::object();
    if (ok()) {
        out["loaded"] = loaded;
        return out;
    }
    out["error"] = error.toStdString();
    if (error == QLatin1String("unsupported_version")) {
        out["found"] = found;
        out["supported"] = supported;
    }
    return out;
}

QString foundVersionText(const SessionLoadResult& result, QStringView openQuote, QStringView closeQuote)
{
    const Json& found = result.found;
    if (result.noVersion)
        return QStringLiteral("v?");
    if (found.is_number())
        return QStringLiteral("v") + numberQText(found.get<double>());
    if (found.is_string())
        return openQuote.toString().append(QString::fromStdString(found.get_ref<const std::string&>())).append(closeQuote);
    return QString::fromStdString(writeJsonCompact(found));
}

SessionLoadResult readSessionFile(const QString& text, SessionFileContent& content)
{
    const QByteArray utf8 = text.toUtf8();
    return readSessionFileUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), content);
}

SessionLoadResult readSessionFileUtf8(std::string_view bytes, SessionFileContent& content)
{
    SessionLoadResult result;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        result.error = QStringLiteral("invalid_format");
        return result;
    }
    // Accepts what parseJson accepts, faster for files of many records; refuses
    // absurd nesting, which the recursive writer of the mirrors could not take.
    std::optional<Json> parsed = readJsonDocument(bytes, kMaxSessionNesting);
    // The shape is checked before the version: a list or a file without an
    // athletes list is no session file at all.
    if (!parsed || !parsed->is_object()) {
        result.error = QStringLiteral("invalid_format");
        return result;
    }
    Json& root = *parsed;
    const Json* athletes = member(root, "athletes");
    if (!athletes || !athletes->is_array()) {
        result.error = QStringLiteral("invalid_format");
        return result;
    }
    // 1.0 is the number 1; the text "1" is not.
    if (numberOf(root, "version") != std::optional<double>(kSessionFileVersion)) {
        const Json* version = member(root, "version");
        result.error = QStringLiteral("unsupported_version");
        result.noVersion = !version || version->is_null();
        result.found = result.noVersion ? Json("?") : *version;
        return result;
    }

    auto take = [&root](std::string_view key) {
        auto it = root.find(key);
        return it == root.end() ? Json() : std::move(*it);
    };
    content.athletes = take("athletes");
    content.teams = take("teams");
    content.ageClasses = take("ageClasses");
    content.pools = take("pools");
    result.loaded = static_cast<int>(content.athletes.size());
    return result;
}

SessionLoadResult loadSession(WorkingCopy& copy, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return loadSessionUtf8(copy, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

SessionLoadResult loadSessionUtf8(WorkingCopy& copy, std::string_view utf8)
{
    SessionFileContent content;
    SessionLoadResult result = readSessionFileUtf8(utf8, content);
    if (!result.ok())
        return result;
    // The loaded session starts its own history.
    ChangeHistory::Fresh fresh(&copy.history());
    copy.fighters().replaceAll(std::move(content.athletes));
    copy.teams().loadSession(std::move(content.teams));
    copy.classes().loadSession(std::move(content.ageClasses));
    copy.pools().loadPools(std::move(content.pools));
    copy.fighters().setSessionActive();
    return result;
}

} // namespace kivora
