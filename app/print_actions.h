#pragma once
// The header's "Export PDF" menu: the weigh-in list, the pool sheets or the mat plan of the
// working copy as it is now, through the host's save dialog, written atomically
// and then shown in the system's viewer. A failure leaves the working copy and
// any earlier file untouched and is shown as a message.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;
class HostServices;
class L10nInstance;
class PoolAnalysis;
class WorkingCopy;

class PrintActions final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Printouts)
    QML_SINGLETON

    // A message is shown: the file could not be written, or not opened.
    Q_PROPERTY(bool messageOpen READ messageOpen NOTIFY messageChanged)
    Q_PROPERTY(QString messageTitle READ messageTitle NOTIFY messageChanged)
    Q_PROPERTY(QString messageBody READ messageBody NOTIFY messageChanged)

public:
    enum class Outcome { Cancelled, Written, WrittenNotOpened, Failed };

    PrintActions(ContentScope& scope, WorkingCopy& copy, PoolAnalysis& analysis, L10nInstance& texts);
    static PrintActions* create(QQmlEngine* engine, QJSEngine*);

    bool messageOpen() const { return !m_messageTitle.isEmpty(); }
    QString messageTitle() const { return m_messageTitle; }
    QString messageBody() const { return m_messageBody; }

    // kind: "weighIn", "poolSheets" or "matPlan" (under the stored day-plan
    // settings). Proposes the default name, writes the chosen file and opens it.
    Q_INVOKABLE void exportPdf(const QString& kind);
    Q_INVOKABLE void closeMessage();
    Outcome exportPrintout(const QString& kind);

    // A name typed without an extension gets ".pdf".
    static QString withPdfExtension(const QString& path);

signals:
    void messageChanged();

private:
    void showMessage(const QString& titleKey, const QString& bodyKey, const QString& path, const QString& reason);

    HostServices& m_host;
    WorkingCopy& m_copy;
    PoolAnalysis& m_analysis;
    L10nInstance& m_texts;
    QString m_messageTitle;
    QString m_messageBody;
};

} // namespace kivora
