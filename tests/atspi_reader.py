#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads Zemba's main window through AT-SPI, as a screen reader does.

  line      prints the main line's text, caret offset and length, "text|caret|length"
  controls  prints a line for each control that a user could not identify: a labelled
            control without a name, anything exposed that is not showing
  chart     prints the keyboard chart as its table reads: the column headers, then a line
            for each row, its name and its cells, each joined by "|", then "rows ok" when
            every cell's index gives back its row and column
  lists     prints a line for each pick-only list: its label, its value as a screen reader
            finds it (the text of the list, where the list has no selected item to offer)
            and the part of that text that is selected, joined by "|"
  list-changes SECONDS
            prints "ready", listens SECONDS for text changes on the lists, then prints a
            line for each, "LABEL|insert|TEXT" or "LABEL|delete|TEXT"
  mini      prints the Mini-edit's text as a JSON string
  mini-changes SECONDS
            reads the Mini-edit's text, prints "ready", listens SECONDS for the text changes
            it is told of, then prints "ok N" when those changes (N of them), made to the text
            read first, give the text it reads then, or what differs
"""
import json
import sys

import pyatspi

TITLE = "Web Hebrew Editor for an English Keyboard"
MINI_TITLE = "Zemba Mini-edit"
CONTROLS = {pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON,
            pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}


def main_window(title=TITLE):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    raise SystemExit(f"no window '{title}' on the accessibility bus")


# Menus that are closed are exposed, not showing, as every toolkit does.
MENUS = {pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_POPUP_MENU,
         pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_SEPARATOR}


def walk(node, parent=None):
    yield node, parent
    # A closed drop-down list is exposed, not showing, under its combo box.
    if node.getRole() in MENUS or node.getRole() == pyatspi.ROLE_COMBO_BOX:
        inside = [c for c in node if c is not None and c.getRole() != pyatspi.ROLE_LIST]
    else:
        inside = [c for c in node if c is not None]
    for child in inside:
        yield from walk(child, node)


def line_field(window):
    # The first editable text, top to bottom: the main line.
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_EDITABLE):
            return node
    raise SystemExit("no editable text in the main window")


def mini_view():
    # The Mini-edit's one text: its view, read-only.
    for node, _ in walk(main_window(MINI_TITLE)):
        if node.getRole() == pyatspi.ROLE_TEXT:
            return node
    raise SystemExit("no text in the Mini-edit")


def mini_changes(seconds):
    from gi.repository import GLib

    view = mini_view()
    text = view.queryText().getText(0, -1)
    changes = []

    def heard(event):
        if event.source == view:
            changes.append((event.type, event.detail1, event.detail2, event.any_data))

    pyatspi.Registry.registerEventListener(heard, "object:text-changed")
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    print("ready", flush=True)
    pyatspi.Registry.start()
    for kind, offset, length, data in changes:
        if kind.endswith(":delete"):
            if text[offset:offset + length] != data:
                print(f"told of {json.dumps(data)} removed at {offset}, where the text held "
                      f"{json.dumps(text[offset:offset + length])}")
                return
            text = text[:offset] + text[offset + length:]
        elif kind.endswith(":insert"):
            text = text[:offset] + data + text[offset:]
    now = view.queryText().getText(0, -1)
    if text != now:
        print(f"the changes told give {json.dumps(text)}; the view reads {json.dumps(now)}")
    else:
        print(f"ok {len(changes)}")


def chart(window):
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_TABLE and node.name == "Hebrew English Characters":
            table = node.queryTable()
            print("|".join(["Letter"] + [table.getColumnHeader(column).name
                                        for column in range(table.nColumns)]))
            wrong = []
            for row in range(table.nRows):
                cells = []
                for column in range(table.nColumns):
                    cells.append(table.getAccessibleAt(row, column).name)
                    index = table.getIndexAt(row, column)
                    if (table.getRowAtIndex(index), table.getColumnAtIndex(index)) != (row, column):
                        wrong.append((row, column))
                print("|".join([table.getRowDescription(row)] + cells))
            print("rows ok" if not wrong else f"cells not found at their index: {wrong}")
            return
    raise SystemExit("no table 'Hebrew English Characters' in the main window")


def label_of(node):
    for r in node.getRelationSet():
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY and r.getNTargets() > 0:
            return r.getTarget(0).name
    return node.name


def lists(window):
    return [node for node, _ in walk(window) if node.getRole() == pyatspi.ROLE_COMBO_BOX
            and not node.getState().contains(pyatspi.STATE_EDITABLE)
            and not any(c is not None and c.getRole() == pyatspi.ROLE_TEXT for c in node)]


def list_changes(window, seconds):
    from gi.repository import GLib

    boxes = {hash(b): label_of(b) for b in lists(window)}
    heard = []

    def changed(event):
        if hash(event.source) in boxes:
            heard.append(f"{boxes[hash(event.source)]}|{event.type.split(':')[-1]}|{event.any_data}")

    pyatspi.Registry.registerEventListener(changed, "object:text-changed")
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    print("ready", flush=True)
    pyatspi.Registry.start()
    for line in heard:
        print(line)


def labelled(node):
    return any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY and r.getNTargets() > 0
               and r.getTarget(0).name for r in node.getRelationSet())


def main():
    if sys.argv[1] == "mini":
        print(json.dumps(mini_view().queryText().getText(0, -1)))
        return
    if sys.argv[1] == "mini-changes":
        mini_changes(float(sys.argv[2]))
        return
    window = main_window()
    if sys.argv[1] == "chart":
        chart(window)
    elif sys.argv[1] == "lists":
        for box in lists(window):
            text = box.queryText()
            start, end = text.getSelection(0) if text.getNSelections() else (0, 0)
            print(f"{label_of(box)}|{text.getText(0, -1)}|{text.getText(start, end)}")
    elif sys.argv[1] == "list-changes":
        list_changes(window, float(sys.argv[2]))
    elif sys.argv[1] == "line":
        text = line_field(window).queryText()
        print(f"{text.getText(0, -1)}|{text.caretOffset}|{text.characterCount}")
    elif sys.argv[1] == "controls":
        expected = {"Expand": pyatspi.ROLE_CHECK_BOX, "Favourite Phrases": pyatspi.ROLE_COMBO_BOX,
                    "Line": pyatspi.ROLE_TEXT, "Status": pyatspi.ROLE_STATUS_BAR}
        for node, parent in walk(window):
            state = node.getState()
            if not state.contains(pyatspi.STATE_SHOWING) and node.getRole() not in MENUS:
                print(f"hidden {node.getRoleName()} '{node.name}' is exposed")
            if parent is not None and node.getRole() == pyatspi.ROLE_FRAME and not node.name:
                print(f"nameless frame under {parent.getRoleName()} '{parent.name}'")
            # A combo box's own field is named by the combo box.
            if parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX:
                continue
            if node.getRole() in CONTROLS and not node.name and not labelled(node):
                print(f"unnamed {node.getRoleName()} under {parent.getRoleName()} '{parent.name}'")
            called = label_of(node) if node.getRole() == pyatspi.ROLE_COMBO_BOX else node.name
            expected.pop(called, None) if expected.get(called) == node.getRole() else None
        for name, role in expected.items():
            print(f"no {role} named '{name}'")


if __name__ == "__main__":
    main()
