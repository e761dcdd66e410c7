#pragma once
// Helpers for the list-model tests: a model checker that turns the findings of
// QAbstractItemModelTester into test failures, and a shadow of a model's rows
// kept only from its signals.
#include "model/json/json_access.h"
#include "model/lists/record_table_model.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace kivora::test {

// Runs QAbstractItemModelTester on a model for the checker's lifetime; every
// complaint of the tester is collected (it reports them as warnings).
class ModelChecker {
public:
    // Checkers may nest: each restores what it found, and the handler they pass
    // other messages on to is never one of their own (it would call itself forever).
    explicit ModelChecker(QAbstractItemModel* model)
    {
        m_outerFindings = s_findings;
        s_findings = &m_findings;
        m_previous = qInstallMessageHandler(&ModelChecker::handle);
        if (m_previous != &ModelChecker::handle)
            s_previous = m_previous;
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecker()
    {
        m_tester.reset();
        qInstallMessageHandler(m_previous);
        s_findings = m_outerFindings;
    }
    const QStringList& findings() const { return m_findings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_findings && type != QtDebugMsg && QByteArrayView(context.category) == "qt.modeltest")
            s_findings->append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QStringList* s_findings = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QStringList m_findings;
    QStringList* m_outerFindings = nullptr;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// The ids (member "id") of a model's rows, kept up to date only from the
// model's row signals, so it shows whether the signals describe the changes.
class RowShadow : public QObject {
public:
    explicit RowShadow(RecordTableModel& model) : m_model(model)
    {
        reload();
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            for (int r = first; r <= last; ++r)
                m_ids.insert(m_ids.begin() + r, idAt(r));
            ++inserts;
        });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            m_ids.erase(m_ids.begin() + first, m_ids.begin() + last + 1);
            ++removes;
        });
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                    std::vector<QString> moved(m_ids.begin() + first, m_ids.begin() + last + 1);
                    m_ids.erase(m_ids.begin() + first, m_ids.begin() + last + 1);
                    const int at = to > first ? to - (last - first + 1) : to;
                    m_ids.insert(m_ids.begin() + at, moved.begin(), moved.end());
                    ++moves;
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] {
            reload();
            ++resets;
        });
        connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            for (int r = a.row(); r <= b.row(); ++r)
                changedIds.append(m_ids[static_cast<size_t>(r)]);
        });
    }

    const std::vector<QString>& ids() const { return m_ids; }
    void clearCounts()
    {
        inserts = removes = moves = resets = 0;
        changedIds.clear();
    }

    int inserts = 0, removes = 0, moves = 0, resets = 0;
    QStringList changedIds; // rows named by dataChanged, as ids

private:
    QString idAt(int row) const { return textOf(*m_model.recordAt(row), "id"); }
    void reload()
    {
        m_ids.clear();
        for (int r = 0; r < m_model.rowCount(); ++r)
            m_ids.push_back(idAt(r));
    }

    RecordTableModel& m_model;
    std::vector<QString> m_ids;
};

} // namespace kivora::test
