#include "model/uuid_source.h"

#include <QRandomGenerator>
#include <array>

namespace kivora {

std::string newUuidUtf8()
{
    // The global generator is seeded from the system's entropy once; asking the
    // system for every identifier (QUuid::createUuid) took a microsecond each,
    // which an import of ten thousand new athletes felt.
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    unsigned char bytes[16];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + k] = static_cast<unsigned char>(words[static_cast<size_t>(i)] >> (8 * k));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

QString newUuid()
{
    return QString::fromLatin1(newUuidUtf8());
}

} // namespace kivora
