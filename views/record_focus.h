#pragma once
// The record the next view is to show and focus: the check view's "Show" leaves
// it here, navigates, and the view of that route takes it once it is built (the
// route change empties the shared filters first, so a search text travels with
// the request). One per content scope.
#include <QObject>
#include <QString>
#include <optional>

namespace kivora {

class RecordFocus final : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString path;    // the route whose view takes it ("/athletes", "/teams", "/pools")
        QString uuid;    // the record to focus; "" for a record without one
        int index = -1;  // its place in its list when the request was made
        QString search;  // the search text to set; "" to leave it empty
    };

    explicit RecordFocus(QObject* parent = nullptr) : QObject(parent) {}

    void request(Request r) { m_request = std::move(r); }
    // The request for this route, now taken; nothing when there is none (a
    // request for another route is dropped: it was never taken up).
    std::optional<Request> take(const QString& path)
    {
        std::optional<Request> r;
        r.swap(m_request);
        if (r && r->path != path)
            r.reset();
        return r;
    }

private:
    std::optional<Request> m_request;
};

} // namespace kivora
