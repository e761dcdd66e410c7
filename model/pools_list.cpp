/*
 * Keeps the pools in one record list and passes loads, edits and clears through a whole
 * replacement of it.
 */
#include "model/pools_list.h"
#include "model/record_list.h"
#include "model/storage_keys.h"

namespace kivora {

PoolsList::PoolsList(TextStorage& session, UnsavedMark& mark, QObject* parent)
    : MirroredCollection(keys::pools(), session, mark, parent)
{
    setObjectName(QString::fromLatin1(id));
    m_list.setObjectName(QString::fromLatin1(id));
    // Restored before watch connects the list, so restoring does not reach notifyChanged.
    if (auto stored = storedValue())
        m_list.restore(std::move(*stored));
    watch(m_list);
}

PoolsList::~PoolsList()
{
    // mirrorText reads m_list, which still exists here.
    releaseMirror();
}

std::string PoolsList::mirrorText() const
{
    return writeJson(m_list.records());
}

void PoolsList::setPools(Json pools)
{
    m_list.replace(std::move(pools));
}

void PoolsList::clearPools()
{
    setPools(Json::array());
}

void PoolsList::loadPools(Json value)
{
    setPools(arrayOrEmpty(std::move(value)));
}

} // namespace kivora
