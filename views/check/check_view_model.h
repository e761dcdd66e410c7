#pragma once
// The check view's logic: the readiness report of the working copy as rows
// (check_list_model.h) in the current language, the items opened and closed by
// the user, and "Show", which leaves the record for the view that fixes it
// (record_focus.h) and goes there.
#include "pools/readiness_check.h"
#include "views/check/check_list_model.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

namespace kivora {

class L10nInstance;
class Navigator;
class PoolAnalysis;
class ReadinessMonitor;
class RecordFocus;
class WorkingCopy;

class CheckViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int openCount READ openCount NOTIFY reportChanged)
    Q_PROPERTY(bool allSet READ allSet NOTIFY reportChanged)

public:
    // Records listed per item; the rest are counted in one row.
    static constexpr int kShownRecords = 50;

    explicit CheckViewModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    // For use outside QML; texts, navigator and focus may be null.
    void attach(WorkingCopy& copy, PoolAnalysis& analysis, ReadinessMonitor& monitor, L10nInstance* texts,
                Navigator* navigator, RecordFocus* focus);

    QAbstractItemModel* rows() const { return m_rows; }
    CheckListModel& list() const { return *m_rows; }
    int openCount() const;
    bool allSet() const;

    // Opens or closes the records of the item at this row.
    Q_INVOKABLE void toggle(int row);
    // The record at this row in the view that fixes it.
    Q_INVOKABLE void show(int row);

signals:
    void reportChanged();

private:
    void rebuild();
    QString text(const QString& key, const Json& data = Json::object()) const;
    QString recordText(const ReadinessRecord& record) const;
    QString athleteName(int index) const;

    QPointer<WorkingCopy> m_copy;
    QPointer<PoolAnalysis> m_analysis;
    QPointer<ReadinessMonitor> m_monitor;
    QPointer<L10nInstance> m_texts;
    Navigator* m_navigator = nullptr;
    QPointer<RecordFocus> m_focus;
    CheckListModel* m_rows;
    QSet<QString> m_expanded;  // codes
};

} // namespace kivora
