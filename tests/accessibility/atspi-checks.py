#!/usr/bin/python3
"""The workstation through AT-SPI, as a screen reader and voice control see it.

Run by atspi-test.sh on a virtual display with a window manager and the accessibility bus up; it
starts the workstation (the command after the options) on a form that has a V error and a
warning. Each check prints one line, "ok" or "FAILED", and under a failure what a user of
assistive technology would miss; the exit status is 1 when any check failed. With
ATSPI_TEST_TRACE=1 every key sent and every focus announced is printed too.
"""

import argparse
import difflib
import faulthandler
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

COMBO = pyatspi.ROLE_COMBO_BOX
TEXT = pyatspi.ROLE_TEXT
CHECK = pyatspi.ROLE_CHECK_BOX
BUTTON = pyatspi.ROLE_PUSH_BUTTON
TREE = pyatspi.ROLE_TREE

# A focusable control as a screen reader should name it: its role, its caption, and whether Tab
# stops on it on the test form (the host's boxes and a previous name not asked for are disabled,
# so a review mode reads them but Tab passes them by).
STOP, DISABLED = True, False


class Screen:
    def __init__(self, caption, title, number, controls):
        self.caption = caption  # its item in the navigator and the View menu
        self.title = title  # the screen's title bar
        self.status = "Screen = %d" % number
        self.controls = controls  # (role, name, tab stop), in the designed Tab order

    def tab_order(self):
        return [name for _, name, stop in self.controls if stop]


def address_group():
    return [
        (CHECK, "Use Tax Agent Address", STOP),
        (CHECK, "Use Client Postal Address From Central", STOP),
        (TEXT, "Address", STOP),
        (TEXT, "Address line 2", STOP),
        (TEXT, "Suburb", STOP),
        (TEXT, "State", STOP),
        (TEXT, "Postcode", STOP),
        (TEXT, "Country", STOP),
    ]


CLIENT_DETAILS = Screen("Client Details", "Client Details", 100, [
    (COMBO, "Title", STOP),
    (TEXT, "Surname", STOP),
    (TEXT, "First Name", STOP),
    (TEXT, "Other Names", STOP),
    (COMBO, "Suffix", STOP),
    (TEXT, "Date Of Birth", STOP),
    (CHECK, "Male", STOP),
    (CHECK, "Female", STOP),
    (TEXT, "TFN", STOP),
    (TEXT, "TFN trailing number", STOP),
    (TEXT, "ABN", STOP),
    (TEXT, "ABN branch number", STOP),
    (TEXT, "Previous Surname", DISABLED),
    (CHECK, "Has the clients name changed?", STOP),
    (TEXT, "Agent Number", DISABLED),
    (TEXT, "Contact Name", DISABLED),
    (TEXT, "Phone No area code", DISABLED),
    (TEXT, "Phone No", DISABLED),
    (BUTTON, "Next", STOP),
    (BUTTON, "Close", STOP),
    (TEXT, "Client Type", DISABLED),
    (TEXT, "Client ID", DISABLED),
])

ACTION_DETAILS = Screen("Actions", "Action Details", 101, [
    (CHECK, "Appointment Of Tax Agent", STOP),
    (CHECK, "Deletion Of Tax Agent", STOP),
    (CHECK, "Change Of Name", STOP),
    (CHECK, "Change Of Address", STOP),
    (CHECK, "Taxpayer Deceased", STOP),
    *address_group(),
    (CHECK, "Further Returns Not Necessary", STOP),
    (CHECK, "Return Not Necessary For Given Year", STOP),
    (COMBO, "Year Of Return Not Required", STOP),
    (TEXT, "Reason Return Is Not Required", STOP),
    (CHECK, "Appointment Of Tax Agent", STOP),
    (CHECK, "Deletion Of Tax Agent", STOP),
    (CHECK, "Modification Of Existing Client", STOP),
    (CHECK, "Request To Receive Activity Statements via ELS", STOP),
    (CHECK, "Request To Stop Receiving Activity Statements", STOP),
    *address_group(),
    (BUTTON, "Prev", STOP),
    (BUTTON, "Next", STOP),
    (BUTTON, "Close", STOP),
])

