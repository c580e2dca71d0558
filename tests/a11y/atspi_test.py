"""The whole program as a screen reader meets it: the real binary in an X server, read and
worked through the desktop's accessibility bus (AT-SPI), on buses of the test's own.

Run inside tests/e2e/with_xvfb.sh, with BRINDALE_BINARY naming the program.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

# The helper beside this file is imported from the source tree, which stays as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_bus import AccessibilityBus, ended_with_this_process  # noqa: E402

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

BINARY = os.environ["BRINDALE_BINARY"]
RENAME_TITLE = "Customized Input Box"
# Unnamed rows read "none"; the fields of a named row carry its name after the row number.
ROW1_LABEL = "Current Head On-Hand, row 1 name: "
ROW2_LABEL = "Current Head On-Hand, row 2 name: "


def wait_for(condition, what, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {seconds} s")
        time.sleep(0.05)


def descendants(obj):
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def has_state(obj, state):
    return obj.get_state_set().contains(state)


def actions(obj):
    """The actions an object offers: name -> (index, description)."""
    if "Action" not in obj.get_interfaces():
        return {}
    # Debian 12's bindings mark these deprecated, but offer nothing newer in their place.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return {Atspi.Action.get_action_name(obj, i): (i, Atspi.Action.get_action_description(obj, i))
                for i in range(Atspi.Action.get_n_actions(obj))}


def press(obj):
    index, _ = actions(obj)["Press"]
    Atspi.Action.do_action(obj, index)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


class Program:
    """The program, on the buses and in the X server of the test, with a sheet file of its own."""

    def __enter__(self):
        self._scratch = tempfile.TemporaryDirectory(prefix="brindale-a11y-sheet.")
        # A pointer resting where a field will appear would give that field the focus.
        xdotool("mousemove", "0", "0")
        env = dict(os.environ, TEMP=self._scratch.name, QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([BINARY], env=env, stdin=subprocess.DEVNULL,
                                        preexec_fn=ended_with_this_process)
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._scratch.cleanup()
        return False


class ThroughTheAccessibilityBus(unittest.TestCase):
    program = None  # set by main()

    @classmethod
    def setUpClass(cls):
        cls.window = wait_for(cls.find_window, "the window on the accessibility bus")

    @classmethod
    def find_window(cls, title="Brindale"):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_process_id() != cls.program.process.pid:
                continue
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == title:
                    return window
        return None

    def object_named(self, name, root=None):
        for obj in descendants(root or self.window):
            if obj.get_name() == name:
                return obj
        return None

    def fields(self):
        """The fields on show: one-line number fields and the note boxes."""
        return [o for o in descendants(self.window)
                if o.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY) and has_state(o, Atspi.StateType.SHOWING)]

    def rename_box(self):
        """The name box, once its edit has the keyboard, and that edit."""
        box = wait_for(lambda: self.find_window(RENAME_TITLE), "the input box")
        edit = next(o for o in descendants(box) if o.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY))
        wait_for(lambda: has_state(edit, Atspi.StateType.FOCUSED), "the focus in the input box")
        return box, edit

    def test_every_field_has_a_name_of_its_own_and_results_are_read_only(self):
        fields = self.fields()
        self.assertEqual(len(fields), 74, "71 number fields on show and 3 note boxes")
        names = [f.get_name() for f in fields]
        self.assertNotIn("", names)
        self.assertEqual(len(set(names)), len(names), "no two fields share a name")

        # A result says so, and is read as one: read-only, not editable, not focusable, not
        # sensitive. An input is editable and focusable, and not read-only.
        numbers = [f for f in fields if not has_state(f, Atspi.StateType.MULTI_LINE)]
        self.assertEqual(len(numbers), 71)
        results = [f for f in numbers if f.get_description().startswith("Read-only result")]
        self.assertEqual(len(results), 31)
        for f in numbers:
            typed_into = f not in results
            if typed_into:
                self.assertTrue(f.get_description().startswith("Input, "), f.get_name())
            for state in (Atspi.StateType.SENSITIVE, Atspi.StateType.ENABLED, Atspi.StateType.EDITABLE,
                          Atspi.StateType.FOCUSABLE):
                self.assertEqual(has_state(f, state), typed_into, f"{f.get_name()}: {state.value_nick}")
            self.assertEqual(has_state(f, Atspi.StateType.READ_ONLY), not typed_into,
                             f"{f.get_name()}: read-only")
            # The figure is read as the field's text, a result's as an input's.
            self.assertRegex(Atspi.Text.get_text(f, 0, -1), r"^-?[0-9]+(\.[0-9]+)?$", f.get_name())
        for note in (f for f in fields if has_state(f, Atspi.StateType.MULTI_LINE)):
            self.assertTrue(has_state(note, Atspi.StateType.READ_ONLY), note.get_name())

    def test_every_label_that_acts_on_a_click_offers_press(self):
        labels = [o for o in descendants(self.window) if o.get_role() == Atspi.Role.LABEL]
        pressable = {o.get_name(): actions(o)["Press"][1] for o in labels if "Press" in actions(o)}
        self.assertEqual(len(pressable), 17, sorted(pressable))
        self.assertIn("Tons DM Available", pressable)
        self.assertEqual(sum(" row " in name and " name: " in name for name in pressable), 16)
        for name, description in pressable.items():
            self.assertTrue(description, f"{name}: the action says what it does")
        self.assertNotIn("Press", actions(self.object_named("Matching Your Forage Supplies to Needs")))

    def test_press_on_a_description_label_and_f2_in_a_row_name_the_row(self):
        # Through the label's action, and the name accepted with the box's OK button.
        press(wait_for(lambda: self.object_named(ROW1_LABEL + "none"), "the first row's label"))
        box, edit = self.rename_box()
        self.assertEqual(edit.get_name(), "New name")
        xdotool("type", "--delay", "20", "Heifers")
        press(self.object_named("OK", box))
        wait_for(lambda: self.object_named(ROW1_LABEL + "Heifers"), "the label named")
        wait_for(lambda: self.find_window(RENAME_TITLE) is None, "the input box closed")
        for column in ("Head", "Avg. Weight", "Lbs. DM/ Head/day", "Tons Total DM Req'd"):
            self.assertIsNotNone(self.object_named(f"Current Head On-Hand, row 1 (Heifers), {column}"), column)

        # From the keyboard: F2 in one of the row's fields, Enter in the box.
        field = self.object_named("Current Head On-Hand, row 2, Avg. Weight")
        self.assertIn("F2", field.get_description())
        Atspi.Component.grab_focus(field)
        wait_for(lambda: has_state(field, Atspi.StateType.FOCUSED), "the focus in the field")
        xdotool("key", "F2")
        self.rename_box()
        xdotool("type", "--delay", "20", "Steers")
        xdotool("key", "Return")
        wait_for(lambda: self.object_named(ROW2_LABEL + "Steers"), "the second row named")
        self.assertIsNotNone(self.object_named("Current Head On-Hand, row 2 (Steers), Head"))
        wait_for(lambda: has_state(field, Atspi.StateType.FOCUSED), "the focus back in the field")


def main():
    # Killed from outside (a timeout), the test still stops what it started on the way out.
    def interrupted(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupted)
    with AccessibilityBus(), Program() as program:
        ThroughTheAccessibilityBus.program = program
        result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
