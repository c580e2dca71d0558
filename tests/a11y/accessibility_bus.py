"""A session bus and an accessibility bus of the test's own, as a desktop provides them to a
screen reader, started and stopped by the test.

The session bus is private and starts nothing on demand, so every process behind it is one
that this module started. The accessibility bus comes from at-spi2-core's launcher, as on a
desktop; the processes it and its bus start (the bus daemon, the registry) lose their parent
on the way, or when it stops, so this process adopts them as a subreaper and reaps them:
nothing is left behind, not even a zombie.
"""

import ctypes
import os
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36
_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

_SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def ended_with_this_process():
    """Run in a child before it starts: it is sent SIGTERM if this process dies first, so a
    test killed from outside leaves no bus behind."""
    ctypes.CDLL(None).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _spawn(args, **kwargs):
    # Never the test's own output: a bus that holds it open would keep a caller waiting.
    return subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=ended_with_this_process, **kwargs)


def _wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not come within {seconds} s")
        time.sleep(0.05)


class AccessibilityBus:
    """Use with `with`: inside, DBUS_SESSION_BUS_ADDRESS names the private session bus, on
    which the accessibility bus is found, and a screen reader is announced as running."""

    def __enter__(self):
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "cannot adopt the buses' children")
        self._folder = tempfile.TemporaryDirectory(prefix="brindale-a11y.")
        self._saved = {k: os.environ.get(k) for k in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                                                      "GSETTINGS_BACKEND", "AT_SPI_BUS_ADDRESS")}
        self._processes = []
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        folder = self._folder.name
        config = os.path.join(folder, "session.conf")
        with open(config, "w") as f:
            f.write(_SESSION_CONFIG.format(folder=folder))
        # The launcher puts the accessibility bus's socket in the runtime folder.
        os.environ["XDG_RUNTIME_DIR"] = folder
        # No settings daemon: the launcher would ask one whether accessibility is on.
        os.environ["GSETTINGS_BACKEND"] = "memory"
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

        read_end, write_end = os.pipe()
        bus = _spawn(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                      f"--print-address={write_end}"], pass_fds=[write_end])
        self._processes.append(bus)
        os.close(write_end)
        with os.fdopen(read_end) as r:
            address = r.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

        self._processes.append(_spawn([_LAUNCHER, "--launch-immediately"]))
        self._session = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        _wait_for(lambda: self._has_owner("org.a11y.Bus"), 30, "the accessibility bus")
        # What a screen reader announces when it starts: programs open up to it.
        self._session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                                GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                                       GLib.Variant("b", True))),
                                None, Gio.DBusCallFlags.NONE, 5000, None)

    def _has_owner(self, name):
        reply = self._session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                                        Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    def __exit__(self, *exc):
        session = getattr(self, "_session", None)
        if session is not None and not session.is_closed():
            try:
                session.close_sync(None)
            except GLib.Error:
                pass  # the bus went first: the test was stopped from outside
        # The launcher first, which stops its bus; then the session bus.
        for p in reversed(self._processes):
            if p.poll() is None:
                p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self._reap_adopted()
        for k, v in self._saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
        self._folder.cleanup()
        return False

    @staticmethod
    def _adopted():
        """The pids of this process's children, which are the buses' orphans once the
        processes started here have been waited for."""
        me = os.getpid()
        children = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            # The name is in parentheses and may hold blanks; the parent follows the state.
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
            if ppid == me:
                children.append(int(entry))
        return children

    def _reap_adopted(self):
        deadline = time.monotonic() + 10
        while True:
            orphans = self._adopted()
            if not orphans:
                return
            for pid in orphans:
                try:
                    done, _ = os.waitpid(pid, os.WNOHANG)
                    if not done and time.monotonic() > deadline:
                        os.kill(pid, signal.SIGKILL)
                except ChildProcessError:
                    pass
            time.sleep(0.05)
