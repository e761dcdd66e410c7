/*
 * Lets code that has only a QQmlEngine find the scope its content runs in. attachTo stores the
 * scope in a dynamic property of the engine and of reads it back, returning null for a null engine
 * or one never attached.
 */
#include "host/ui/content_scope.h"
#include "host/host_document.h"

#include <QQmlEngine>

namespace kivora {

static const char* kScopeProperty = "_kivoraContentScope";

ContentScope::ContentScope(HostServices& services, SessionStorage& session, TextStorage& preferences,
                           WindowHost& window, QObject* parent)
    : QObject(parent), m_services(services), m_session(session), m_preferences(preferences),
      m_window(window), m_document(new HostDocument(this))
{
}

void ContentScope::attachTo(QQmlEngine* engine)
{
    m_engine = engine;
    // The property holds a plain pointer and no ownership, so the scope must outlive any lookup
    // through the engine.
    engine->setProperty(kScopeProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

ContentScope* ContentScope::of(const QQmlEngine* engine)
{
    if (!engine)
        return nullptr;
    return qobject_cast<ContentScope*>(engine->property(kScopeProperty).value<QObject*>());
}

} // namespace kivora
