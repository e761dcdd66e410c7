#pragma once
// The plugin libraries of the QML modules the content imports, loaded ahead of
// the content. The dynamic loader runs one load at a time: a module plugin that
// QML loads while the graphics warm-up loads the OpenGL driver waits for the
// whole driver. Loaded here first, QML finds each library already loaded
// (QPluginLoader shares one library object per file) and loads nothing itself.

#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kivora {

class QmlPluginPreload {
public:
    // The modules a QML document imports by name (no directory or file imports).
    static QStringList importedModules(const QString& qmlText);
    // The folders a QML engine searches for modules, in its order, without the
    // compiled-in ones; known before an engine exists.
    static QStringList defaultImportPaths();
    // The plugin libraries of these modules and of every module they import or
    // depend on, found through the qmldir files in the import paths (the first
    // path that has a module wins, as in QML). Modules without a qmldir file on
    // disk (compiled in) or without a plugin add nothing.
    static QStringList pluginFiles(const QStringList& modules, const QStringList& importPaths);

    // Loads the libraries and keeps them referenced, so that a loader QML creates
    // later for the same file finds them loaded. A file that does not load is
    // left to QML, which reports it as it always does.
    void load(const QStringList& files);
    // The files that were loaded.
    QStringList loaded() const;

private:
    std::vector<std::unique_ptr<QPluginLoader>> m_loaders;
};

} // namespace kivora
