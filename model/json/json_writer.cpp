/*
 * Turns a Json value into text by one recursive walk that appends to a single string, and parses
 * text with the library parser, its exceptions switched off. The pretty and compact forms share
 * the walk and differ only in the indent passed, 2 or 0. Members come out in stored order. Each
 * nested array or object costs one more call level, so very deep values use up stack.
 */
#include "model/json/json_writer.h"
#include "model/json/number_text.h"

#include <cmath>

namespace kivora {
namespace {

void writeString(std::string& out, const std::string& s)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    // Copy runs that need no escaping in one go; mirrors write large texts often.
    const char* data = s.data();
    const size_t size = s.size();
    size_t runStart = 0;
    for (size_t i = 0; i < size; ++i) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative, pass for a control
        // character and be escaped.
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    // Text after the last escape, or the whole string if nothing was escaped.
    out.append(data + runStart, size - runStart);
    out += '"';
}

void writeNumber(std::string& out, const Json& v)
{
    // True for unsigned values too; the inner test keeps those above the int64 range from printing
    // as negative.
    if (v.is_number_integer()) {
        out += v.is_number_unsigned() ? std::to_string(v.get<std::uint64_t>())
                                      : std::to_string(v.get<std::int64_t>());
        return;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // A whole float loses its type in the text: 60.0 is written as 60 and parses as an integer.
    out += numberText(d);
}

void write(std::string& out, const Json& v, int indent, int depth)
{
    const bool pretty = indent > 0;
    auto newline = [&](int level) {
        if (!pretty)
            return;
        out += '\n';
        out.append(static_cast<size_t>(level * indent), ' ');
    };
    switch (v.type()) {
    case Json::value_t::object: {
        // Handled first, as the code below would put a line break between the brackets.
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            newline(depth + 1);
            writeString(out, it.key());
            out += pretty ? ": " : ":";
            write(out, it.value(), indent, depth + 1);
        }
        // The closing bracket goes back to the level of the line that opened it.
        newline(depth);
        out += '}';
        return;
    }
    case Json::value_t::array: {
        if (v.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& item : v) {
            if (!first)
                out += ',';
            first = false;
            newline(depth + 1);
            write(out, item, indent, depth + 1);
        }
        newline(depth);
        out += ']';
        return;
    }
    case Json::value_t::string:
        writeString(out, v.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        writeNumber(out, v);
        return;
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        return;
    }
}

} // namespace

std::string writeJson(const Json& value)
{
    std::string out;
    write(out, value, 2, 0);
    return out;
}

std::string writeJsonCompact(const Json& value)
{
    std::string out;
    write(out, value, 0, 0);
    return out;
}

QString writeJsonText(const Json& value)
{
    const std::string s = writeJson(value);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<Json> parseJson(std::string_view text)
{
    Json result = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (result.is_discarded())
        return std::nullopt;
    return result;
}

std::optional<Json> parseJson(const QString& text)
{
    // Must stay alive during the call, because the view only points into it.
    const QByteArray utf8 = text.toUtf8();
    return parseJson(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

} // namespace kivora
