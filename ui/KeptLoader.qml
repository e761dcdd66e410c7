import QtQuick

// Builds its content the first time it is needed and keeps it from then on:
// parts that are seldom shown (dialogs, overlays, other routes' controls) cost
// nothing on the way to the first frame, and do not flicker in and out later.
Loader {
    property bool needed: false
    property bool kept: false
    active: needed || kept
    onLoaded: kept = true
}
