#pragma once
// The session files last loaded or saved, newest first, at most eight, kept in
// the preferences so that they survive a restart. Each entry knows whether its
// file can still be read; the texts the home view shows come from the catalog.
#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace kivora {

class TextStorage;

class RecentSessions final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int kLimit = 8;

    enum Role {
        PathRole = Qt::UserRole + 1,
        FileNameRole,
        FolderRole,     // the folder for people: below the home folder without it
        KindRole,       // "opened" or "saved"
        AtRole,         // when, as a QDateTime (invalid when unknown)
        StateRole,      // "available", "missing" or "unreadable"
        AvailableRole,  // bool
        WhenTextRole,   // "gespeichert heute 14:05"
        StateTextRole,  // "" while available
        AccessibleNameRole, // file name, folder, when and state, joined by ", "
    };
    enum class Kind { Opened, Saved };
    enum class FileState { Available, Missing, Unreadable };

    using Clock = std::function<QDateTime()>;
    // Looks a message key up in the current language and fills its placeholders.
    using Translate = std::function<QString(const QString& key, const QVariantMap& data)>;

    // Reads the stored list; a stored value that cannot be read gives an empty list.
    RecentSessions(TextStorage& preferences, Clock clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_entries.size()); }
    QString path(int row) const;
    FileState state(int row) const;

    // A session file was loaded from or saved to this absolute path: it moves to
    // the top (or joins there, pushing the oldest out beyond the limit). A path
    // that is not absolute is not taken.
    void noteOpened(const QString& path);
    void noteSaved(const QString& path);
    Q_INVOKABLE void remove(int row);
    // Looks at every file again; rows whose state changed report it.
    Q_INVOKABLE void refresh();
    // Looks at one file again; true when it can be read.
    bool recheck(int row);

    // The text roles follow the translation; call retranslate when the language
    // or the catalog changed.
    void setTranslate(Translate translate, std::function<QString()> locale);
    void retranslate();
    // Folders below this one are shown without it (the user's home by default).
    void setHomeFolder(const QString& home);

    static QString storageKeyName();
    static FileState probe(const QString& path);
    static QString displayFolder(const QString& folder, const QString& home);

signals:
    void countChanged();

private:
    struct Entry {
        QString path;
        Kind kind = Kind::Opened;
        QDateTime at; // UTC
        FileState state = FileState::Available;
    };

    void note(const QString& path, Kind kind);
    void load();
    void store() const;
    QString tr(const QString& key, const QVariantMap& data = {}) const;
    QString whenText(const Entry& entry) const;
    QString stateText(FileState state) const;
    QString folderOf(const Entry& entry) const;
    void emitRowChanged(int row);

    TextStorage& m_preferences;
    Clock m_clock;
    Translate m_translate;
    std::function<QString()> m_locale;
    QString m_home;
    std::vector<Entry> m_entries;
};

} // namespace kivora
