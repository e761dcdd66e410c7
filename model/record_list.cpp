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

RecordList::RecordList(QObject* parent) : QObject(parent) {}

qsizetype RecordList::indexOf(std::string_view uuid) const
{
    return indexOfUuid(m_records, uuid);
}

qsizetype RecordList::indexOf(const QString& uuid) const
{
    return indexOf(std::string_view(utf8String(uuid)));
}

void RecordList::restore(Json records)
{
    m_records = arrayOrEmpty(std::move(records));
}

void RecordList::append(Json record)
{
    m_records.push_back(std::move(record));
    emit rowsInserted(size() - 1, 1);
    emit changed();
}

void RecordList::announceAppended(qsizetype first)
{
    if (first >= size())
        return;
    emit rowsInserted(first, size() - first);
    emit changed();
}

qsizetype RecordList::removeUuid(std::string_view uuid)
{
    return removeIf([uuid](const Json& r) {
        const std::string* id = uuidOf(r);
        return id && *id == uuid;
    });
}

qsizetype RecordList::removeIf(const std::function<bool(const Json&)>& remove)
{
    auto& items = m_records.get_ref<Json::array_t&>();
    std::vector<char> picked(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        picked[i] = remove(items[i]);
    qsizetype removed = 0;
    // From the back, one run of neighbours at a time, so every signal's rows
    // are where the list then has them.
    size_t end = items.size();
    while (end > 0) {
        if (!picked[end - 1]) {
            --end;
            continue;
        }
        size_t begin = end - 1;
        while (begin > 0 && picked[begin - 1])
            --begin;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(end));
        removed += static_cast<qsizetype>(end - begin);
        emit rowsRemoved(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
        end = begin;
    }
    if (removed > 0)
        emit changed();
    return removed;
}

bool RecordList::setField(qsizetype row, std::string_view field, Json value)
{
    if (row < 0 || row >= size())
        return false;
    if (!kivora::setField(m_records[static_cast<size_t>(row)], field, std::move(value)))
        return false;
    emit rowUpdated(row, QByteArray(field.data(), static_cast<qsizetype>(field.size())));
    emit changed();
    return true;
}

bool RecordList::setFieldOf(std::string_view uuid, std::string_view field, Json value)
{
    return setField(indexOf(uuid), field, std::move(value));
}

void RecordList::replace(Json records)
{
    m_records = arrayOrEmpty(std::move(records));
    emit replaced();
    emit changed();
}

void RecordList::announceReplaced()
{
    emit replaced();
    emit changed();
}

} // namespace kivora
