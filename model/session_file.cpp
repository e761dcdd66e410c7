#include "model/session_file.h"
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

// Appends a member's value written at depth 1: the one writer's text of the value
// with every line after the first indented by two more blanks. Strings never hold
// a raw line feed (the writer escapes it), so every '\n' is a line end.
void appendMember(std::string& out, std::string_view name, const std::string& value, bool last)
{
    out += "  \"";
    out += name;
    out += "\": ";
    size_t start = 0;
    for (size_t nl; (nl = value.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.append(value, start, nl + 1 - start);
        out += "  ";
    }
    out.append(value, start);
    out += last ? "\n" : ",\n";
}

} // namespace

std::string sessionFileText(const QDateTime& savedAt, const Json& athletes, const Json& teams,
                            const SessionExport& exported)
{
    // Written section by section rather than as one document, so the working
    // copy's lists need not be copied into it; the layout is the writer's own.
    const std::string sections[] = {writeJson(athletes), writeJson(teams), writeJson(exported.ageClasses),
                                    writeJson(exported.pools)};
    size_t size = 128;
    for (const std::string& s : sections)
        size += s.size() + s.size() / 8;
    std::string out;
    out.reserve(size);
    out += "{\n";
    appendMember(out, "version", writeJson(Json(kSessionFileVersion)), false);
    appendMember(out, "savedAt", writeJson(Json(savedAtText(savedAt).toStdString())), false);
    appendMember(out, "rejectImport", exported.rejectImport ? "true" : "false", false);
    appendMember(out, "athletes", sections[0], false);
    appendMember(out, "teams", sections[1], false);
    appendMember(out, "ageClasses", sections[2], false);
    appendMember(out, "pools", sections[3], true);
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

SessionLoadResult readSessionFile(const QString& text, SessionFileContent& content)
{
    SessionLoadResult result;
    if (text.startsWith(QChar(0xFEFF))) {
        result.error = QStringLiteral("invalid_format");
        return result;
    }
    const QByteArray utf8 = text.toUtf8();
    const std::string_view bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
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
        result.found = (!version || version->is_null()) ? Json("?") : *version;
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
    SessionFileContent content;
    SessionLoadResult result = readSessionFile(text, content);
    if (!result.ok())
        return result;
    copy.fighters().replaceAll(std::move(content.athletes));
    copy.teams().loadSession(content.teams);
    copy.classes().loadSession(content.ageClasses);
    copy.pools().loadPools(content.pools);
    copy.fighters().setSessionActive();
    return result;
}

} // namespace kivora
