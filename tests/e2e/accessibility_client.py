#!/usr/bin/env python3
"""Drives the running planner through the accessibility bus alone: no mouse, no
key events, only what a screen reader sees (names, roles, states) and does
(the accessible actions, the text of an input).

Usage: accessibility_client.py PID SESSION_FILE
PID is the planner's process; SESSION_FILE a session whose only pool breaks a
rule, so that saving asks for a confirmation. It is loaded and saved back.
"""
import json
import os
import sys
import time

import pyatspi

PID = int(sys.argv[1])
SESSION = os.path.abspath(sys.argv[2])
CATALOGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "l10n", "catalogs")


def catalog(lang):
    with open(os.path.join(CATALOGS, lang + ".json"), encoding="utf-8") as f:
        return json.load(f)


DE, EN = catalog("de"), catalog("en")


# An instrumented build (scripts/leak-check.sh) runs several times slower.
TIME_SCALE = float(os.environ.get("KIVORA_TEST_TIME_SCALE", "1"))


def wait_for(what, probe, timeout=15.0):
    """The probe's first true value; objects may vanish while the tree changes."""
    end = time.monotonic() + timeout * TIME_SCALE
    error = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # noqa: BLE001 - a stale object while the tree changes
            error = e
        time.sleep(0.1)
    raise AssertionError("timed out waiting for %s%s" % (what, " (%s)" % error if error else ""))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def descendants(node):
    out = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        out.append(child)
        out.extend(descendants(child))
    return out


def has(node, state):
    return node.getState().contains(state)


def showing(node):
    return has(node, pyatspi.STATE_SHOWING) and has(node, pyatspi.STATE_VISIBLE)


def controls(root, role=None, name=None):
    """Showing objects below root, optionally of one role and one name."""
    return [n for n in descendants(root)
            if showing(n) and (role is None or n.getRole() == role) and (name is None or n.name == name)]


def one(root, role, name):
    found = controls(root, role, name)
    return found[0] if len(found) == 1 else None


def wait_one(root, role, name):
    return wait_for("one showing %s named %r" % (role, name), lambda: one(root, role, name))


def act(node, *names):
    """Runs the first of the named accessible actions the object offers."""
    action = node.queryAction()
    offered = [action.getName(i) for i in range(action.nActions)]
    for wanted in names:
        for i, have in enumerate(offered):
            if have.lower() == wanted.lower():
                assert action.doAction(i), "action %s of %r refused" % (have, node.name)
                return
    raise AssertionError("%r offers %s, none of %s" % (node.name, offered, names))


def press(node):
    act(node, "Press")


def enabled(node):
    return has(node, pyatspi.STATE_ENABLED) and has(node, pyatspi.STATE_SENSITIVE)


def check_buttons_named(root, where):
    buttons = controls(root, pyatspi.ROLE_PUSH_BUTTON)
    assert buttons, "no push button showing on %s" % where
    unnamed = [b for b in buttons if not b.name.strip()]
    assert not unnamed, "%d of %d push buttons on %s have no name" % (len(unnamed), len(buttons), where)
    print("%s: %d push buttons, all named: %s" % (where, len(buttons), sorted(b.name for b in buttons)))
    return buttons


def choose_file(app, window, path, accept):
    """Qt's own file dialog: the path into its file name input, then its accept button."""
    chooser = wait_for("the file dialog", lambda: next(
        (w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w is not None and w != window
         and showing(w)), None))
    field = wait_for("the file name input", lambda: next(
        (n for n in controls(chooser, pyatspi.ROLE_TEXT) if has(n, pyatspi.STATE_EDITABLE)), None))
    field.queryEditableText().setTextContents(path)
    press(wait_for("the dialog's %s button" % accept[0], lambda: next(
        (b for b in controls(chooser, pyatspi.ROLE_PUSH_BUTTON) if b.name in accept), None)))
    wait_for("the file dialog to close", lambda: not showing(chooser))


