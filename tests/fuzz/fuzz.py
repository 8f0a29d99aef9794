#!/usr/bin/env python3
"""Fuzzing the programs under AddressSanitizer and UndefinedBehaviorSanitizer.

    tests/fuzz/fuzz.py BUILD [--seconds N] [--seed S] [--jobs J] [--findings DIR] [--keep DIR]

BUILD is a build with the sanitizers (`make test` makes build/test). Not part
of `make test`: a run takes as long as it is given.

First it replays the faults found so far, each from a small input made here
(or, with --findings, from the folders of inputs that show them, read where
they stand), and checks what each program does with it now. Then, until the
time is up, it takes the input folders of the golden cases (tests/golden)
and of the examples, changes one of their files or their arguments at random
(bytes flipped, inserted or cut, lines repeated or dropped, numbers made
extreme, a file replaced by a directory, a FIFO or a link to a device), and
runs the program on the copy. A run is a fault when the sanitizers report,
the program dies of a signal or an uncaught exception, does not end within
its time, or leaves a hidden temporary behind. Each fault's folder, command
and output are kept under --keep; the last line says how many runs were made
and how many faults were found. The exit code is 0 when there was none.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent.parent

PROGRAMS = {
    "boot": "boot/FENKBOOT",
    "cldf": "cldf/FENKCLDF",
    "editor": "editor/editor_scripted",
    "lpp": "lpp/FENKLPP",
    "lpp_memory": "lpp/lpp_with_memory",
    "merge": "merge/FENKMRG",
    "merge_memory": "merge/merge_with_memory",
    "nex": "nex/FENKNEX",
    "pc": "pc/FENKPC",
    "pc_memory": "pc/pc_with_memory",
    "sim": "sim/FENKSIM",
    "tree": "tree/FENKTREE",
}

# Golden cases whose first argument is a memory figure.
MEMORY_CASES = {
    "pc/lists_in_passes": "pc_memory",
    "pc/lists_without_memory": "pc_memory",
    "merge/three_passes": "merge_memory",
    "merge/pass_ends_early": "merge_memory",
    "merge/out_of_memory": "merge_memory",
}

SANITIZER_SIGNS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "runtime error:", "terminate called", "internal error", "stack-overflow")

ENVIRONMENT = dict(os.environ, LC_ALL="C", TERM="dumb",
                   ASAN_OPTIONS="detect_stack_use_after_return=1:abort_on_error=0",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")


# ------------------------------------------------------------------ runs

class Result:
    def __init__(self, code, out, err, timed_out, seconds):
        self.code, self.out, self.err = code, out, err
        self.timed_out, self.seconds = timed_out, seconds

    def text(self):
        return self.out.decode("utf-8", "replace") + self.err.decode("utf-8", "replace")


RUNNING = set()  # the process groups of the runs under way
RUNNING_LOCK = threading.Lock()


def run(program, args, cwd, timeout=60, stdin=b""):
    """Runs the program in its own process group; on a timeout the group is killed."""
    start = time.monotonic()
    with RUNNING_LOCK:
        process = subprocess.Popen([str(program)] + list(args), cwd=cwd, env=ENVIRONMENT,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, start_new_session=True)
        RUNNING.add(process.pid)
    timed_out = False
    try:
        out, err = process.communicate(stdin, timeout=timeout)
    except subprocess.TimeoutExpired:
        timed_out = True
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
    finally:
        with RUNNING_LOCK:
            RUNNING.discard(process.pid)
    return Result(process.returncode, out, err, timed_out, time.monotonic() - start)


def stop_runs(number, frame):
    """Interrupted: the runs under way go with the driver."""
    with RUNNING_LOCK:
        for pid in RUNNING:
            try:
                os.killpg(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    os._exit(2)


class Drain:
    """Reads a FIFO for as long as a run lasts. A program writes into a FIFO
    or a device that stands under the name of one of its outputs, as a shell
    redirection does, and a FIFO with no reader would keep it waiting: that
    is no fault. A FIFO it is to read still has no writer."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        while not self.stop.is_set():
            try:
                if not os.read(self.fd, 65536):
                    time.sleep(0.01)
            except BlockingIOError:
                time.sleep(0.01)

    def close(self):
        self.stop.set()
        self.thread.join()
        os.close(self.fd)


