/*
 * Keeps Qt's own catalog in step with the program's locale by loading it into a translator and
 * installing that on the application. follow applies the current locale and then every change;
 * apply owns one translator at a time and drops it when no catalog can be loaded.
 */
#include "l10n/qt_translations.h"
#include "l10n/l10n_instance.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kivora {

QtTranslations::QtTranslations(QObject* parent, QString folder)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
}

// The translator removes itself from the application when destroyed.
QtTranslations::~QtTranslations() = default;

QString QtTranslations::defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::apply(const QString& locale)
{
    // Only a success is skipped on repetition; after a failure the translator is empty, so the
    // same locale is tried again.
    if (locale == m_requested && m_translator)
        return true;
    m_requested = locale;
    auto next = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_") + locale;
    if (locale.isEmpty() || !next->load(name, m_folder)) {
        if (locale != u"en")
            qCWarning(lcL10n).noquote() << "Qt's own texts stay English: no" << name << "in" << m_folder;
        m_translator.reset();
        m_installed.clear();
        return false;
    }
    // Install the new one before the old one goes, so nothing flickers to English in between.
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(next.get());
    // The assignment destroys the previous translator, and its texts leave the application with
    // it.
    m_translator = std::move(next);
    m_installed = locale;
    return true;
}

void QtTranslations::follow(L10nInstance& texts)
{
    apply(texts.locale());
    // The connection ends when either object is destroyed, so the captured reference is not used
    // after that.
    connect(&texts, &L10nInstance::localeChanged, this, [this, &texts] { apply(texts.locale()); });
}

} // namespace kivora