VALIDATION = Screen("Validation", "Validation Errors", 102, [
    (TREE, "Errors and warnings", STOP),
    (BUTTON, "Prev", STOP),
    (BUTTON, "Next", STOP),
    (BUTTON, "Close", STOP),
])

SCREENS = [CLIENT_DETAILS, ACTION_DETAILS, VALIDATION]

V_ERROR = "V error: must be corrected before lodgement"
WARNING = "Warning: does not affect lodgement"

# Roles whose items are reached inside the control (a list's rows, a combo's list): the control
# is what takes a Tab stop and carries the caption.
CONTAINERS = {COMBO, TREE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST}

FIELD_SURNAME = 7
FIELD_OTHER_NAMES = 9

# ATSPI_TEST_TRACE=1 prints every key sent and every focus announced, with the time.
TRACE = os.environ.get("ATSPI_TEST_TRACE") == "1"
STARTED = time.monotonic()


def trace(what):
    if TRACE:
        print("  %7.2f %s" % (time.monotonic() - STARTED, what), flush=True)


def pump(seconds):
    """Lets the AT-SPI events that have arrived reach the listeners."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        # Bounded by the clock, not by an empty queue: a busy program may never leave it empty.
        if not context.iteration(False):
            time.sleep(0.01)


def walk(acc, into=lambda acc: True):
    yield acc
    if not into(acc):
        return
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, into)


def has(acc, state):
    try:
        return acc.getState().contains(state)
    except Exception:
        return False


def name_of(acc):
    try:
        return (acc.name or "").strip()
    except Exception:
        return "<gone>"


def describe(acc):
    try:
        return "%s %r" % (acc.getRoleName(), name_of(acc))
    except Exception:
        return "<gone>"


def role_name(role):
    return Atspi.role_get_name(role)


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): i for i in range(action.nActions)}


def control_of(acc):
    """The control an item belongs to: a list row's list, a combo's own list's combo."""
    try:
        parent = acc.parent
        while parent is not None and parent.getRole() in CONTAINERS:
            acc, parent = parent, parent.parent
    except Exception:
        pass
    return acc


def inside(acc, root):
    try:
        while acc is not None:
            if acc == root:
                return True
            acc = acc.parent
    except Exception:
        pass
    return False


class Stuck(Exception):
    """The program did not get where a check needs it; that check fails, the others still run."""