# An output is written under a hidden name beside it, .DATA.PC.k3Xq9a, until
# it is whole.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}$")


def hidden_files(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in files + dirs:
            if TEMPORARY.match(name):
                found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def faults_of(result, hidden_before=frozenset(), hidden_after=frozenset()):
    """What is wrong with a run whatever its input: the sanitizers, signals, hangs, temporaries."""
    faults = []
    err = result.err.decode("utf-8", "replace")
    if result.timed_out:
        faults.append("no end after %.0f s" % result.seconds)
    elif result.code < 0:
        faults.append("killed by signal %d" % -result.code)
    elif result.code in (134, 139):
        faults.append("exit code %d" % result.code)
    for sign in SANITIZER_SIGNS:
        if sign in err:
            line = next(l for l in err.splitlines() if sign in l)
            faults.append(line.strip()[:200])
            break
    left = sorted(set(hidden_after) - set(hidden_before))
    if left and not result.timed_out:
        faults.append("left hidden files: " + ", ".join(left[:5]))
    return faults


# ------------------------------------------------------------------ replays

def write(folder, name, data):
    path = Path(folder) / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data if isinstance(data, bytes) else data.encode())


def crlf(text):
    return text.replace("\n", "\r\n")


FORM_TABLE = "http://cldf.clld.org/v1.0/terms.rdf#FormTable"


def deep_titles(folder):
    deep = "[" * 100000 + '"x"' + "]" * 100000
    write(folder, "ds/x-metadata.json",
          '{"tables":[{"url":"f.csv","dc:conformsTo":"%s","tableSchema":{"columns":'
          '[{"titles":%s}]}}]}' % (FORM_TABLE, deep))
    write(folder, "nulls/x-metadata.json",
          '{"null":%s,"tables":[{"url":"f.csv","dc:conformsTo":"%s","tableSchema":{"columns":'
          '[{"name":"Form"}]}}]}' % (deep, FORM_TABLE))


def number_overflow(folder):
    write(folder, "ds/x-metadata.json", "1e400")
    write(folder, "extent/x-metadata.json", '{"dc:extent": 1e400, "tables": []}')


def special_metadata(folder):
    (Path(folder) / "fifo").mkdir()
    os.mkfifo(Path(folder) / "fifo/cldf-metadata.json")
    (Path(folder) / "device").mkdir()
    os.symlink("/dev/zero", Path(folder) / "device/cldf-metadata.json")


def invalid_utf8(folder):
    forms = "ID,Language_ID,Parameter_ID,Form\n"
    for language in "abc":
        for p in range(10):
            word = "w%d" % p
            if language == "a" and p == 0:
                word = "fu\u00df"
            forms += "%s%d,%s,p%d,%s\n" % (language, p, language, p, word)
    data = forms.encode().replace(b"a1,a,p1,w1", b"a1,a,p1,h\xe4nd")
    write(folder, "ds/forms.csv", data)
    write(folder, "ds/languages.csv", "ID,Name\na,La\nb,Lb\nc,Lc\n")
    write(folder, "ds/parameters.csv", "ID,Name\n" + "".join("p%d,m%d\n" % (p, p) for p in range(10)))


def lpp_study(folder, rng=None):
    rng = rng or random.Random(9)
    names = []
    for v in range(10):
        lines = ["L%d" % v, "100"]
        for item in range(100):
            if v == 9 and item % 10 < 3:
                lines.append("*")
            else:
                lines.append("".join(rng.choice("abcdefgh") for _ in range(5)))
        write(folder, "L%d.VOC" % v, crlf("\n".join(lines) + "\n"))
        names.append("L%d" % v)
    write(folder, "S.LST", crlf("\n".join(names + ["L9"]) + "\n"))


