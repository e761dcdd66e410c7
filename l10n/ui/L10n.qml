import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The text component: shows the first of its keys that the catalog knows,
// formatted with data; marked-up texts as rich text whose links open outside.
// It takes no child objects: "data" is the placeholder values here, not the
// default property of an Item.
Label {
    id: control

    property var i18n
    property var fallback
    property var data
    property bool markdown: false
    property string locale
    property string tag
    property string context

    readonly property bool richText: markdown || tag.length > 0
    // The keys' texts through Qt's translation path, so that a language switch
    // or a newly arrived catalog shows them anew.
    readonly property var texts: (Array.isArray(i18n) ? i18n : (i18n === undefined || i18n === null ? [] : [i18n]))
                                 .map(key => qsTrId(String(key)))
    // The text as resolved (rich text without the link style).
    readonly property string shown: I18n.resolve(i18n, fallback, data, markdown, locale, tag, context, texts)

    // Rich text ignores linkColor; a style sheet gives links the accent colour.
    text: richText ? "<style>a { color: " + Material.accent + "; }</style>" + shown : shown
    textFormat: richText ? Text.RichText : Text.PlainText
    wrapMode: markdown ? Text.Wrap : Text.NoWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: richText
        ? I18n.resolve(i18n, fallback, data, false, locale, "", context, texts)
        : text

    onLinkActivated: link => Host.openAddress(link)
}