def main():
    app = wait_for("the planner on the accessibility bus", application)
    window = wait_for("the main window", lambda: app.childCount and app.getChildAtIndex(0))
    PB = pyatspi.ROLE_PUSH_BUTTON
    nav = DE["NAV"]

    # Home: every push button named; the data views' items disabled without a session.
    wait_one(window, PB, DE["HOME"]["fresh"]["title"])
    check_buttons_named(window, "home view and frame")
    athletes = wait_one(window, PB, nav["athletes"])
    assert not has(athletes, pyatspi.STATE_ENABLED) and not has(athletes, pyatspi.STATE_SENSITIVE), \
        "'%s' is reported enabled before a session" % nav["athletes"]

    # The settings item's action shows the settings view.
    press(wait_one(window, PB, nav["settings"]))
    settings = DE["SETTINGS"]
    wait_for("the settings view", lambda: one(window, pyatspi.ROLE_HEADING, settings["title"]))
    check_buttons_named(window, "settings view and frame")

    # Both settings change through their toggle action, and back.
    for label in (settings["autoSave"]["label"], settings["officialMode"]["label"]):
        switch = wait_for("the switch %r" % label, lambda: next(iter(controls(window, name=label)), None))
        before = has(switch, pyatspi.STATE_CHECKED)
        for expected in (not before, before):
            act(switch, "Toggle", "Press")
            wait_for("%r %s" % (label, "checked" if expected else "unchecked"),
                     lambda: has(switch, pyatspi.STATE_CHECKED) == expected)
    print("settings: both switches toggled through their action")

    # Theme: the footer button's action cycles the theme; its name follows.
    themes = set(DE["NAV"]["theme"].values())
    theme = wait_for("the theme button", lambda: next((b for b in controls(window, PB) if b.name in themes), None))
    old = theme.name
    press(theme)
    wait_for("another theme", lambda: next((b for b in controls(window, PB) if b.name in themes), None).name != old)
    print("theme: %r -> another theme" % old)

    # Language: the footer button's action switches to English and back.
    press(wait_one(window, PB, DE["NAV"]["switchToLocale"]["en"]))
    wait_one(window, PB, EN["NAV"]["settings"])
    press(wait_one(window, PB, EN["NAV"]["switchToLocale"]["de"]))
    wait_one(window, PB, nav["settings"])
    print("language: switched to English and back to German through the footer button")

    # Start fresh from the home view: the data views' items become enabled.
    press(wait_one(window, PB, nav["home"]))
    press(wait_one(window, PB, DE["HOME"]["fresh"]["title"]))
    wait_for("'%s' enabled after a fresh start" % nav["athletes"],
             lambda: enabled(one(window, PB, nav["athletes"])))
    check_buttons_named(window, "athletes route and frame in a session")

    # Load a session (replacing the fresh one): the confirmation and Qt's own
    # file dialog, both through the bus.
    press(wait_one(window, PB, nav["home"]))
    press(wait_one(window, PB, DE["HOME"]["session"]["title"]))
    replace = wait_one(window, pyatspi.ROLE_DIALOG, DE["HOME"]["confirmReplace"]["title"])
    press(wait_one(replace, PB, DE["HOME"]["confirmReplace"]["continue"]))
    choose_file(app, window, SESSION, ("Öffnen", "Open"))

    # Saving a pool that breaks a rule asks first; "Abbrechen" closes the question.
    press(wait_one(window, PB, DE["COMMON"]["save"]))
    question = wait_one(window, pyatspi.ROLE_DIALOG, DE["COMMON"]["saveConfirm"]["title"])
    check_buttons_named(question, "the save confirmation")
    press(wait_one(question, PB, DE["COMMON"]["saveConfirm"]["cancel"]))
    wait_for("the save confirmation to close",
             lambda: not controls(window, pyatspi.ROLE_DIALOG, DE["COMMON"]["saveConfirm"]["title"]))
    print("save confirmation: announced with its title, closed through its cancel button")

    # Save after all, through the confirmation's save button: the session goes
    # back into the file it came from, without a dialog.
    with open(SESSION, encoding="utf-8") as f:
        before = json.load(f)
    press(wait_one(window, PB, DE["COMMON"]["save"]))
    question = wait_one(window, pyatspi.ROLE_DIALOG, DE["COMMON"]["saveConfirm"]["title"])
    press(wait_one(question, PB, DE["COMMON"]["saveConfirm"]["save"]))

    def saved():
        with open(SESSION, encoding="utf-8") as f:
            text = f.read()
        return json.loads(text) if text and json.loads(text).get("savedAt") != before.get("savedAt") else None
    after = wait_for("the session saved again", saved)
    assert [a.get("uuid") for a in after.get("athletes", [])] == ["a1"], after
    print("save: written through the confirmation's save button")

    # Every route through its sidebar item; each shows its own header controls.
    search = DE["COMMON"]["search"]
    routes = [
        ("athletes", lambda: one(window, PB, DE["ATHLETES"]["filter"]["bySex"])),
        ("teams", lambda: controls(window, name=search) and not controls(window, PB, DE["ATHLETES"]["filter"]["bySex"])),
        ("classes", lambda: one(window, PB, DE["CLASSES"]["resetToOfficialClasses"])),
        ("pools", lambda: not controls(window, name=search)),
        ("settings", lambda: one(window, pyatspi.ROLE_HEADING, DE["SETTINGS"]["title"])),
        ("home", lambda: one(window, pyatspi.ROLE_HEADING, DE["HOME"]["title"])),
    ]
    for route, shown in routes:
        press(wait_one(window, PB, nav[route]))
        wait_for("the %s route" % route, shown)
        check_buttons_named(window, "%s route" % route)
    print("accessibility bus: all checks passed")


if __name__ == "__main__":
    main()
