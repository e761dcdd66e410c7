// qmllint disable unused-imports
// The QML modules the window content imports. The host reads this list and
// loads their plugin libraries before anything else (Host::start): a plugin
// that QML loaded later would wait for the dynamic loader behind the OpenGL
// driver. A module missing here still works; it only costs start time.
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
