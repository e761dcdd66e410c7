#include "model/uuid_source.h"

#include <QRandomGenerator>
#include <QUuid>
#include <array>

namespace kivora {

std::string newUuidUtf8()
{
    // The global generator is seeded from the system's entropy once; asking the
    // system for every identifier (QUuid::createUuid) took a microsecond each,
    // which an import of ten thousand new athletes felt.
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    const QUuid uuid = QUuid::fromRfc4122(QByteArrayView(bytes, 16));
    return uuid.toByteArray(QUuid::WithoutBraces).toStdString();
}

QString newUuid()
{
    return QString::fromLatin1(newUuidUtf8());
}

} // namespace kivora
