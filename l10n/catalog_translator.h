#pragma once
// Qt's translation path over the program's catalogs: qsTrId("HOME.intro") in QML
// (and QCoreApplication::translate without a context) answers with the text of
// the key in the current catalog, unformatted; placeholders are filled by the
// caller. Texts of Qt's own contexts are left to Qt's translators.
#include <QTranslator>

namespace kivora {

class L10nInstance;

class CatalogTranslator final : public QTranslator {
    Q_OBJECT
public:
    explicit CatalogTranslator(const L10nInstance& texts, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    const L10nInstance& m_texts;
};

} // namespace kivora
