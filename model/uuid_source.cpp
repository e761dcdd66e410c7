/*
 * Produces record identifiers from Qt's random UUID generator.
 */
#include "model/uuid_source.h"

#include <QUuid>

namespace kivora {

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace kivora
