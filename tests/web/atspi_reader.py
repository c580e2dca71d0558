"""A browser's pages as a screen reader on Linux meets them: read and worked through the
accessibility bus (AT-SPI), on buses of the test's own (tests/a11y/accessibility_bus.py).

Started by the browser tests (screen_reader.js), and spoken to over its standard input and
output, a request and its answer one JSON line each. The first line it writes, before any
request, holds what a browser needs in its environment to publish its tree on these buses:

    {"env": {"DBUS_SESSION_BUS_ADDRESS": ..., ...}}

Each request is {"id": N, "op": NAME, ...} and is answered {"id": N, "value": ...} or
{"id": N, "error": TEXT}. The requests:

    document {url, seconds}  the shown page at this address, once the browser publishes it: a node
    tree {node}              the node and every node below it, each once, parents first
    focus {node}             the node takes the focus, as a screen reader moves it
    act {node, action}       the node's action of that name is done, as a screen reader does it;
                             with no name, its first
    events {}                the nodes the browser announced as taking the focus since the last
                             asking, in order

A node is {"id", "parent", "role", "name", "description", "text", "states", "actions"}: the
role as AT-SPI names it ("entry", "push button"), the states by their AT-SPI names ("editable",
"read-only", "focused"), the text that the node's text interface holds of its own (the
characters that stand for its children left out), the names of its actions. Ids stay the same
for the same object. The buses, and everything they started, end with this process, at the end
of its input.
"""

import json
import os
import sys
import time
import warnings

# The helper beside the desktop's test, imported from the source tree, which stays as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
from accessibility_bus import AccessibilityBus  # noqa: E402

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Debian 12's bindings mark the interfaces' own calls deprecated, but offer nothing newer in
# their place.
warnings.simplefilter("ignore", DeprecationWarning)

# What an object's text interface puts for each child it embeds.
_EMBEDDED = "\ufffc"


def _pause(seconds):
    """A wait in which the bus's messages are still handled: the programs that come and go, and
    the browser's announcements."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.01)


class Reader:
    def __init__(self):
        self._objects = {}
        self._ids = {}
        self._events = []
        self._listener = Atspi.EventListener.new(self._focus_changed)
        self._listener.register("object:state-changed:focused")

    def _id(self, obj):
        # An object is its application's name on the bus and its path there.
        key = (obj.app.bus_name if obj.app else "", obj.path)
        if key not in self._ids:
            self._ids[key] = len(self._ids) + 1
            self._objects[self._ids[key]] = obj
        return self._ids[key]

    def _node(self, i):
        obj = self._objects.get(i)
        if obj is None:
            raise KeyError(f"no node {i}")
        return obj

    def _focus_changed(self, event):
        if not event.detail1:
            return
        try:
            self._events.append(self._describe(event.source, None))
        except GLib.Error:
            pass  # gone as it was announced

    @staticmethod
    def _children(obj):
        for i in range(obj.get_child_count()):
            child = obj.get_child_at_index(i)
            if child is not None:
                yield child

    def _describe(self, obj, parent):
        interfaces = obj.get_interfaces()
        text = None
        if "Text" in interfaces:
            text = Atspi.Text.get_text(obj, 0, -1).replace(_EMBEDDED, "")
        actions = []
        if "Action" in interfaces:
            actions = [Atspi.Action.get_action_name(obj, i) for i in range(Atspi.Action.get_n_actions(obj))]
        if parent is None:
            up = obj.get_parent()
            parent = self._id(up) if up is not None else None
        return {
            "id": self._id(obj), "parent": parent, "role": obj.get_role_name(), "name": obj.get_name() or "",
            "description": obj.get_description() or "", "text": text,
            "states": sorted(s.value_nick for s in obj.get_state_set().get_states()),
            "actions": actions,
        }

    # ---- the requests ----

    def document(self, url, seconds=30):
        """The document showing this address. A browser that has just been started, or has just
        gone to the address, publishes it a moment later."""
        deadline = time.monotonic() + seconds
        while True:
            found = []
            desktop = Atspi.get_desktop(0)
            for app in self._children(desktop):
                found += [d for d in self._documents(app) if self._address(d) == url]
            shown = [d for d in found if d.get_state_set().contains(Atspi.StateType.SHOWING)]
            if len(shown) == 1:
                return self._describe(shown[0], None)
            if len(shown) > 1:
                raise RuntimeError(f"{len(shown)} documents of {url} are shown")
            if time.monotonic() > deadline:
                raise RuntimeError(f"no shown document of {url} on the accessibility bus within {seconds} s "
                                   f"({len(found)} not shown)")
            _pause(0.1)

    def _documents(self, obj):
        for child in self._children(obj):
            if child.get_role() == Atspi.Role.DOCUMENT_WEB:
                yield child
            else:
                yield from self._documents(child)

    @staticmethod
    def _address(document):
        # Firefox names it DocURL, WebKit URI.
        attributes = Atspi.Document.get_document_attributes(document) or {}
        return attributes.get("DocURL") or attributes.get("URI")

    def tree(self, node):
        root = self._node(node)
        # What this process keeps of the tree is kept up to date by the browser's announcements,
        # which a browser may leave out; the tree is read afresh.
        root.clear_cache()
        nodes = [self._describe(root, None)]
        pending = [root]
        while pending:
            obj = pending.pop()
            parent = self._id(obj)
            for child in self._children(obj):
                nodes.append(self._describe(child, parent))
                pending.append(child)
        return nodes

    def focus(self, node):
        if not Atspi.Component.grab_focus(self._node(node)):
            raise RuntimeError(f"node {node} refused the focus")
        return True

    def act(self, node, action=None):
        obj = self._node(node)
        names = [Atspi.Action.get_action_name(obj, i) for i in range(Atspi.Action.get_n_actions(obj))] \
            if "Action" in obj.get_interfaces() else []
        if not names:
            raise RuntimeError(f"node {node} ({obj.get_role_name()} {obj.get_name()!r}) offers no action")
        index = 0 if action is None else names.index(action) if action in names else -1
        if index < 0:
            raise RuntimeError(f"node {node} offers no action {action} (only {names})")
        if not Atspi.Action.do_action(obj, index):
            raise RuntimeError(f"node {node}: the action {names[index]} was refused")
        return names[index]

    def events(self):
        taken, self._events = self._events, []
        return taken


def main():
    with AccessibilityBus():
        names = ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND")
        print(json.dumps({"env": {n: os.environ[n] for n in names}}), flush=True)
        reader = Reader()
        loop = GLib.MainLoop()

        # The requests are read as the loop runs, which delivers the browser's announcements
        # in between; a line may come in pieces, or several at once.
        pending = b""

        def answer(line):
            asked = json.loads(line)
            try:
                args = {k: v for k, v in asked.items() if k not in ("id", "op")}
                reply = {"id": asked["id"], "value": getattr(reader, asked["op"])(**args)}
            except Exception as error:  # noqa: BLE001 - every failure is the asker's to report
                reply = {"id": asked["id"], "error": f"{type(error).__name__}: {error}"}
            sys.stdout.write(json.dumps(reply) + "\n")
            sys.stdout.flush()

        def readable(fd, condition):
            nonlocal pending
            chunk = os.read(fd, 65536)
            if not chunk:
                loop.quit()
                return False
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                answer(line)
            return True

        GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, sys.stdin.fileno(), GLib.IOCondition.IN | GLib.IOCondition.HUP,
                              readable)
        loop.run()


if __name__ == "__main__":
    main()
