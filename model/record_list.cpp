#include "model/record_list.h"
#include "model/text_reading.h"

#include <algorithm>

namespace kivora {

const std::string* uuidOf(const Json& record)
{
    if (!record.is_object())
        return nullptr;
    auto it = record.find("uuid");
    if (it == record.end() || !it->is_string())
        return nullptr;
    return it->get_ptr<const std::string*>();
}

qsizetype indexOfUuid(const Json& list, std::string_view uuid)
{
    if (!list.is_array())
        return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string* id = uuidOf(list[i]);
        if (id && *id == uuid)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

qsizetype removeByUuid(Json& list, std::string_view uuid)
{
    if (!list.is_array())
        return 0;
    auto& items = list.get_ref<Json::array_t&>();
    const auto before = items.size();
    std::erase_if(items, [&](const Json& r) {
        const std::string* id = uuidOf(r);
        return id && *id == uuid;
    });
    return static_cast<qsizetype>(before - items.size());
}

bool setField(Json& record, std::string_view field, Json value)
{
    if (!record.is_object())
        return false;
    auto it = record.find(field);
    if (it != record.end()) {
        if (*it == value)
            return false;
        *it = std::move(value);
        return true;
    }
    record[std::string(field)] = std::move(value);
    return true;
}

Json textJson(QStringView text)
{
    Json value = Json::string_t();
    assignUtf8(value.get_ref<std::string&>(), text);
    return value;
}

void setText(Json& slot, QStringView text)
{
    if (slot.is_string())
        assignUtf8(slot.get_ref<std::string&>(), text);
    else
        slot = textJson(text);
}

Json arrayOrEmpty(const Json& value)
{
    return value.is_array() ? value : Json::array();
}

Json arrayOrEmpty(Json&& value)
{
    return value.is_array() ? std::move(value) : Json::array();
}

} // namespace kivora
