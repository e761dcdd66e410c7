/*
 * Words the undo and redo captions from the change history in the current language. Each caption
 * is built in two stages: stepText words the step, then the result is inserted into the
 * surrounding undo or redo sentence. No text is cached; a change of history, locale or catalog is
 * passed on as the one changed signal, on which QML reads both properties again.
 */
#include "app/history_actions.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/message_format.h"
#include "model/change_history.h"
#include "model/record_list.h"

namespace kivora {

HistoryActions::HistoryActions(ContentScope& scope, ChangeHistory& history, L10nInstance& texts)
    : QObject(&scope), m_history(history), m_texts(texts)
{
    connect(&history, &ChangeHistory::changed, this, &HistoryActions::changed);
    connect(&texts, &L10nInstance::localeChanged, this, &HistoryActions::changed);
    connect(&texts, &L10nInstance::catalogChanged, this, &HistoryActions::changed);
}

HistoryActions* HistoryActions::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<HistoryActions>(engine);
}

QString HistoryActions::stepText(const StepLabel& label) const
{
    Json data = Json::object();
    data["name"] = textJson(label.name.isEmpty() ? m_texts.text(QStringLiteral("UNDO.unnamed")) : label.name);
    data["count"] = label.count;
    // The field entry is left out entirely when the step has no field key.
    if (!label.fieldKey.isEmpty())
        data["field"] = textJson(m_texts.text(label.fieldKey));
    return m_texts.text(label.key, FormatData(std::move(data)));
}

QString HistoryActions::undoText() const
{
    // The label is asked for only once a step is known to exist.
    if (!m_history.canUndo())
        return m_texts.text(QStringLiteral("UNDO.undo"));
    Json data = Json::object();
    data["step"] = textJson(stepText(m_history.undoLabel()));
    return m_texts.text(QStringLiteral("UNDO.undoStep"), FormatData(std::move(data)));
}

QString HistoryActions::redoText() const
{
    if (!m_history.canRedo())
        return m_texts.text(QStringLiteral("UNDO.redo"));
    Json data = Json::object();
    data["step"] = textJson(stepText(m_history.redoLabel()));
    return m_texts.text(QStringLiteral("UNDO.redoStep"), FormatData(std::move(data)));
}

} // namespace kivora
