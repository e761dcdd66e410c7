#pragma once
// Qt's own texts — its file dialogs, standard buttons, the context menus of text
// fields — in the program's language: Qt's "qtbase" catalog of that language,
// read from Qt's translations folder and installed on the application.
#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

namespace kivora {

class L10nInstance;

class QtTranslations final : public QObject {
    Q_OBJECT
public:
    // folder: where the "qtbase_<locale>.qm" files are; Qt's translations folder by default.
    explicit QtTranslations(QObject* parent = nullptr, QString folder = {});
    ~QtTranslations() override;

    // Replaces the installed catalog with the locale's ("de", "en"). False when Qt
    // has none for it: Qt then speaks its own language, English.
    bool apply(const QString& locale);
    // The locale whose catalog is installed; "" while none is.
    QString installedLocale() const { return m_installed; }

    // Applies the instance's locale now and on every change of it.
    void follow(L10nInstance& texts);

    static QString defaultFolder();

private:
    QString m_folder;
    QString m_requested;
    QString m_installed;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace kivora