class Workstation:
    """The running program, seen through the registry."""

    def __init__(self, command, log):
        self.focused = []
        # Listening first: the toolkit asks the registry at start which events anyone listens
        # to, and a listener that registers while it is starting may never hear from it.
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen(command, env=environment, stdout=log,
                                        stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        self.app = None
        self.window = None

    def await_start(self):
        self.app = self._wait_for(self._find_app, 30, "the workstation never showed on AT-SPI")
        self._wait_for(lambda: self.status() == CLIENT_DETAILS.status, 30,
                       "the workstation never showed Client Details")
        self.window = self._wait_for(self._find_window, 10, "no main window to send keys to")

    def _on_focus(self, event):
        if event.detail1:
            self.focused.append(event.source)
            trace("focus: %s" % describe(event.source))

    @staticmethod
    def _wait_for(probe, seconds, failure):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = probe()
            if found:
                return found
            pump(0.1)
        raise Stuck(failure)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                pass
        return None

    def _find_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid),
                                "--name", r"Tax Orvex 2004 \(CU\)"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    # ---- the tree ------------------------------------------------------------------------------

    def main_frame(self):
        for i in range(self.app.childCount):
            top = self.app.getChildAtIndex(i)
            if top is not None and top.getRole() == pyatspi.ROLE_FRAME:
                return top
        return None

    def find(self, role, name, root=None):
        root = root or self.main_frame()
        for acc in walk(root, lambda acc: has(acc, pyatspi.STATE_SHOWING) or acc == root):
            if acc.getRole() == role and name_of(acc) == name and has(acc, pyatspi.STATE_SHOWING):
                return acc
        return None

    def screen(self):
        """The screen on display: the panel under the title bar's product line."""
        product = self.find(pyatspi.ROLE_LABEL, "Tax Orvex 2004 CU")
        return product.parent if product is not None else None

    def title(self):
        screen = self.screen()
        if screen is None:
            return None
        for i in range(screen.childCount):
            child = screen.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_LABEL:
                return name_of(child)
        return None

    def status(self):
        try:
            for acc in walk(self.main_frame()):
                if acc.getRole() == pyatspi.ROLE_LABEL and name_of(acc).startswith("Screen = "):
                    return name_of(acc)
        except Exception:
            pass
        return None

    def focusable_controls(self, root):
        """Every focusable control under root that is on screen, a list or a combo as one."""
        found = []
        for acc in walk(root, lambda acc: acc.getRole() not in CONTAINERS and
                        (acc == root or has(acc, pyatspi.STATE_SHOWING))):
            if acc != root and has(acc, pyatspi.STATE_SHOWING) and \
                    has(acc, pyatspi.STATE_FOCUSABLE):
                found.append(acc)
        return found

    # ---- acting --------------------------------------------------------------------------------

    def activate(self):
        """Makes the main window the active one: keys go there, and a control focused there
        announces it (in a window that is not active the focus moves without a word)."""
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window],
                       capture_output=True, timeout=10)

    def key(self, keys):
        """Keys as the user types them, into the main window."""
        self.activate()
        trace("key: %s" % keys)
        subprocess.run(["xdotool", "key", "--clearmodifiers", keys], timeout=10)

    def press(self, keys):
        """Types keys and returns the control that then announced the focus, if any."""
        self.focused.clear()
        self.key(keys)
        return self.await_focus()

    def await_focus(self, seconds=3):
        end = time.monotonic() + seconds
        while not self.focused and time.monotonic() < end:
            pump(0.02)
        pump(0.1)  # a switch may announce several controls; the last one has the focus
        return control_of(self.focused[-1]) if self.focused else None

    def act(self, acc, action):
        index = actions(acc).get(action)
        if index is None:
            return False
        acc.queryAction().doAction(index)
        return True

    def show(self, screen):
        """Shows a screen through the View menu, as a keyboard user may."""
        item = None
        for acc in walk(self.main_frame()):
            if acc.getRole() == pyatspi.ROLE_MENU_ITEM and name_of(acc) == screen.caption:
                item = acc
        if item is None or not self.act(item, "Press"):
            raise Stuck("no View menu item %r to press" % screen.caption)
        self._wait_for(lambda: self.status() == screen.status, 10,
                       "View, %s did not show the screen" % screen.caption)
        pump(0.3)

    def focus(self, acc):
        """Puts the focus on a control by its SetFocus action, or failing that as a component;
        true once the control has announced it."""
        self.activate()
        pump(0.1)
        if has(acc, pyatspi.STATE_FOCUSED):
            return True
        self.focused.clear()
        if not self.act(acc, "SetFocus"):
            try:
                if not acc.queryComponent().grabFocus():
                    return False
            except NotImplementedError:
                return False
        return self.await_focus() == acc


# ---- the checks --------------------------------------------------------------------------------
# Each returns the failures it found, one line each.


def check_names(ws, screen):
    """Every focusable control is named after its caption; in the navigator, named at all."""
    ws.show(screen)
    root = ws.screen()
    seen = [(acc.getRole(), name_of(acc)) for acc in ws.focusable_controls(root)]
    failures = []
    for role, name, stop in screen.controls:
        if (role, name) in seen:
            seen.remove((role, name))
        elif stop or ws.find(role, name, root) is None:
            # A disabled box need not take the focus, but a review mode must find it named.
            failures.append("%s: no focusable %s named %r" % (screen.title, role_name(role), name))
    for role, name in seen:
        failures.append("%s: a focusable %s is named %r, which is no caption" %
                        (screen.title, role_name(role), name))
    return failures


