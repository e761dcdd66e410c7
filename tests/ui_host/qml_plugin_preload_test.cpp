/*
 * Checks the chain that loads QML plugin libraries ahead of the engine: importedModules() takes
 * module names from QML text, defaultImportPaths() gives the folders to search, pluginFiles()
 * follows qmldir files from the names to library paths, and load() loads those. The early steps
 * only produce lists, so they are tested with short texts, changed environment variables and a
 * temporary tree of fake modules. The last test runs the whole chain on the program's own imports
 * document. Lists are compared whole, because order and duplicates count.
 */
#include "host/ui/host.h"
#include "host/ui/qml_plugin_preload.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using kivora::QmlPluginPreload;

namespace {

// A failed assertion leaves only this helper: the test is marked as failed but its caller goes on.
void writeFile(const QString& path, const QByteArray& text)
{
    // Opening a QFile for writing creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Turns absolute paths into one line relative to the root, so that an expected list can be written
// as a constant although the temporary folder has another name on each run.
QString names(const QStringList& files, const QString& root)
{
    QStringList relative;
    for (const QString& file : files)
        relative << QDir(root).relativeFilePath(file);
    return relative.join(QLatin1Char(' '));
}

} // namespace

// Dotted names stay whole, while a version, an alias and a carriage return are dropped; a module
// imported twice is listed once. Quoted imports name folders or scripts and give nothing, and so
// do comments, strings, names with an empty part or a leading digit, and an import without a name.
TEST(QmlPluginPreload, ReadsTheModulesADocumentImportsByName)
{
    const struct {
        const char* text;
        QStringList modules;
    } cases[] = {
        {"import QtQuick\nimport QtQuick.Controls.Material\n", {"QtQuick", "QtQuick.Controls.Material"}},
        {"  import   QtQuick.Layouts 1.15  \r\n", {"QtQuick.Layouts"}},
        {"import Kivora as K\nimport Kivora\n", {"Kivora"}},
        {"import \"views\"\nimport \"util.js\" as Util\nimport 'x'\n", {}},
        {"// import Commented.Out\nQtObject { property string s: \"import Not.This\" }\n", {}},
        {"import Bad..Name\nimport 9Starts.With.Digit\nimport\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QmlPluginPreload::importedModules(QString::fromUtf8(c.text)), c.modules) << c.text;
}

// The preload runs before the QML engine exists; it searches the folders the
// engine will, in the same order, also those the environment adds.
TEST(QmlPluginPreload, SearchesTheFoldersAQmlEngineSearches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath("a"), b = dir.filePath("b"), c = dir.filePath("c");
    for (const QString& path : {a, b, c})
        QDir().mkpath(path);
    // qgetenv() gives a null array for a variable that is not set, which the restoring loop below
    // relies on.
    const QByteArray oldQml = qgetenv("QML_IMPORT_PATH"), oldQml2 = qgetenv("QML2_IMPORT_PATH");
    // One variable can hold several folders, joined with the platform's list separator.
    qputenv("QML_IMPORT_PATH", (a + QDir::listSeparator() + b).toLocal8Bit());
    qputenv("QML2_IMPORT_PATH", c.toLocal8Bit());
    const QStringList preload = QmlPluginPreload::defaultImportPaths();
    QStringList engine;
    {
        // Built while the variables are still changed, because an engine reads them in its
        // constructor. Its resource paths are skipped: only folders on disk are compared.
        QQmlEngine qml;
        for (const QString& path : qml.importPathList())
            if (!path.startsWith("qrc:") && !path.startsWith(':'))
                engine << path;
    }
    // Puts the environment back before the checks, so later tests in this process see the old
    // values. A variable that was not set is removed again, not left behind as an empty one.
    for (const auto& [name, value] : {std::pair{"QML_IMPORT_PATH", oldQml}, std::pair{"QML2_IMPORT_PATH", oldQml2}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    EXPECT_EQ(preload, engine);
    EXPECT_TRUE(preload.contains(a) && preload.contains(b) && preload.contains(c)) << preload.join(' ').toStdString();
}

// Modules, their imports and dependencies are followed through the qmldir files;
// optional imports (the styles a module could use) are not, and the first import
// path that has a module wins, as in QML.
TEST(QmlPluginPreload, FollowsQmldirFilesToThePluginLibraries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    const struct {
        QString path;
        const char* text;
    } files[] = {
        {first + "/App/Main/qmldir",
         "module App.Main\n"
         "# a comment\n"
         "plugin mainplugin\n"
         "classname MainPlugin\n"
         "import App.Base auto\n"
         "optional import App.Style.Fancy auto\n"
         "default import App.Style.Plain auto\n"
         "depends App.Deps 1.0\n"
         "import \"relative/dir\"\n"
         "prefer :/App/Main/\n"
         "Thing 1.0 Thing.qml\n"},
        {first + "/App/Main/libmainplugin.so", "not a real library"},
        {first + "/App/Base/qmldir", "module App.Base\noptional plugin baseplugin\nimport App.Main auto\n"},
        {first + "/App/Base/libbaseplugin.so", ""},
        {first + "/App/Style/Fancy/qmldir", "module App.Style.Fancy\nplugin fancyplugin\n"},
        {first + "/App/Style/Fancy/libfancyplugin.so", ""},
        {first + "/App/Style/Plain/qmldir", "module App.Style.Plain\nplugin plainplugin lib\n"},
        {first + "/App/Style/Plain/lib/libplainplugin.so", ""},
        // Named but not installed: nothing to load.
        {first + "/App/Deps/qmldir", "module App.Deps\nplugin missingplugin\nplugin\n"},
        // Shadowed by the first path.
        {second + "/App/Base/qmldir", "module App.Base\nplugin shadowplugin\n"},
        {second + "/App/Base/libshadowplugin.so", ""},
        {second + "/Other/qmldir", "module Other\nplugin otherplugin\n"},
        {second + "/Other/otherplugin.so", ""},
    };
    for (const auto& file : files)
        writeFile(file.path, file.text);

    // Resource paths stand in front, as they may in an engine's own list; they add no library
    // here, and the search goes on to the two folders.
    const QStringList paths = {QStringLiteral("qrc:/qt/qml"), QStringLiteral(":/qt/qml"), first, second};
    // App.Main gives its own library, then App.Base, then App.Style.Plain, whose plugin line names
    // the subfolder lib. App.Base imports App.Main back, yet no library is listed twice and the
    // walk ends. App.Deps has no library file and Not.Installed no qmldir, so both are passed
    // over. Other shows that a file without the lib prefix is found too.
    EXPECT_EQ(names(QmlPluginPreload::pluginFiles({"App.Main", "Other", "Not.Installed"}, paths), dir.path()),
              "first/App/Main/libmainplugin.so first/App/Base/libbaseplugin.so "
              "first/App/Style/Plain/lib/libplainplugin.so second/Other/otherplugin.so");
    // Optional only stops a module from being followed; asked for by name, it gives its library
    // like the others.
    EXPECT_EQ(names(QmlPluginPreload::pluginFiles({"App.Style.Fancy"}, paths), dir.path()),
              "first/App/Style/Fancy/libfancyplugin.so");
    // Without import paths there is nowhere to look, and the result is empty.
    EXPECT_TRUE(QmlPluginPreload::pluginFiles({"App.Main"}, {}).isEmpty());
}

// What makes the preload worth its while: a loader created later for the same
// file (QML's own) finds the library loaded and loads nothing itself. A file that
// is no plugin is left out and left to QML.
TEST(QmlPluginPreload, ALaterLoaderForTheSameFileFindsItLoaded)
{
    QFile imports(QLatin1Char(':') + kivora::Host::importsUrl().path());
    ASSERT_TRUE(imports.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList modules = QmlPluginPreload::importedModules(QString::fromUtf8(imports.readAll()));
    EXPECT_TRUE(modules.contains("QtQuick.Controls.Material")) << modules.join(' ').toStdString();
    EXPECT_TRUE(modules.contains("Kivora"));

    const QStringList files = QmlPluginPreload::pluginFiles(modules, QmlPluginPreload::defaultImportPaths());
    const QString material =
        QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + "/QtQuick/Controls/Material/qmldir";
    // Expected only where Qt's own import folder has the Material module on disk.
    if (QFile::exists(material))
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QString& f) { return f.contains("/Material/"); }))
            << files.join(' ').toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAPlugin = dir.filePath("libnotaplugin.so");
    writeFile(notAPlugin, "not a library");

    QmlPluginPreload preload;
    // The false library goes last, so loaded() must equal the list before it, in the same order.
    preload.load(files + QStringList{notAPlugin});
    EXPECT_EQ(preload.loaded(), files);
    // The fresh loader is never told to load. It reports the library as loaded because Qt keeps
    // one shared record per file, and preload is still in scope here.
    for (const QString& file : files)
        EXPECT_TRUE(QPluginLoader(file).isLoaded()) << file.toStdString();
}
