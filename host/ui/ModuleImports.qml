// qmllint disable unused-imports
// The QML modules the window content imports, loaded before the content: the
// host starts its graphics warm-up after this, and loading a module's plugin
// would otherwise wait for the dynamic loader behind it.
import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Templates
import QtQuick.Layouts
import Kivora

QtObject {}