def check_window_names(ws):
    """Outside the screen (the navigator, the main window) no focusable control is unnamed."""
    ws.show(CLIENT_DETAILS)
    root = ws.screen()
    return ["main window: an unnamed focusable %s (inside %s)" %
            (acc.getRoleName(), describe(acc.parent))
            for acc in ws.focusable_controls(ws.main_frame())
            if not inside(acc, root) and not name_of(acc)]


def reach_first_control(ws, screen):
    """Puts the focus on the screen's first Tab stop, or on the first stop after it that takes
    the focus through AT-SPI and then Shift+Tab back to the first."""
    root = ws.screen()
    stops = [(role, name) for role, name, stop in screen.controls if stop]
    for back, (role, name) in enumerate(stops):
        acc = ws.find(role, name, root)
        if acc is not None and ws.focus(acc):
            for _ in range(back):
                acc = ws.press("shift+Tab")
            return acc
    return None


def check_tab_order(ws, screen):
    """Tab from the first control: the designed order, then the navigator, then back."""
    ws.show(screen)
    root = ws.screen()
    first = reach_first_control(ws, screen)
    designed = screen.tab_order()
    if first is None or not inside(first, root) or first.getRole() != screen.controls[0][0]:
        return ["%s: the focus could not be put on the first control (%s)" %
                (screen.title, designed[0])]
    stops = [first]
    for _ in range(len(designed) + 20):
        stop = ws.press("Tab")
        if stop is None:
            return ["%s: Tab from %s announced no focus" % (screen.title, describe(stops[-1]))]
        if stop == first:
            break
        stops.append(stop)
    else:
        return ["%s: Tab never came back to the first control; stops: %s" %
                (screen.title, ", ".join(describe(s) for s in stops))]

    failures = []
    # The screen's own run, up to the first stop outside it, is the designed order.
    run = 0
    while run < len(stops) and inside(stops[run], root):
        run += 1
    seen = [name_of(s) for s in stops[:run]]
    if seen != designed:
        failures.append("%s: the Tab order differs from the design (%s)\n      seen:     %s\n"
                        "      designed: %s" % (screen.title, differences(seen, designed),
                                                 ", ".join(seen), ", ".join(designed)))
    # Then the navigator, every stop named, and nothing of the screen after it.
    late = [name_of(s) for s in stops[run:] if inside(s, root)]
    if late:
        failures.append("%s: %s reached only after leaving the screen for the navigator" %
                        (screen.title, ", ".join(late)))
    for stop in stops:
        if not name_of(stop):
            failures.append("%s: Tab stops on an unnamed %s (inside %s)" %
                            (screen.title, stop.getRoleName(), describe(stop.parent)))
    return failures


def differences(seen, designed):
    said = []
    for op, d1, d2, s1, s2 in difflib.SequenceMatcher(None, designed, seen).get_opcodes():
        if op == "replace":
            said.append("%s announced as %s" % (", ".join(designed[d1:d2]),
                                                ", ".join(repr(n) for n in seen[s1:s2])))
        elif op == "delete":
            said.append("%s not reached here" % ", ".join(designed[d1:d2]))
        elif op == "insert":
            said.append("%s not in the design" % ", ".join(repr(n) for n in seen[s1:s2]))
    return "; ".join(said)


def check_result_descriptions(ws):
    """Each result row says whether it stops lodgement; the legend's lights are named."""
    ws.show(VALIDATION)
    root = ws.screen()
    failures = []
    results = ws.find(TREE, "Errors and warnings", root)
    if results is None:
        return ["Validation: no results list named 'Errors and warnings'"]
    table = results.queryTable()
    kinds = set()
    for row in range(table.nRows):
        cells = [table.getAccessibleAt(row, column) for column in range(table.nColumns)]
        code = name_of(cells[0])
        wanted = V_ERROR if code.startswith("V") else WARNING
        kinds.add(wanted)
        said = {c.description for c in cells if c is not None and c.description}
        if said != {wanted}:
            failures.append("Validation: row %s %r is described as %s, not %r" %
                            (code, name_of(cells[-1]), sorted(said) or "nothing", wanted))
    if kinds != {V_ERROR, WARNING}:
        failures.append("Validation: the test form should list both a V error and a warning, "
                        "the list has %d rows" % table.nRows)
    for legend in ("red lights", "green lights"):
        picture = legend_picture(root, legend)
        if picture is None or not name_of(picture):
            failures.append("Validation: the legend's picture before %r has no name" % legend)
    return failures


