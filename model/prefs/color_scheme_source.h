#pragma once
// The operating system's colour-scheme preference, as the theme needs it: dark or
// not, and a notification when that changes. The desktop observer lives in the UI
// layer; tests set the value by hand.
#include <QObject>

namespace kivora {

class ColorSchemeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isDark() const = 0;

signals:
    void changed();
};

// A source whose value is set from outside (tests, and platforms without one).
class ManualColorScheme final : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit ManualColorScheme(bool dark = false, QObject* parent = nullptr)
        : ColorSchemeSource(parent), m_dark(dark) {}
    bool isDark() const override { return m_dark; }
    void setDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        emit changed();
    }

private:
    bool m_dark;
};

} // namespace kivora
