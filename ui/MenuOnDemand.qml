import QtQuick
import QtQuick.Controls

// The menu a button opens, made the first time it opens and kept from then on:
// a header that shows the button carries no menu, no menu items and no check
// indicators with their images until the user asks for them.
QtObject {
    id: lazy
    required property Item control
    // Makes the menu (a Menu); the control becomes its parent.
    property Component menu
    // The menu, once made.
    property Menu made: null

    // Opens the menu below the control.
    function popup() {
        if (lazy.made === null)
            lazy.made = lazy.menu.createObject(lazy.control) as Menu
        lazy.made.popup(lazy.control, 0, lazy.control.height)
    }
}
