#include "model/pools_list.h"
#include "model/record_list.h"
#include "model/storage_keys.h"

namespace kivora {

PoolsList::PoolsList(TextStorage& session, UnsavedMark& mark, QObject* parent)
    : MirroredCollection(keys::pools(), session, mark, parent)
{
    setObjectName(QString::fromLatin1(id));
    if (auto stored = storedValue())
        m_pools = arrayOrEmpty(std::move(*stored));
}

QString PoolsList::mirrorText() const
{
    return writeJsonText(m_pools);
}

void PoolsList::setPools(Json pools)
{
    m_pools = arrayOrEmpty(std::move(pools));
    notifyChanged();
}

void PoolsList::clearPools()
{
    setPools(Json::array());
}

void PoolsList::loadPools(const Json& value)
{
    setPools(arrayOrEmpty(value));
}

} // namespace kivora
