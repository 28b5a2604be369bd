#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds of a program on the accessibility bus: every object of its
# windows that shows, one per line, indented by depth, with its role, name, description,
# value and text.
#   atspi_dump.py APPLICATION-NAME [SECONDS [WANTED]]
# Waits up to SECONDS (default 30) for the application and a line holding WANTED (default: a
# result, ", result ") to appear.
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Debian 12's bindings call the interface getters deprecated, without a replacement yet.
warnings.simplefilter("ignore", DeprecationWarning)


def text_of(obj):
    iface = obj.get_text_iface()
    if iface is None:
        return ""
    return Atspi.Text.get_text(iface, 0, Atspi.Text.get_character_count(iface))


def value_of(obj):
    iface = obj.get_value_iface()
    if iface is None:
        return ""
    try:
        text = Atspi.Value.get_text(iface)
    except gi.repository.GLib.Error:
        text = None
    return text if text else str(Atspi.Value.get_current_value(iface))


def line_of(obj, depth):
    states = obj.get_state_set()
    if not states.contains(Atspi.StateType.SHOWING):
        return None
    fields = [obj.get_role_name(), "name=" + repr(obj.get_name() or "")]
    for label, content in (
        ("description", obj.get_description()),
        ("value", value_of(obj)),
        ("text", text_of(obj)),
    ):
        if content:
            fields.append(label + "=" + repr(content))
    return "  " * depth + " | ".join(fields)


def dump(obj, depth, out):
    line = line_of(obj, depth)
    if line is None:
        return
    out.append(line)
    for index in range(obj.get_child_count()):
        child = obj.get_child_at_index(index)
        if child is not None:
            dump(child, depth + 1, out)


def find_application(name):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == name:
            return app
    return None


def main():
    name = sys.argv[1]
    patience = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
    wanted = sys.argv[3] if len(sys.argv) > 3 else ", result "
    deadline = time.monotonic() + patience
    lines = []
    while time.monotonic() < deadline:
        try:
            app = find_application(name)
            if app is not None:
                lines = []
                for index in range(app.get_child_count()):
                    window = app.get_child_at_index(index)
                    if window is not None:
                        dump(window, 0, lines)
                # The results come a moment after the window, a menu after its key.
                if any(wanted in line for line in lines):
                    break
        except gi.repository.GLib.Error:
            pass
        time.sleep(0.2)
    print("\n".join(lines))
    return 0 if lines else 1


if __name__ == "__main__":
    sys.exit(main())
