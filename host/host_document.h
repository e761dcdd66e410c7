#pragma once
#include <QObject>
#include <QString>

namespace kivora {

// The root document of the window content: its language tag starts as "de" with
// every load and is changed by the localisation.
class HostDocument final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lang READ lang WRITE setLang NOTIFY langChanged)
public:
    explicit HostDocument(QObject* parent = nullptr) : QObject(parent) {}
    QString lang() const { return m_lang; }
    void setLang(const QString& lang)
    {
        if (lang == m_lang)
            return;
        m_lang = lang;
        emit langChanged();
    }
signals:
    void langChanged();

private:
    QString m_lang = QStringLiteral("de");
};

} // namespace kivora
