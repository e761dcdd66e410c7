#pragma once
// The undo history for the frame: the header's undo and redo buttons with the
// names of the steps they take, in the current language.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ChangeHistory;
class ContentScope;
class L10nInstance;
struct StepLabel;

class HistoryActions final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(History)
    QML_SINGLETON

    // "Undo: remove Anna Müller", or "Undo" when there is nothing to undo.
    Q_PROPERTY(QString undoText READ undoText NOTIFY changed)
    Q_PROPERTY(QString redoText READ redoText NOTIFY changed)

public:
    HistoryActions(ContentScope& scope, ChangeHistory& history, L10nInstance& texts);
    static HistoryActions* create(QQmlEngine* engine, QJSEngine*);

    QString undoText() const;
    QString redoText() const;


    // The name of a step in the current language.
    QString stepText(const StepLabel& label) const;

signals:
    void changed();

private:
    ChangeHistory& m_history;
    L10nInstance& m_texts;
};

} // namespace kivora
