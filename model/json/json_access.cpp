/*
 * Reads JSON records by testing the type of a value before each get. The lookups by key all go
 * through member(), whose null pointer stands for a non-object as well as an absent key, and each
 * turns it into its own fallback. Text passes between Qt and JSON as UTF-8.
 */
#include "model/json/json_access.h"
#include "model/json/number_text.h"

namespace kivora {

const Json* member(const Json& obj, std::string_view key)
{
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    // Points into obj, so it holds only while obj lives and stays unchanged.
    return it == obj.end() ? nullptr : &*it;
}

QString textOf(const Json* value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return qstring(value->get_ref<const std::string&>());
    // Tested before is_number(), which also accepts floats; the writer below would print a
    // non-finite one as null.
    if (value->is_number_float())
        return numberQText(value->get<double>());
    if (value->is_number())
        return QString::fromStdString(writeJsonCompact(*value));
    if (value->is_boolean())
        return value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(writeJsonCompact(*value));
}

QString textOf(const Json& obj, std::string_view key)
{
    return textOf(member(obj, key));
}

std::optional<QString> stringOf(const Json& obj, std::string_view key)
{
    const Json* v = member(obj, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return qstring(v->get_ref<const std::string&>());
}

std::optional<double> numberOf(const Json& obj, std::string_view key)
{
    const Json* v = member(obj, key);
    if (!v || !v->is_number())
        return std::nullopt;
    // Integers beyond 2^53 may be rounded here: 9007199254740993 gives 9007199254740992.
    return v->get<double>();
}

bool isTrue(const Json& obj, std::string_view key)
{
    const Json* v = member(obj, key);
    return v && v->is_boolean() && v->get<bool>();
}

Json jsonString(const QString& text)
{
    return Json(text.toStdString());
}

QString qstring(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace kivora
