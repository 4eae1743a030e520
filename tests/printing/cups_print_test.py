#!/usr/bin/python3
"""Printing forms through a real spooler: "cuform print --printer" against the private scheduler
and PDF queue that with-cups.sh starts, with the PDFs the queue writes read back with poppler's
pdftotext and pdfinfo.

    with-cups.sh cups_print_test.py CUFORM EXAMPLES_FOLDER
"""

import getpass
import http.client
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

CUFORM = ""
EXAMPLES = ""
PRINTER = os.environ.get("CUFORM_TEST_PRINTER", "")
PDF_DIR = os.environ.get("CUFORM_TEST_PDF_DIR", "")
REFUSING = "CuformTestRefusing"
JOB_WAIT_SECONDS = 60

# The footer's moment of printing ("13/12/2026 20:47:58", or with AM/PM), which differs
# between two prints of one form.
FOOTER_DATE = re.compile(r"^\d{1,2}/\d{1,2}/\d{2,4}$")
FOOTER_TIME = re.compile(r"^\d{1,2}:\d{2}(:\d{2})?$")


def run(*args, env=None):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=120, env=env)


class UnixHttpConnection(http.client.HTTPConnection):
    """HTTP to the scheduler's unix socket, as CUPS_SERVER names it."""

    def __init__(self, path):
        super().__init__("localhost")
        self.socket_path = path

    def connect(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(self.socket_path)


def ipp_attribute(tag, name, values):
    encoded = b""
    for i, value in enumerate(values):
        data = struct.pack(">i", value) if isinstance(value, int) else value.encode()
        key = name.encode() if i == 0 else b""
        encoded += struct.pack(">bh", tag, len(key)) + key + struct.pack(">h", len(data)) + data
    return encoded


def job_attributes(job_id, names):
    """The job's attributes Names, asked of the scheduler with Get-Job-Attributes: integers and
    enums as ints, everything else as text, each a list of its values."""
    request = (struct.pack(">bbhi", 2, 0, 0x0009, 1) + b"\x01" +
               ipp_attribute(0x47, "attributes-charset", ["utf-8"]) +
               ipp_attribute(0x48, "attributes-natural-language", ["en"]) +
               ipp_attribute(0x45, "printer-uri", ["ipp://localhost/printers/" + PRINTER]) +
               ipp_attribute(0x21, "job-id", [job_id]) +
               ipp_attribute(0x42, "requesting-user-name", [getpass.getuser()]) +
               ipp_attribute(0x44, "requested-attributes", names) + b"\x03")
    connection = UnixHttpConnection(os.environ["CUPS_SERVER"])
    try:
        connection.request("POST", "/jobs", request, {"Content-Type": "application/ipp"})
        body = connection.getresponse().read()
    finally:
        connection.close()
    status = struct.unpack(">h", body[2:4])[0]
    if status >= 0x0100:
        raise AssertionError("Get-Job-Attributes of job %d: status 0x%04x" % (job_id, status))
    attributes, name, at = {}, None, 8
    while at < len(body):
        tag = body[at]
        at += 1
        if tag == 0x03:
            break
        if tag < 0x10:  # the start of a group
            continue
        name_length = struct.unpack(">h", body[at:at + 2])[0]
        name = body[at + 2:at + 2 + name_length].decode() or name
        at += 2 + name_length
        value_length = struct.unpack(">h", body[at:at + 2])[0]
        data = body[at + 2:at + 2 + value_length]
        at += 2 + value_length
        value = struct.unpack(">i", data)[0] if tag in (0x21, 0x23) else data.decode("utf-8", "replace")
        attributes.setdefault(name, []).append(value)
    return attributes


def printed_jobs(output):
    """The forms and job ids of cuform's "FILE: printer NAME, job N" lines, in order."""
    return [(m.group(1), m.group(2), int(m.group(3)))
            for m in re.finditer(r"^(.*): printer (\S+), job (\d+)$", output, re.M)]


def words(pdf):
    text = run("pdftotext", pdf, "-")
    assert text.returncode == 0, text.stderr
    tokens = text.stdout.split()
    kept, i = [], 0
    while i < len(tokens):
        if (FOOTER_DATE.match(tokens[i]) and i + 1 < len(tokens) and
                FOOTER_TIME.match(tokens[i + 1])):
            i += 2
            if i < len(tokens) and tokens[i] in ("AM", "PM"):
                i += 1
            continue
        kept.append(tokens[i])
        i += 1
    return kept


def page_sizes(pdf):
    """Each page's size in points, as pdfinfo gives it."""
    info = run("pdfinfo", "-f", "1", "-l", "999", pdf)
    assert info.returncode == 0, info.stderr
    return [(float(w), float(h)) for w, h in
            re.findall(r"^Page +\d+ size: +([\d.]+) x ([\d.]+) pts", info.stdout, re.M)]


class CupsPrintTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A second queue that takes no jobs: the scheduler refuses every job sent to it.
        for command in (["lpadmin", "-p", REFUSING, "-E", "-v", "file:///dev/null"],
                        ["cupsreject", "-r", "closed for the test", REFUSING]):
            done = run(*command)
            assert done.returncode == 0, done.stderr

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="cuform-print-test.")
        self.addCleanup(shutil.rmtree, self.work)
        # Each test's jobs end before the next test looks at the queue's PDFs.
        self.addCleanup(self.wait_until_idle)

    def wait_until_idle(self):
        deadline = time.monotonic() + JOB_WAIT_SECONDS
        while run("lpstat", "-W", "not-completed", "-o").stdout.strip():
            self.assertLess(time.monotonic(), deadline, "jobs still not completed")
            time.sleep(0.2)

    def cuform_print(self, *args, env=None):
        return run(CUFORM, "print", *args, env=env)

    def form(self, example, name):
        """A copy of an example form in the test's folder, under Name."""
        path = os.path.join(self.work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(os.path.join(EXAMPLES, example), path)
        return path

    def pdf_of_job(self, job_id):
        """Waits for the job to end and gives the PDF the queue wrote for it."""
        deadline = time.monotonic() + JOB_WAIT_SECONDS
        state = None
        while time.monotonic() < deadline:
            state = job_attributes(job_id, ["job-state"])["job-state"][0]
            if state >= 7:  # canceled, aborted or completed
                break
            time.sleep(0.2)
        self.assertEqual(state, 9, "job %d did not complete" % job_id)
        pdfs = [name for name in os.listdir(PDF_DIR) if name.endswith("-job_%d.pdf" % job_id)]
        self.assertEqual(len(pdfs), 1, "the queue's PDFs: %s" % os.listdir(PDF_DIR))
        return os.path.join(PDF_DIR, pdfs[0])

    def all_jobs(self):
        listing = run("lpstat", "-W", "all", "-o")
        self.assertEqual(listing.returncode, 0, listing.stderr)
        return listing.stdout

    def test_each_form_is_one_job_whose_pdf_reads_as_the_pdf_export(self):
        forms = [self.form("client-individual.FRM", "client-individual.FRM"),
                 self.form("client-company.FRM", "client-company.FRM")]
        missing = os.path.join(self.work, "missing.FRM")
        done = self.cuform_print("--printer", PRINTER, forms[0], missing, forms[1])

        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertEqual(done.stderr.splitlines(),
                         ["cuform-print: %s: no such file" % missing], "only the missing form")
        jobs = printed_jobs(done.stdout)
        self.assertEqual([(form, printer) for form, printer, _ in jobs],
                         [(forms[0], PRINTER), (forms[1], PRINTER)], done.stdout)
        self.assertEqual(len(done.stdout.splitlines()), 2, done.stdout)
        for form, _, job_id in jobs:
            with self.subTest(form=os.path.basename(form)):
                title = job_attributes(job_id, ["job-name"])["job-name"]
                self.assertEqual(title, [os.path.basename(form)])
                printed = self.pdf_of_job(job_id)
                reference = os.path.join(self.work, "reference.pdf")
                export = self.cuform_print("--pdf", reference, form)
                self.assertEqual(export.returncode, 0, export.stderr)

                self.assertGreater(len(words(reference)), 100)
                self.assertEqual(words(printed), words(reference))
                sizes = page_sizes(printed)
                self.assertEqual(len(sizes), len(page_sizes(reference)))
                for width, height in sizes:
                    self.assertAlmostEqual(width, 595, delta=1.5)
                    self.assertAlmostEqual(height, 842, delta=1.5)
        self.assertEqual(len(page_sizes(self.pdf_of_job(jobs[0][2]))), 2,
                         "the individual's copy runs to two pages")

    def test_printer_alone_prints_a_folder_to_the_default_printer(self):
        folder = os.path.join(self.work, "forms")
        forms = [self.form("client-company.FRM", "forms/b-company.FRM"),
                 self.form("client-individual.FRM", "forms/sub/a-individual.frm")]
        # The folder after --printer is an operand, not a printer's name.
        done = self.cuform_print("--printer", "-r", folder)

        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        jobs = printed_jobs(done.stdout)
        self.assertEqual([(form, printer) for form, printer, _ in jobs],
                         [(forms[0], PRINTER), (forms[1], PRINTER)], done.stdout)
        for form, _, job_id in jobs:
            pdf = self.pdf_of_job(job_id)
            self.assertTrue(os.path.basename(pdf).startswith(
                os.path.splitext(os.path.basename(form))[0]), pdf)

        # Without -r the subfolder's form stays out.
        done = self.cuform_print("--printer", folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual([form for form, _, _ in printed_jobs(done.stdout)], [forms[0]])

    def test_an_unknown_printer_prints_nothing_and_lists_the_printers(self):
        form = self.form("client-company.FRM", "1234.FRM")
        before = (self.all_jobs(), sorted(os.listdir(PDF_DIR)))
        # --printer=NAME names a printer even when NAME is a file; a user's default printer
        # that is gone is no default.
        gone = dict(os.environ, LPDEST="GoneQueue")
        for args, env, subject, problem in (
                (["--printer", "NoSuchQueue", form], None, "NoSuchQueue", "no such printer"),
                (["--printer=" + form, form], None, form, "no such printer"),
                (["--printer", form], gone, "--printer", "there is no default printer")):
            with self.subTest(args=args, env=bool(env)):
                done = self.cuform_print(*args, env=env)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                lines = done.stderr.splitlines()
                self.assertEqual(lines[0], "cuform-print: %s: %s; the printers there are:" %
                                 (subject, problem))
                self.assertEqual(sorted(lines[1:]), sorted(["  " + PRINTER, "  " + REFUSING]))
        self.assertEqual((self.all_jobs(), sorted(os.listdir(PDF_DIR))), before)

    def test_each_refused_job_is_reported_with_its_form_and_the_run_goes_on(self):
        forms = [self.form("client-individual.FRM", "1.FRM"),
                 self.form("client-company.FRM", "2.FRM")]
        done = self.cuform_print("--printer=" + REFUSING, *forms)

        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, "")
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 2, done.stderr)
        for form, line in zip(forms, lines):
            self.assertTrue(line.startswith("cuform-print: %s: not printed: " % form), line)
            self.assertIn("not accepting jobs", line)

    def test_copies_and_paper_reach_the_spooler(self):
        form = self.form("client-company.FRM", "1234.FRM")
        for args, copies in ((["--copies", "2"], 2), (["--copies=3"], 3), ([], 1)):
            with self.subTest(args=args):
                done = self.cuform_print("--printer", PRINTER, *args, form)
                self.assertEqual(done.returncode, 0, done.stderr)
                [(_, _, job_id)] = printed_jobs(done.stdout)
                attributes = job_attributes(job_id, ["copies", "media"])
                self.assertEqual(attributes["copies"], [copies])
                self.assertRegex(attributes["media"][0], r"(?i)a4")

    def test_a_job_is_titled_with_its_forms_file_name_as_utf8_text(self):
        # A name is bytes; a job title is UTF-8 of at most 255 bytes.
        cases = ((b"client-company.FRM", "client-company.FRM"),
                 (b"caf\xe9.FRM", "caf\ufffd.FRM"),
                 (b"tab\there.FRM", "tab\\there.FRM"),
                 (b"\x01" * 100 + b".FRM", "\\x01" * 63))
        for name, title in cases:
            with self.subTest(name=name):
                path = os.path.join(os.fsencode(self.work), name)
                shutil.copyfile(os.path.join(EXAMPLES, "client-company.FRM"), path)
                done = subprocess.run([CUFORM, "print", "--printer", PRINTER, path],
                                      capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stderr)
                [(_, _, job_id)] = printed_jobs(done.stdout.decode("utf-8", "replace"))
                self.assertEqual(job_attributes(job_id, ["job-name"])["job-name"], [title])


def main():
    global CUFORM, EXAMPLES
    if len(sys.argv) != 3 or not PRINTER or not PDF_DIR or "CUPS_SERVER" not in os.environ:
        sys.exit("usage: with-cups.sh cups_print_test.py CUFORM EXAMPLES_FOLDER")
    CUFORM, EXAMPLES = sys.argv[1], sys.argv[2]
    missing = [tool for tool in ("pdftotext", "pdfinfo", "lpadmin", "cupsreject", "lpstat")
               if not shutil.which(tool, path=os.environ["PATH"] + ":/usr/sbin")]
    if missing:
        print("cups_print_test: missing: %s" % " ".join(missing))
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    os.environ["PATH"] += ":/usr/sbin"
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