def legend_picture(root, legend):
    """The picture just before the legend line that begins with the given words."""
    last = None
    for acc in walk(root):
        if acc.getRole() == pyatspi.ROLE_LABEL and name_of(acc).startswith(legend):
            return last
        if acc.getRole() == pyatspi.ROLE_IMAGE:
            last = acc
    return None


def saved_field(cuform, form, field):
    return subprocess.run([cuform, "get", form, str(field)], capture_output=True,
                          text=True).stdout.rstrip("\n")


def await_field(cuform, form, field, value, seconds=5):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if saved_field(cuform, form, field) == value:
            return True
        pump(0.1)
    return False


def check_editable_text(ws, cuform, form):
    """Text set through EditableText while the focus is elsewhere is saved by Ctrl+S."""
    ws.show(CLIENT_DETAILS)
    root = ws.screen()
    surname = ws.find(TEXT, "Surname", root)
    elsewhere = ws.find(BUTTON, "Next", root)
    if surname is None or elsewhere is None or not ws.focus(elsewhere):
        return ["Client Details: no Surname box, or the focus could not be put on Next"]
    surname.queryEditableText().setTextContents("Zed")
    pump(0.3)
    shown = surname.queryText().getText(0, -1)
    if shown != "Zed":
        return ["Client Details: EditableText left the Surname box showing %r" % shown]
    ws.key("ctrl+s")
    if not await_field(cuform, form, FIELD_SURNAME, "Zed"):
        return ["Client Details: the Surname box shows 'Zed' set through EditableText, but "
                "after Ctrl+S the form's field 7 holds %r" %
                saved_field(cuform, form, FIELD_SURNAME)]
    return []


def check_navigator_actions(ws):
    """The navigator's items show their screens by accessible action, as a click does."""
    ws.show(CLIENT_DETAILS)
    failures = []
    tree = ws.find(TREE, "Screens")
    if tree is None:
        return ["the navigator has no tree named 'Screens'"]

    def item(name):
        return next((c for c in walk(tree) if c != tree and name_of(c) == name), None)

    def shown(screen, how):
        end = time.monotonic() + 5
        while ws.status() != screen.status and time.monotonic() < end:
            pump(0.1)
        selected = [name_of(c) for c in walk(tree) if c != tree and
                    has(c, pyatspi.STATE_SELECTED)]
        if ws.status() != screen.status or ws.title() != screen.title:
            failures.append("navigator: %s left %r on display (%s), not %r" %
                            (how, ws.title(), ws.status(), screen.title))
        elif selected != [screen.caption]:
            failures.append("navigator: after %s it names %s while %r is shown" %
                            (how, selected or "nothing", screen.title))

    actions_item = item(ACTION_DETAILS.caption)
    names = list(actions(actions_item)) if actions_item is not None else []
    if not names:
        failures.append("navigator: the item 'Actions' has no action")
    else:
        actions_item.queryAction().doAction(0)
        shown(ACTION_DETAILS, "the default action (%r) of 'Actions'" % names[0])

    validation_item = item(VALIDATION.caption)
    if validation_item is None:
        return failures + ["navigator: no item 'Validation'"]
    try:
        tree.querySelection().selectChild(validation_item.getIndexInParent())
        how = "selecting 'Validation' through the Selection interface"
    except NotImplementedError:
        # A table is selected by rows where the toolkit offers no Selection interface.
        table = tree.queryTable()
        row = next(r for r in range(table.nRows)
                   if name_of(table.getAccessibleAt(r, 0)) == VALIDATION.caption)
        table.addRowSelection(row)
        how = "selecting the row 'Validation' through the Table interface"
    shown(VALIDATION, how)
    return failures


