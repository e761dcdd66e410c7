#pragma once
#include <QString>

namespace kivora {

// The language part of a locale text, lower-cased: everything before the first
// "-", "_" or ";" ("de-AT" → "de", "EN_us" → "en").
QString normaliseLocale(const QString& locale);

// Two or three letters a to z, as normaliseLocale gives them.
bool isValidLocale(const QString& normalised);

// The operating system's interface language, normalised; empty when it names no
// usable language (the "C" locale of a bare environment, for example).
QString systemUiLanguage();

} // namespace kivora
