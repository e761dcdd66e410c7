#pragma once
// Everything that lives as long as one load of the window content: the parent of
// the per-load objects (stores, controllers, view models). QML singletons look
// their instance up here, so a reload gives them fresh ones.
#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace kivora {

class HostServices;
class TextStorage;
class SessionStorage;
class WindowHost;
class HostDocument;

class ContentScope final : public QObject {
    Q_OBJECT
public:
    ContentScope(HostServices& services, SessionStorage& session, TextStorage& preferences,
                 WindowHost& window, QObject* parent = nullptr);

    HostServices& services() const { return m_services; }
    SessionStorage& sessionStorage() const { return m_session; }
    TextStorage& preferences() const { return m_preferences; }
    WindowHost& window() const { return m_window; }
    HostDocument& document() const { return *m_document; }

    template <class T>
    T* get() const { return findChild<T*>(QString(), Qt::FindDirectChildrenOnly); }

    // The per-load object implementing interface I (declared with Q_DECLARE_INTERFACE),
    // for code that must not know the concrete class.
    template <class I>
    I* implementation() const
    {
        for (QObject* child : children())
            if (I* found = qobject_cast<I*>(child))
                return found;
        return nullptr;
    }

    void attachTo(QQmlEngine* engine);
    static ContentScope* of(const QQmlEngine* engine);
    // The engine the scope is attached to; null before.
    QQmlEngine* engine() const { return m_engine; }

    // For QML_SINGLETON create(): the scope's instance, owned by C++.
    template <class T>
    static T* singleton(QQmlEngine* engine)
    {
        ContentScope* scope = of(engine);
        T* object = scope ? scope->get<T>() : nullptr;
        if (object)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    HostServices& m_services;
    SessionStorage& m_session;
    TextStorage& m_preferences;
    WindowHost& m_window;
    HostDocument* m_document;
    QPointer<QQmlEngine> m_engine;
};

} // namespace kivora