def check_save_changes_alert(ws, cuform, form):
    """File, Exit after a typed change asks "Save changes?" in a modal alert named after the
    question; Yes by its button's action saves and ends the program."""
    ws.show(CLIENT_DETAILS)
    failures = []
    other_names = ws.find(TEXT, "Other Names", ws.screen())
    if other_names is None or not ws.focus(other_names):
        return ["Client Details: the focus could not be put on Other Names"]
    ws.key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "30", "Zoe"], timeout=10)
    ws.press("Tab")
    ws.key("alt+f")
    pump(0.3)
    ws.key("x")
    alert = None
    end = time.monotonic() + 10
    while alert is None and time.monotonic() < end:
        pump(0.1)
        alert = save_changes_alert(ws)
    if alert is None:
        return ["File, Exit showed no alert asking 'Save changes?'"]
    if name_of(alert) != "Save changes?":
        failures.append("the 'Save changes?' alert is named %r" % name_of(alert))
    if not has(alert, pyatspi.STATE_MODAL):
        failures.append("the 'Save changes?' alert is not marked modal")
    yes = next((acc for acc in walk(alert) if acc.getRole() == BUTTON and
                name_of(acc) == "Yes"), None)
    if yes is None or not actions(yes):
        return failures + ["the 'Save changes?' alert has no Yes button with an action"]
    yes.queryAction().doAction(0)
    end = time.monotonic() + 15
    while ws.alive() and time.monotonic() < end:
        pump(0.1)
    if ws.alive():
        failures.append("Yes to 'Save changes?' by its action did not end the program")
    saved = saved_field(cuform, form, FIELD_OTHER_NAMES)
    if saved != "Zoe":
        failures.append("Yes to 'Save changes?' by its action: field 9 holds %r, not the "
                        "typed 'Zoe'" % saved)
    return failures


def save_changes_alert(ws):
    for i in range(ws.app.childCount):
        top = ws.app.getChildAtIndex(i)
        if top is None or top.getRole() == pyatspi.ROLE_FRAME:
            continue
        if any(name_of(acc) == "Save changes?" for acc in walk(top)):
            return top
    return None


def main():
    parser = argparse.ArgumentParser(
        description="Starts the workstation (the command after the options) and checks it.")
    parser.add_argument("--form", required=True, help="the form the workstation has open")
    parser.add_argument("--cuform", required=True)
    parser.add_argument("--log", required=True, help="where the workstation's output goes")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    # Past the time the test has, say where it stood, even from inside a call that never returns.
    faulthandler.dump_traceback_later(95, exit=True)
    with open(args.log, "w") as log:
        ws = Workstation(args.command, log)
        try:
            ws.await_start()
            return run_checks(ws, args)
        except Stuck as stuck:
            print("atspi-test: %s" % stuck)
            return 1
        finally:
            ws.stop()


def run_checks(ws, args):
    checks = [
        ("1 every focusable control is named after its caption",
         lambda: [f for s in SCREENS for f in check_names(ws, s)] + check_window_names(ws)),
        ("2 Tab follows the designed order with no unnamed stop",
         lambda: [f for s in SCREENS for f in check_tab_order(ws, s)]),
        ("3 result rows say V error or warning",
         lambda: check_result_descriptions(ws)),
        ("4 text set through EditableText is saved",
         lambda: check_editable_text(ws, args.cuform, args.form)),
        ("5 the navigator's items show their screens by accessible action",
         lambda: check_navigator_actions(ws)),
        ("6 \"Save changes?\" is a modal alert, and Yes by its button's action saves",
         lambda: check_save_changes_alert(ws, args.cuform, args.form)),
    ]
    failed = []
    for title, check in checks:
        started = time.monotonic()
        try:
            failures = check()
        except (Stuck, GLib.Error) as stuck:
            failures = ["stopped: %s" % stuck]
        print("%s check %s (%.1f s)" % ("FAILED" if failures else "ok    ", title,
                                         time.monotonic() - started), flush=True)
        for failure in failures:
            print("    " + failure, flush=True)
        if failures:
            failed.append(title.split()[0])
    if failed:
        print("atspi-test: failed checks: %s" % ", ".join(failed))
        return 1
    print("atspi-test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
