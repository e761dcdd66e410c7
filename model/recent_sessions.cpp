/*
 * Keeps a short list of session files as a Qt list model and mirrors it to the preferences as a
 * JSON array. Loading fills the entries once in the constructor; afterwards note and remove change
 * them, announce the rows and store the result. A file's state is a remembered probe, renewed by
 * refresh, recheck or a new note, and is not stored. Display texts are built on demand from the
 * entry, the clock, the home folder and the translation, so a change of one of the latter two just
 * reports the affected roles.
 */
#include "model/recent_sessions.h"
#include "host/text_storage.h"
#include "model/json/json_access.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace kivora {
namespace {

const char* kindName(RecentSessions::Kind kind)
{
    return kind == RecentSessions::Kind::Saved ? "saved" : "opened";
}

QString stateName(RecentSessions::FileState state)
{
    switch (state) {
    case RecentSessions::FileState::Available: return QStringLiteral("available");
    case RecentSessions::FileState::Missing: return QStringLiteral("missing");
    case RecentSessions::FileState::Unreadable: return QStringLiteral("unreadable");
    }
    return {};
}

// Only absolute paths are kept, in one spelling, so the same file is one entry.
std::optional<QString> normalisedPath(const QString& path)
{
    // cleanPath works on the text alone: "/a/./b/../c.json" becomes "/a/c.json", but links are not
    // resolved, so a file reached through a link is an entry of its own.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return QDir::cleanPath(path);
}

} // namespace

RecentSessions::RecentSessions(TextStorage& preferences, Clock clock, QObject* parent)
    : QAbstractListModel(parent), m_preferences(preferences), m_clock(std::move(clock)),
      m_home(QDir::homePath())
{
    load();
}

QString RecentSessions::storageKeyName()
{
    return storageKey("recent-sessions");
}

// Tells the states apart by asking the file system, without opening the file. A folder at that
// path exists but is no file, so it counts as unreadable, not missing.
RecentSessions::FileState RecentSessions::probe(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Missing;
    if (!info.isFile() || !info.isReadable())
        return FileState::Unreadable;
    return FileState::Available;
}

// With the home "/home/u", the folder "/home/u/Docs" is shown as "Docs" and the home itself as
// "~". The slash added before comparing keeps "/home/u2" from passing as a folder below "/home/u".
// An empty home or "/" shortens nothing, as otherwise each absolute path would lose its root.
QString RecentSessions::displayFolder(const QString& folder, const QString& home)
{
    const QString clean = QDir::cleanPath(folder);
    const QString cleanHome = QDir::cleanPath(home);
    if (!cleanHome.isEmpty() && cleanHome != u"/") {
        if (clean == cleanHome)
            return QStringLiteral("~");
        if (clean.startsWith(cleanHome + QLatin1Char('/')))
            return QDir::toNativeSeparators(clean.mid(cleanHome.size() + 1));
    }
    return QDir::toNativeSeparators(clean);
}

// Takes over what is usable and skips the rest item by item, without signals or writing back.
// Paths are normalised again here, because the stored text may hold other spellings.
void RecentSessions::load()
{
    m_entries.clear();
    const std::optional<QString> text = m_preferences.get(storageKeyName());
    if (!text)
        return;
    const std::optional<Json> stored = parseJson(*text);
    // Anything but a list reads as no recent sessions at all.
    if (!stored || !stored->is_array())
        return;
    for (const Json& item : *stored) {
        if (!item.is_object())
            continue;
        const std::optional<QString> rawPath = stringOf(item, "path");
        const std::optional<QString> path = rawPath ? normalisedPath(*rawPath) : std::nullopt;
        if (!path)
            continue;
        const bool duplicate = std::any_of(m_entries.begin(), m_entries.end(),
                                           [&](const Entry& e) { return e.path == *path; });
        // The list is stored newest first, so the entry kept is the most recent one for its path.
        if (duplicate)
            continue;
        Entry entry;
        entry.path = *path;
        // An unknown or missing kind reads as opened. A time that cannot be parsed leaves an
        // invalid QDateTime; the entry itself stays.
        entry.kind = stringOf(item, "kind") == QStringLiteral("saved") ? Kind::Saved : Kind::Opened;
        if (const std::optional<QString> at = stringOf(item, "at"))
            entry.at = QDateTime::fromString(*at, Qt::ISODateWithMs).toUTC();
        entry.state = probe(entry.path);
        m_entries.push_back(std::move(entry));
        // Counts accepted entries, so skipped items do not use up the limit.
        if (count() == kLimit)
            break;
    }
}

