/*
 * Works out which plugin libraries a QML document's imports lead to, and loads them. The text goes
 * through importedModules(), its result and the import paths through pluginFiles(), and the files
 * found through load(). Those lookups are static and keep nothing; load() alone changes the
 * object, by adding to m_loaders. Host::start() runs the whole chain before it starts the graphics
 * warm-up.
 */
#include "host/ui/qml_plugin_preload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

namespace kivora {

namespace {

bool isModuleName(const QString& token)
{
    // Accepts dotted identifiers such as QtQuick.Controls. A quoted directory or file import fails
    // on its quote, and a version such as 2.15 on its leading digit.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return name.match(token).hasMatch();
}

// The qmldir file of a module in the first import path that has one; empty when
// the module is compiled in or missing.
QString qmldirOf(const QString& module, const QStringList& importPaths)
{
    // QtQuick.Controls becomes QtQuick/Controls/qmldir. The copy is needed because replace()
    // changes the string in place.
    const QString relative = QString(module).replace(QLatin1Char('.'), QLatin1Char('/')) + QStringLiteral("/qmldir");
    for (const QString& path : importPaths) {
        if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:")))
            continue;
        const QString file = QDir(path).filePath(relative);
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

QString pluginFile(const QDir& moduleDir, const QString& name, const QString& path)
{
    // The optional path of a qmldir plugin line is taken relative to the module's folder; without
    // one the library is looked for beside the qmldir file. For the name "foo", libfoo.so is tried
    // before foo.so.
    const QDir dir = path.isEmpty() ? moduleDir : QDir(moduleDir.filePath(path));
    for (const QString& candidate : {QStringLiteral("lib") + name + QStringLiteral(".so"), name + QStringLiteral(".so")}) {
        const QFileInfo file(dir.filePath(candidate));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace

QStringList QmlPluginPreload::defaultImportPaths()
{
    // As QQmlEngine orders them: the program's folder, the two environment
    // variables, Qt's own QML folder.
    QStringList paths{QCoreApplication::applicationDirPath()};
    for (const char* variable : {"QML2_IMPORT_PATH", "QML_IMPORT_PATH"}) {
        for (const QString& path : qEnvironmentVariable(variable).split(QDir::listSeparator(), Qt::SkipEmptyParts))
            paths << QDir::cleanPath(path);
    }
    paths << QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    // Keeps the first of equal entries, so the search order, which decides whose qmldir wins,
    // stays as built.
    paths.removeDuplicates();
    return paths;
}

QStringList QmlPluginPreload::importedModules(const QString& qmlText)
{
    QStringList modules;
    for (const QString& line : qmlText.split(QLatin1Char('\n'))) {
        // simplified() also removes indentation and a trailing carriage return. From "import
        // QtQuick.Controls 2.15 as C" only the second token is used; version and alias are
        // ignored.
        const QStringList tokens = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.size() >= 2 && tokens[0] == QLatin1String("import") && isModuleName(tokens[1])
            && !modules.contains(tokens[1]))
            modules << tokens[1];
    }
    return modules;
}

QStringList QmlPluginPreload::pluginFiles(const QStringList& modules, const QStringList& importPaths)
{
    QStringList files;
    QSet<QString> seen;
    // Work list, taken from the front. With [A, B] waiting and A importing C, A's plugin is added
    // first and the list becomes [C, B], so the files come out in the order A, C, B.
    QStringList pending = modules;
    while (!pending.isEmpty()) {
        const QString module = pending.takeFirst();
        if (seen.contains(module))
            continue;
        // Marked before the lookup, so modules that import each other end the loop, and a module
        // without a qmldir is searched for once.
        seen.insert(module);
        const QString qmldir = qmldirOf(module, importPaths);
        if (qmldir.isEmpty())
            continue;
        QFile file(qmldir);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QDir moduleDir = QFileInfo(qmldir).absoluteDir();
        QStringList next;
        for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            QStringList tokens = raw.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (tokens.isEmpty() || tokens[0].startsWith(QLatin1Char('#')))
                continue;
            // Optional imports name the styles a module may use, not the ones it does.
            if (tokens[0] == QLatin1String("optional") && tokens.value(1) == QLatin1String("import"))
                continue;
            // Dropping the prefix lets "optional plugin foo" and "default import X" take the same
            // branches as the plain forms. Optional imports have already been skipped above, so
            // this must stay after that test.
            if (tokens[0] == QLatin1String("optional") || tokens[0] == QLatin1String("default"))
                tokens.removeFirst();
            if (tokens.size() < 2)
                continue;
            if (tokens[0] == QLatin1String("plugin")) {
                // value(2) is an empty string when the line names no path, which pluginFile()
                // reads as the module's own folder.
                const QString plugin = pluginFile(moduleDir, tokens[1], tokens.value(2));
                if (!plugin.isEmpty() && !files.contains(plugin))
                    files << plugin;
            } else if ((tokens[0] == QLatin1String("import") || tokens[0] == QLatin1String("depends"))
                       && isModuleName(tokens[1])) {
                next << tokens[1];
            }
        }
        // A module's own imports come before the modules still waiting.
        pending = next + pending;
    }
    return files;
}

void QmlPluginPreload::load(const QStringList& files)
{
    for (const QString& file : files) {
        // load() only loads the library; the plugin object is not created. A loader that fails is
        // destroyed at the end of its turn, so loaded() lists successes alone. Repeated files are
        // not filtered here; pluginFiles() has already removed them.
        auto loader = std::make_unique<QPluginLoader>(file);
        if (loader->load())
            m_loaders.push_back(std::move(loader));
    }
}

QStringList QmlPluginPreload::loaded() const
{
    QStringList files;
    for (const auto& loader : m_loaders)
        files << loader->fileName();
    return files;
}

} // namespace kivora
