#include "model/session_file.h"
#include "model/json/json_access.h"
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

std::string sessionFileText(const QDateTime& savedAt, const Json& athletes, const Json& teams,
                            const SessionExport& exported)
{
    Json file = Json::object();
    file["version"] = kSessionFileVersion;
    file["savedAt"] = savedAtText(savedAt).toStdString();
    file["rejectImport"] = exported.rejectImport;
    file["athletes"] = athletes;
    file["teams"] = teams;
    file["ageClasses"] = exported.ageClasses;
    file["pools"] = exported.pools;
    return writeJson(file);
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
    std::optional<Json> parsed = parseJson(text);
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
