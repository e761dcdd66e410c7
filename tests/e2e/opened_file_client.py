#!/usr/bin/env python3
"""Reads, through the accessibility bus, what the planner shows after it was
started with a file on its command line.

Usage: opened_file_client.py PID CASE
CASE is one of
  session   a session file with the athlete "Adler": the athletes view shows him
  csv       an athlete list, one row rejected: the athletes view with the import report
  broken    not a session file: the home view with its invalid-file message
"""
import json
import os
import sys
import time

import pyatspi

PID = int(sys.argv[1])
CASE = sys.argv[2]
CATALOGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "l10n", "catalogs")
with open(os.path.join(CATALOGS, "de.json"), encoding="utf-8") as f:
    DE = json.load(f)


# An instrumented build (scripts/leak-check.sh) runs several times slower.
TIME_SCALE = float(os.environ.get("KIVORA_TEST_TIME_SCALE", "1"))


def wait_for(what, probe, timeout=20.0):
    end = time.monotonic() + timeout * TIME_SCALE
    error = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # noqa: BLE001 - a stale object while the tree changes
            error = e
        time.sleep(0.2)
    raise AssertionError("timed out waiting for %s%s" % (what, " (%s)" % error if error else ""))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def showing(node):
    state = node.getState()
    return state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)


def descendants(node):
    out = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            out.append(child)
            out.extend(descendants(child))
    return out


def texts(root):
    """The name and, where there is one, the text of every showing object."""
    out = []
    for node in descendants(root):
        if not showing(node):
            continue
        out.append((node.getRole(), node.name))
        try:
            text = node.queryText()
            out.append((node.getRole(), text.getText(0, text.characterCount)))
        except NotImplementedError:
            pass
    return out


def shows(root, wanted, role=None):
    return any(wanted in t for r, t in texts(root) if role is None or r == role)


def main():
    app = wait_for("the planner on the accessibility bus", application)
    window = wait_for("the main window", lambda: app.childCount and app.getChildAtIndex(0))
    by_sex = DE["ATHLETES"]["filter"]["bySex"]
    home_title = DE["HOME"]["title"]
    if CASE == "session":
        wait_for("the athletes view", lambda: shows(window, by_sex, pyatspi.ROLE_PUSH_BUTTON))
        wait_for("the athlete Adler of the session", lambda: shows(window, "Adler"))
    elif CASE == "csv":
        wait_for("the athletes view", lambda: shows(window, by_sex, pyatspi.ROLE_PUSH_BUTTON))
        created = DE["ATHLETES"]["import"]["created"] + ": 2"
        rejected = DE["ATHLETES"]["import"]["report"]["rejectedOne"]
        report = wait_for("the import report", lambda: next(
            (t for r, t in texts(window) if r == pyatspi.ROLE_ALERT and t), None))
        assert created in report and rejected in report, "the import report says %r" % report
        wait_for("the imported athlete Bergström", lambda: shows(window, "Bergström"))
    elif CASE == "broken":
        message = DE["HOME"]["session"]["error"]["invalid_format"]
        wait_for("the invalid-file message on the home view", lambda: shows(window, message))
        assert shows(window, home_title, pyatspi.ROLE_HEADING), "the home view is not showing"
        assert not shows(window, by_sex, pyatspi.ROLE_PUSH_BUTTON), "the athletes view is showing"
    else:
        raise SystemExit("unknown case %s" % CASE)
    print("opened file (%s): as expected" % CASE)


if __name__ == "__main__":
    main()
