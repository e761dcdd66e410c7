/*
 * Checks addresses against a short list of schemes and supplies the parts of the host interface
 * that need no platform code. The UTF-8 read goes through the virtual readFile, so it inherits
 * that method's errors. The folder helpers pass to an optional DialogFolders and fall back to an
 * empty string, the unchanged path or no action without one.
 */
#include "host/host_services.h"

#include <QUrl>

namespace kivora {

bool isOpenableAddress(const QString& address, bool allowFile)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (allowFile && scheme == u"file")
        return url.isLocalFile() && !url.toLocalFile().isEmpty();
    // A bare "notes.txt" is a valid relative QUrl with an empty scheme, so it is refused here.
    return scheme == u"mailto" || scheme == u"tel" || scheme == u"http" || scheme == u"https";
}

QString fileAddress(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

Result<QByteArray> HostServices::readFileUtf8(const QString& path)
{
    const Result<QString> text = readFile(path);
    if (!text)
        return Result<QByteArray>::fail(text.error());
    return Result<QByteArray>::ok(text.value().toUtf8());
}

QString HostServices::dialogStartFolder(FileKind kind) const
{
    return m_folders ? m_folders->startFolder(kind) : QString();
}

QString HostServices::shownSavePath(const QString& proposedPath) const
{
    return m_folders ? m_folders->proposedSavePath(proposedPath) : proposedPath;
}

void HostServices::noteSessionWritten(const QString& path)
{
    if (m_folders)
        m_folders->remember(FileKind::Session, path);
}

void HostServices::rememberChoice(FileKind kind, const std::optional<QString>& chosen)
{
    if (m_folders && chosen)
        m_folders->remember(kind, *chosen);
}

} // namespace kivora
