#pragma once
// Whether the sidebar is collapsed, by the window's width class: a narrow
// window (below 1100 px) folds it by itself, a wide one shows it as the stored
// preference says. A collapse or expansion by hand wins while the window stays
// in its width class; only one made in the wide class is the preference.
#include <optional>

namespace kivora {

class SidebarFold {
public:
    static constexpr double kNarrowBelow = 1100;

    // storedCollapsed: the preference, which means the wide state. Until a width
    // is known the window counts as wide.
    explicit SidebarFold(bool storedCollapsed) : m_wideCollapsed(storedCollapsed) {}

    bool collapsed() const { return m_narrow ? m_narrowCollapsed.value_or(true) : m_wideCollapsed; }
    bool narrow() const { return m_narrow; }
    // The state the preference holds.
    bool wideCollapsed() const { return m_wideCollapsed; }

    // A new window width; a change of width class drops a choice made by hand
    // in the narrow class.
    void setWidth(double width)
    {
        const bool narrow = width < kNarrowBelow;
        if (narrow == m_narrow)
            return;
        m_narrow = narrow;
        m_narrowCollapsed.reset();
    }

    // Collapse or expand by hand. True when the preference is to be written
    // (the choice was made in the wide class).
    bool toggle()
    {
        if (m_narrow) {
            m_narrowCollapsed = !collapsed();
            return false;
        }
        m_wideCollapsed = !m_wideCollapsed;
        return true;
    }

private:
    bool m_wideCollapsed;
    bool m_narrow = false;
    std::optional<bool> m_narrowCollapsed;
};

} // namespace kivora
