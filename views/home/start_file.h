#pragma once
// A file handed to the program when it starts (its command line, a file
// manager's "Open with"). The home view opens it as its cards would; it is
// offered to the first load of the window content only, and taken once.
#include <QObject>
#include <QString>
#include <utility>

namespace kivora {

class ContentScope;

class StartFile final : public QObject {
    Q_OBJECT
public:
    explicit StartFile(QString path, QObject* parent = nullptr) : QObject(parent), m_path(std::move(path)) {}

    // The path, once; "" after that (another showing of the home view opens
    // nothing). The object goes once taken.
    QString take()
    {
        deleteLater();
        return std::exchange(m_path, QString());
    }

    // Puts a pending path into the scope of a content load and clears it, so
    // that a later reload of the content does not open the file again.
    static void offer(ContentScope& scope, QString& pending);

private:
    QString m_path;
};

} // namespace kivora
