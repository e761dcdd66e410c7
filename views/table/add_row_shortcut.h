#pragma once
// Command modifier + n anywhere in a window: the table views put the focus into
// their add row. Watches the window's key events, also those meant for a text
// input that has the focus.
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

namespace kivora {

class AddRowShortcut final : public QObject {
public:
    explicit AddRowShortcut(std::function<void()> triggered, QObject* parent = nullptr);
    ~AddRowShortcut() override;

    QWindow* window() const { return m_window; }
    // False when the window is the one watched already.
    bool setWindow(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_triggered;
    QPointer<QWindow> m_window;
};

} // namespace kivora