def boot_series(folder, lists=180, items=10, extension="S00"):
    rng = random.Random(1)
    lines = ["characters", str(lists)] + ["L%d" % k for k in range(lists)]
    for _ in range(items):
        lines.append("item " + "".join(rng.choice("abc") for _ in range(lists)))
    write(folder, "S." + extension, crlf("\n".join(lines) + "\n"))


SIM_FAMILY = ("ITEMS=2000 LOG=LONG SEED=1\n"
              "    Proto -----1200:------2000:\n"
              "  English ---700---'          |\n"
              "   German -----800:-----------'\n"
              "    Dutch --------'\n"
              "1000 English Proto 10%\n")

# Run inside a mount namespace of its own: a small file system, filled up to
# the free bytes given, in which the simulator runs.
SMALL_DISK = r"""
import os, subprocess, sys
program, folder, free = sys.argv[1], sys.argv[2], int(sys.argv[3])
subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", folder], check=True)
os.chdir(folder)
open("FAM.SIM", "wb").write(sys.stdin.buffer.read())
with open("FILLER", "wb") as filler:
    while True:
        s = os.statvfs(".")
        room = s.f_bavail * s.f_frsize - free
        if room <= 0:
            break
        filler.write(b"x" * min(room, 4096))
        filler.flush()
code = subprocess.run([program, "FAM"], stdout=subprocess.DEVNULL).returncode
pc = open("FAM$.PC", "rb").read() if os.path.exists("FAM$.PC") else b""
sys.stdout.buffer.write(b"%d\n" % code + pc)
"""