void RecentSessions::store() const
{
    Json list = Json::array();
    for (const Entry& entry : m_entries) {
        Json item = Json::object();
        item["path"] = jsonString(entry.path);
        item["kind"] = kindName(entry.kind);
        item["at"] = jsonString(entry.at.isValid() ? entry.at.toUTC().toString(Qt::ISODateWithMs) : QString());
        list.push_back(std::move(item));
    }
    m_preferences.set(storageKeyName(), QString::fromStdString(writeJsonCompact(list)));
}

int RecentSessions::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, hence 0 for any valid parent.
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> RecentSessions::roleNames() const
{
    return {
        {PathRole, "path"},
        {FileNameRole, "fileName"},
        {FolderRole, "folder"},
        {KindRole, "kind"},
        {AtRole, "at"},
        {StateRole, "state"},
        {AvailableRole, "available"},
        {WhenTextRole, "whenText"},
        {StateTextRole, "stateText"},
        {AccessibleNameRole, "accessibleName"},
    };
}

// The index is checked first, because the row is used below to access the vector directly.
QVariant RecentSessions::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return QFileInfo(entry.path).fileName();
    case PathRole:
        return QDir::toNativeSeparators(entry.path);
    case FolderRole:
        return folderOf(entry);
    case KindRole:
        return QString::fromLatin1(kindName(entry.kind));
    case AtRole:
        return entry.at;
    case StateRole:
        return stateName(entry.state);
    case AvailableRole:
        return entry.state == FileState::Available;
    case WhenTextRole:
        return whenText(entry);
    case StateTextRole:
        return stateText(entry.state);
    case AccessibleNameRole: {
        QStringList parts{QFileInfo(entry.path).fileName(), folderOf(entry)};
        const QString when = whenText(entry);
        if (!when.isEmpty())
            parts << when;
        // The state is spoken just when something is wrong, as an available file has no state text
        // and would leave an empty part after the last comma.
        if (entry.state != FileState::Available)
            parts << stateText(entry.state);
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

// Gives the path as it is kept, with "/" separators, whereas PathRole turns them into the
// platform's own.
QString RecentSessions::path(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_entries[static_cast<size_t>(row)].path;
}

RecentSessions::FileState RecentSessions::state(int row) const
{
    if (row < 0 || row >= count())
        return FileState::Missing;
    return m_entries[static_cast<size_t>(row)].state;
}

void RecentSessions::noteOpened(const QString& path)
{
    note(path, Kind::Opened);
}

void RecentSessions::noteSaved(const QString& path)
{
    note(path, Kind::Saved);
}

// The common way in for opened and saved files. The new entry is complete before the list is
// touched, and it replaces an older one for the same path entirely, so a saved file that is opened
// later reads as opened.
void RecentSessions::note(const QString& rawPath, Kind kind)
{
    const std::optional<QString> path = normalisedPath(rawPath);
    if (!path)
        return;
    Entry entry{*path, kind, (m_clock ? m_clock() : QDateTime::currentDateTime()).toUTC(), probe(*path)};

    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.path == *path; });
    if (found != m_entries.end()) {
        const int row = static_cast<int>(found - m_entries.begin());
        // A row already on top must not be announced as moved, since beginMoveRows refuses a move
        // onto itself. Otherwise the rotation brings the found entry forward and shifts those
        // before it down by one: row 2 of a, b, c gives c, a, b.
        if (row > 0) {
            beginMoveRows(QModelIndex(), row, row, QModelIndex(), 0);
            std::rotate(m_entries.begin(), found, found + 1);
            endMoveRows();
        }
        // The move carried the old entry along; its time, kind and state are replaced now, and the
        // row reports that separately.
        m_entries.front() = std::move(entry);
        emitRowChanged(0);
    } else {
        beginInsertRows(QModelIndex(), 0, 0);
        m_entries.insert(m_entries.begin(), std::move(entry));
        endInsertRows();
        // With eight entries held, the insertion makes nine and row 8 goes again. The count is
        // then what it was before, so countChanged is emitted only while the list really grows.
        if (count() > kLimit) {
            beginRemoveRows(QModelIndex(), kLimit, count() - 1);
            m_entries.resize(kLimit);
            endRemoveRows();
        } else {
            emit countChanged();
        }
    }
    store();
}