class Replay:
    def __init__(self, build, findings):
        self.build, self.findings = Path(build).resolve(), findings
        self.faults = []
        self.folders = []

    def scratch(self):
        work = Path(tempfile.mkdtemp(prefix="fuzz-replay-"))
        self.folders.append(work)
        return work

    def clean(self):
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def program(self, key):
        return self.build / PROGRAMS[key]

    def folder(self, finding, make):
        """A scratch copy of the finding's inputs, or the inputs made here."""
        work = self.scratch()
        source = Path(self.findings) / finding if self.findings else None
        if source and source.is_dir():
            shutil.copytree(source, work, dirs_exist_ok=True, symlinks=True)
            for root, dirs, files in os.walk(work):
                for name in dirs + files:
                    path = os.path.join(root, name)
                    if not os.path.islink(path):
                        os.chmod(path, 0o755 if os.path.isdir(path) else 0o644)
        else:
            make(work)
        return work

    def expect(self, name, result, *wanted, code=None, before=frozenset(), cwd=None):
        faults = faults_of(result, before, hidden_files(cwd) if cwd else frozenset())
        text = result.text()
        if code is not None and result.code != code and not result.timed_out:
            faults.append("exit code %d, not %d" % (result.code, code))
        for line in wanted:
            if line not in text:
                faults.append("no %r in: %s" % (line, text.strip()[:300]))
        print("replay %-44s %s" % (name, "; ".join(faults) if faults else "as it should be"), flush=True)
        self.faults += ["replay %s: %s" % (name, f) for f in faults]

    def all(self):
        cldf = self.program("cldf")
        work = self.folder("cldf-deep-titles-stack-overflow", deep_titles)
        self.expect("FENKCLDF, titles nested 100,000 deep", run(cldf, ["ds", "X"], work), code=1)
        if (work / "nulls").is_dir():
            self.expect("FENKCLDF, null nested 100,000 deep", run(cldf, ["nulls", "X"], work), code=1)
        work = self.folder("cldf-json-number-overflow", number_overflow)
        self.expect("FENKCLDF, 1e400 in the metadata", run(cldf, ["ds", "X"], work),
                    "ds/x-metadata.json: not JSON: number overflow parsing '1e400'", code=1)
        if (work / "extent").is_dir():
            self.expect("FENKCLDF, dc:extent 1e400", run(cldf, ["extent", "X"], work),
                        "extent/x-metadata.json: not JSON: number overflow parsing '1e400'", code=1)
        work = self.scratch()
        special_metadata(work)
        for folder in ("fifo", "device"):
            self.expect("FENKCLDF, metadata listed that is a " + folder,
                        run(cldf, [folder, "X"], work, timeout=20),
                        folder + "/cldf-metadata.json: not a file", code=1)
        work = self.folder("cldf-invalid-utf8", invalid_utf8)
        self.expect("FENKCLDF, a table not UTF-8", run(cldf, ["ds", "X"], work),
                    "ds/forms.csv, line 3: not UTF-8", code=1)
        self.lpp_blocks()
        self.pc_trailing_line()
        self.sim_full_disk()
        self.boot_estimate()
        self.special_series_files()

    def lpp_blocks(self):
        work = self.folder("lpp-blocks-duplicate-warning", lpp_study)
        outputs = {}
        for memory in (973000, 990000, 1200000, 2000000, 100000000):
            result = run(self.program("lpp_memory"), [str(memory), "--batch", "S"], work)
            self.expect("FENKLPP in %d bytes" % memory, result, code=0)
            outputs[memory] = ((work / "S.ERR").read_bytes() if (work / "S.ERR").exists() else b"",
                               (work / "S.LPP").read_bytes() if (work / "S.LPP").exists() else b"")
        if len(set(outputs.values())) != 1:
            self.faults.append("replay FENKLPP: the .ERR or .LPP differ with the memory")
            print("replay %-44s %s" % ("FENKLPP in blocks", "the .ERR or .LPP differ with the memory"))
        else:
            print("replay %-44s %s" % ("FENKLPP in blocks", "one .ERR and one .LPP whatever the memory"))

    def pc_trailing_line(self):
        work = self.scratch()
        write(work, "DATA.NAM", crlf("Hindi\nUrdu\nBengali\n"))
        write(work, "DATA.000", crlf("item #1\na\na\nb\n\n"))
        self.expect("FENKPC, an empty line after the last item", run(self.program("pc"), ["data"], work),
                    "1 error(s) have been encountered.", code=1)
        if b"too many lines for item #1" not in (work / "DATA.ERR").read_bytes():
            self.faults.append("replay FENKPC: no 'too many lines' in DATA.ERR")

    def sim_full_disk(self):
        source = Path(self.findings or "/nonexistent") / "sim-log-full-disk-changes-percentages/FAM.SIM"
        commands = source.read_bytes() if source.exists() else crlf(SIM_FAMILY).encode()
        room = self.scratch()
        write(room, "FAM.SIM", commands)
        self.expect("FENKSIM with room", run(self.program("sim"), ["FAM"], room), code=0)
        disk = self.scratch()
        inner = subprocess.run(["unshare", "-rm", sys.executable, "-c", SMALL_DISK,
                                str(self.program("sim")), str(disk), "12288"],
                               input=commands, capture_output=True, timeout=300)
        if inner.returncode != 0:
            print("replay %-44s skipped: no small disk (%s)" % (
                "FENKSIM on a full disk", inner.stderr.decode(errors="replace").strip()[:100]))
            return
        code, _, pc = inner.stdout.partition(b"\n")
        same = pc == (room / "FAM$.PC").read_bytes()
        print("replay %-44s exit %s, FAM$.PC %s" % ("FENKSIM on a full disk", code.decode(),
              "as with room" if same else "DIFFERS from the run with room"))
        if not same:
            self.faults.append("replay FENKSIM: FAM$.PC differs on a full disk")

    def boot_estimate(self):
        work = self.folder("boot-100000-replicates-slow", boot_series)
        process = subprocess.Popen([str(self.program("boot")), "S.S00", "100000", "SEED=1"],
                                   cwd=work, env=ENVIRONMENT, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        timer = threading.Timer(300, lambda: os.killpg(process.pid, signal.SIGKILL))
        timer.start()
        line = b""
        for line in process.stdout:
            if line.startswith(b"The replicates will take about"):
                break
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        timer.cancel()
        told = line.startswith(b"The replicates will take about")
        print("replay %-44s %s" % ("FENKBOOT, 100000 replicates",
              line.decode().strip() if told else "no estimate of the time"))
        if not told:
            self.faults.append("replay FENKBOOT: no estimate of the time")

    def special_series_files(self):
        for key in ("pc", "boot"):
            for kind in ("directory", "FIFO", "device"):
                work = self.scratch()
                boot_series(work, lists=5, items=12)
                later = work / "S.S01"
                if kind == "directory":
                    later.mkdir()
                elif kind == "FIFO":
                    os.mkfifo(later)
                else:
                    os.symlink("/dev/zero", later)
                args = ["S.S00"] + (["10", "SEED=1"] if key == "boot" else [])
                self.expect("%s, a later file that is a %s" % (PROGRAMS[key].split("/")[1], kind),
                            run(self.program(key), args, work, timeout=30),
                            "I/O error 5 (access denied): S.S01", code=5)


# ------------------------------------------------------------------ mutations

EXTREMES = ["0", "-1", "1", "9", "10", "11", "180", "181", "255", "256", "1000", "1001", "2000",
            "2001", "32767", "32768", "-32768", "65535", "65536", "2147483647", "2147483648",
            "-2147483649", "4294967296", "99999999999999999999", "1e400", "0.5", "+5", "-0", ""]
ODD_BYTES = [b"\x00", b"\x1a", b"\xff", b"\xe4", b"\xc3", b"\xcc\x81", b"\r", b"\n", b"\r\n", b"\t",
             b" ", b"*", b"-", b"(", b")", b'"', b",", b"[", b"{", b"item ", b"item #", b"list ",
             b"\xef\xbb\xbf", b"\xf0\x9f\x98\x80"]


LARGEST_INPUT = 4 * 1024 * 1024


def mutate_bytes(rng, data):
    if not data:
        return rng.choice(ODD_BYTES) * rng.randint(1, 3)
    kind = rng.randrange(11)
    at = rng.randrange(len(data) + 1)
    if kind == 0:  # a bit flipped
        if at == len(data):
            at -= 1
        return data[:at] + bytes([data[at] ^ (1 << rng.randrange(8))]) + data[at + 1:]
    if kind == 1:
        return data[:at] + rng.choice(ODD_BYTES) + data[at:]
    if kind == 2:  # a stretch cut
        return data[:at] + data[at + rng.randint(1, 64):]
    if kind == 3:  # a stretch repeated
        piece = data[at:at + rng.randint(1, 256)]
        return data[:at] + piece * rng.randint(2, 50) + data[at:]
    if kind == 4:
        return data[:at]
    lines = data.split(b"\n")
    k = rng.randrange(len(lines))
    if kind == 5:
        del lines[k]
    elif kind == 6:
        lines.insert(k, lines[rng.randrange(len(lines))])
    elif kind == 7:  # a number made extreme
        words = lines[k].split(b" ")
        w = rng.randrange(len(words))
        words[w] = rng.choice(EXTREMES).encode()
        lines[k] = b" ".join(words)
    elif kind == 8:  # a very long line
        lines.insert(k, rng.choice([b"a", b"\xc3\xa9", b"*", b"ab ", b"[", b"x\xcc\x81"]) * rng.choice([256, 5000, 70000]))
    elif kind == 9:  # many lines
        lines[k:k] = [lines[k]] * rng.choice([100, 3000])
    else:
        lines[k] = b""
    return b"\n".join(lines)


def mutate_args(rng, args, program):
    args = list(args)
    kind = rng.randrange(5)
    if kind == 0 and args:
        del args[rng.randrange(len(args))]
    elif kind == 1:
        args.insert(rng.randrange(len(args) + 1), rng.choice(
            ["--threads", "--batch", "--help", "-x", "--stop-on-errors", "SEED=1", "SEED=x", "..",
             "/", "a" * 300, "A.B.C", "nul", "--loans", "--min-coverage"] + EXTREMES))
    elif kind == 2 and args:
        k = rng.randrange(len(args))
        args[k] = args[k].lower() if rng.random() < 0.5 else args[k].upper()
    elif kind == 3 and args:
        k = rng.randrange(len(args))
        args[k] = rng.choice(EXTREMES)
    elif args:
        args.append(args[rng.randrange(len(args))])
    # Support counts of more than a few thousand replicates take minutes
    # under the sanitizers: their time is no fault.
    if program == "boot":
        args = ["1000" if a.isdigit() and 1000 < int(a) <= 100000 else a for a in args]
    return args


def special_file(rng, path):
    """Puts a directory, a FIFO or a link to a device under the name; answers a Drain for a FIFO."""
    path.unlink()
    kind = rng.randrange(3)
    if kind == 0:
        path.mkdir()
    elif kind == 1:
        os.mkfifo(path)
        return Drain(path)
    else:
        os.symlink(rng.choice(["/dev/zero", "/dev/null", "/dev/urandom"]), path)
    return None


def fixtures():
    """(name, program key, input folder or None, arguments, stdin) of every golden case and example."""
    cases = []
    golden = SOURCE / "tests/golden"
    folders = {"boot": "boot", "cldf": "cldf", "editor": "editor", "lpp": "lpp", "merge": "merge",
               "nex": "nex", "pc": "pc", "sim": "sim", "tree": "tree"}
    for program, folder in folders.items():
        for case in sorted((golden / folder).iterdir()):
            args_file = case / "args"
            args = args_file.read_text().splitlines() if args_file.exists() else []
            key = MEMORY_CASES.get("%s/%s" % (folder, case.name), program)
            stdin = (case / "stdin").read_bytes() if (case / "stdin").exists() else b""
            inputs = case / "in" if (case / "in").is_dir() else None
            cases.append(("%s/%s" % (folder, case.name), key, inputs, args, stdin))
            if program == "lpp" and "--batch" in args:
                cases.append(("%s/%s in blocks" % (folder, case.name), "lpp_memory", inputs,
                              ["MEMORY"] + args, stdin))
    cases.append(("examples DEMO.SIM", "sim", SOURCE / "examples", ["DEMO"], b""))
    cases.append(("examples FAMILY.PC", "tree", SOURCE / "examples", ["FAMILY"], b""))
    cases.append(("chain small study", "merge", SOURCE / "tests/chain/small_study", ["SMALL"], b""))
    cases.append(("chain EIGHT.SIM", "sim", SOURCE / "tests/chain/sim_example", ["EIGHT"], b""))
    return cases


class Fuzzer:
    def __init__(self, build, keep, seed):
        self.build, self.keep, self.seed = Path(build).resolve(), Path(keep), seed
        self.cases = fixtures()
        self.lock = threading.Lock()
        self.runs = 0
        self.faults = []

    def one(self, number):
        rng = random.Random("%d-%d" % (self.seed, number))
        name, key, inputs, args, stdin = rng.choice(self.cases)
        if inputs and not inputs.is_dir():
            return  # a case removed from the checkout while the driver runs
        work = Path(tempfile.mkdtemp(prefix="fuzz-run-"))
        drain = None
        try:
            if inputs:
                shutil.copytree(inputs, work, dirs_exist_ok=True)
            files = sorted(p for p in work.rglob("*") if p.is_file())
            what = []
            if not files or rng.random() < 0.25:
                # The editor tool's first argument is its keys script.
                fixed = 1 if key == "editor" else 0
                args = args[:fixed] + mutate_args(rng, args[fixed:], key)
                what.append("arguments %s" % args)
            if files and (not what or rng.random() < 0.5):
                target = rng.choice(files)
                # The editor's keys are the test tool's script, not an input of the program.
                if rng.random() < 0.05 and not (key == "editor" and target.name == "keys"):
                    drain = special_file(rng, target)
                    what.append("%s a special file" % target.relative_to(work))
                else:
                    data = target.read_bytes()
                    for _ in range(rng.choice([1, 1, 2, 4])):
                        changed = mutate_bytes(rng, data)
                        # Inputs of hundreds of megabytes take minutes under the
                        # sanitizers, and their time says nothing.
                        if len(changed) <= LARGEST_INPUT:
                            data = changed
                    target.write_bytes(data)
                    what.append("%s changed" % target.relative_to(work))
            args = [str(rng.choice([0, 100, 5000, 70000, 400000, 3000000, 2 ** 31 - 1]))
                    if a == "MEMORY" else a for a in args]
            before = hidden_files(work)
            result = run(self.build / PROGRAMS[key], args, work, timeout=120, stdin=stdin)
            faults = faults_of(result, before, hidden_files(work))
            with self.lock:
                self.runs += 1
                if faults:
                    self.record(number, name, key, args, what, faults, result, inputs, work)
        finally:
            if drain:
                drain.close()
            shutil.rmtree(work, ignore_errors=True)

    def record(self, number, name, key, args, what, faults, result, inputs, work):
        folder = self.keep / ("%05d-%s" % (number, name.replace("/", "-").replace(" ", "_")))
        folder.mkdir(parents=True, exist_ok=True)
        try:
            shutil.copytree(work, folder / "in", dirs_exist_ok=True, symlinks=True,
                            ignore_dangling_symlinks=True)
        except (shutil.Error, OSError):
            pass  # a FIFO or a device: the command says what it was
        (folder / "command").write_text("%s %s\n# %s\n# from %s\n" %
                                        (PROGRAMS[key], " ".join(args), "; ".join(what), inputs))
        (folder / "stdout").write_bytes(result.out)
        (folder / "stderr").write_bytes(result.err)
        self.faults.append("%s (%s): %s -> %s" % (name, "; ".join(what), " ".join(args), "; ".join(faults)))
        print("FAULT %s: %s" % (folder, "; ".join(faults)), flush=True)

    def until(self, deadline, jobs):
        number = 0
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            pending = set()
            while time.monotonic() < deadline or pending:
                while time.monotonic() < deadline and len(pending) < 2 * jobs:
                    pending.add(pool.submit(self.one, number))
                    number += 1
                done = {f for f in pending if f.done()}
                for future in done:
                    future.result()
                pending -= done
                time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", help="a build made with -DSUITE_SANITIZE=ON, such as build/test")
    parser.add_argument("--seconds", type=float, default=600, help="how long to mutate (default 600)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--findings", help="a folder of inputs that showed faults, replayed as they stand")
    parser.add_argument("--keep", help="where the faults' folders go (default: a new folder in /tmp)")
    options = parser.parse_args()
    for key, path in PROGRAMS.items():
        if not (Path(options.build) / path).exists():
            sys.exit("fuzz.py: %s is not built in %s" % (path, options.build))
    keep = options.keep or tempfile.mkdtemp(prefix="fuzz-faults-")
    signal.signal(signal.SIGTERM, stop_runs)
    signal.signal(signal.SIGINT, stop_runs)

    replay = Replay(options.build, options.findings)
    try:
        replay.all()
    finally:
        replay.clean()
    fuzzer = Fuzzer(options.build, keep, options.seed)
    start = time.monotonic()
    fuzzer.until(start + options.seconds, options.jobs)
    faults = replay.faults + fuzzer.faults
    print("%d mutated runs in %.0f s on %d jobs (seed %d); %d faults%s" %
          (fuzzer.runs, time.monotonic() - start, options.jobs, options.seed, len(faults),
           ", kept in " + keep if fuzzer.faults else ""))
    for fault in faults:
        print("  " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