// Takes the entry off the list and out of the preferences; the file itself is not touched.
void RecentSessions::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    emit countChanged();
    store();
}

void RecentSessions::refresh()
{
    for (int row = 0; row < count(); ++row)
        recheck(row);
}

// Reports the row only when its state differs from the remembered one, so calling this often does
// not disturb the views.
bool RecentSessions::recheck(int row)
{
    if (row < 0 || row >= count())
        return false;
    Entry& entry = m_entries[static_cast<size_t>(row)];
    const FileState now = probe(entry.path);
    if (now != entry.state) {
        entry.state = now;
        emitRowChanged(row);
    }
    return now == FileState::Available;
}

void RecentSessions::setTranslate(Translate translate, std::function<QString()> locale)
{
    m_translate = std::move(translate);
    m_locale = std::move(locale);
    retranslate();
}

void RecentSessions::retranslate()
{
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {WhenTextRole, StateTextRole, AccessibleNameRole});
}

void RecentSessions::setHomeFolder(const QString& home)
{
    m_home = home;
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {FolderRole, AccessibleNameRole});
}

// Without a translation the key itself comes back. The name hides QObject::tr inside this class.
QString RecentSessions::tr(const QString& key, const QVariantMap& data) const
{
    return m_translate ? m_translate(key, data) : key;
}

QString RecentSessions::whenText(const Entry& entry) const
{
    // A time that could not be read from the preferences is left out.
    if (!entry.at.isValid())
        return {};
    const QDateTime local = entry.at.toLocalTime();
    // Calendar days are compared in local time, not hours elapsed: a file saved at 23:50 and
    // looked at 00:30 was saved yesterday, though only 40 minutes have passed.
    const QDate today = (m_clock ? m_clock() : QDateTime::currentDateTime()).toLocalTime().date();
    const QVariantMap time{{QStringLiteral("time"), local.time().toString(QStringLiteral("HH:mm"))}};
    QString when;
    if (local.date() == today) {
        when = tr(QStringLiteral("HOME.recent.today"), time);
    } else if (local.date() == today.addDays(-1)) {
        when = tr(QStringLiteral("HOME.recent.yesterday"), time);
    } else {
        const QLocale locale(m_locale ? m_locale() : QString());
        QVariantMap data = time;
        // The date pattern comes from the catalog too, while the locale supplies the names of days
        // and months.
        data[QStringLiteral("date")] = locale.toString(local.date(), tr(QStringLiteral("HOME.recent.dateFormat")));
        when = tr(QStringLiteral("HOME.recent.onDate"), data);
    }
    return tr(entry.kind == Kind::Saved ? QStringLiteral("HOME.recent.saved") : QStringLiteral("HOME.recent.opened"),
              {{QStringLiteral("when"), when}});
}

QString RecentSessions::stateText(FileState state) const
{
    switch (state) {
    case FileState::Available: return {};
    case FileState::Missing: return tr(QStringLiteral("HOME.recent.missing"));
    case FileState::Unreadable: return tr(QStringLiteral("HOME.recent.unreadable"));
    }
    return {};
}

QString RecentSessions::folderOf(const Entry& entry) const
{
    return displayFolder(QFileInfo(entry.path).absolutePath(), m_home);
}

void RecentSessions::emitRowChanged(int row)
{
    // No roles are named, which tells views that all of the row's data may have changed.
    emit dataChanged(index(row), index(row));
}

} // namespace kivora
