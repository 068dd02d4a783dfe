#!/usr/bin/env python3
"""The module file hebdate hands the system loader: a FIFO, named by --module
or beside the program, is refused without waiting on it, and a module cut
short inside any part the loader maps (an ELF loadable segment, a PE section)
is refused with exit status 3 before it is loaded, where the loader would map
it and die on the first read past its end.

usage: module_file_test.py --program PATH [--emulator PATH]
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from program_run import run_program  # noqa: E402
import hebdate_test  # noqa: E402  (beside this file)

# Long enough for Wine's start, short of a loader blocked on a FIFO forever.
TIMEOUT = 60


def elf_loaded_parts(image):
    """(offset, size) in the file of each PT_LOAD segment of an ELF image."""
    wide, order = image[4] == 2, "<" if image[5] == 1 else ">"
    if wide:
        table, entry_size, entries = struct.unpack_from(order + "Q14xHH", image, 0x20)
    else:
        table, entry_size, entries = struct.unpack_from(order + "I14xHH", image, 0x1C)
    parts = []
    for i in range(entries):
        at = table + i * entry_size
        if wide:
            kind, _, offset, _, _, size = struct.unpack_from(order + "IIQQQQ", image, at)
        else:
            kind, offset, _, _, size = struct.unpack_from(order + "IIIII", image, at)
        if kind == 1 and size > 0:
            parts.append((offset, size))
    return parts


def pe_loaded_parts(image):
    """(offset, size) in the file of each PE section's raw data."""
    coff = struct.unpack_from("<I", image, 0x3C)[0] + 4
    sections, = struct.unpack_from("<H", image, coff + 2)
    optional_size, = struct.unpack_from("<H", image, coff + 16)
    table = coff + 20 + optional_size
    parts = []
    for i in range(sections):
        size, offset = struct.unpack_from("<II", image, table + 40 * i + 16)
        if size > 0:
            parts.append((offset, size))
    return parts


class Runner(hebdate_test.Runner):
    """hebdate_test's runner, which may start another copy of the program, and
    which says so when the program does not answer."""

    def run(self, args, program=None):
        command = self.prefix[:-1] + [program or self.prefix[-1]] + args
        try:
            done = run_program(command, self.emulated, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return "no answer in %d s" % TIMEOUT, b"", b""
        return done.returncode, done.stdout, done.stderr


def check_fifos(r, module_name, top):
    fifo = os.path.join(top, "module.fifo")
    os.mkfifo(fifo)
    rc, out, err = r.run(["--module", fifo, "2020-09-19"])
    r.expect("--module FIFO", (rc, out, err.decode()),
             (3, b"", f"hebdate: cannot load {fifo}: not a regular file\n"))
    # The module beside the program is a FIFO: said, not waited on.
    folder = os.path.join(top, "bin")
    os.mkdir(folder)
    program = shutil.copy(r.prefix[-1], folder)
    os.mkfifo(os.path.join(folder, module_name))
    rc, out, err = r.run(["2020-09-19"], program)
    r.expect(f"a FIFO {module_name} beside the program", (rc, out, err.decode()),
             (3, b"", f"hebdate: cannot load {os.path.join(folder, module_name)}: "
                      "not a regular file\n"))


def check_short_modules(r, module, top):
    with open(module, "rb") as f:
        image = f.read()
    parts = elf_loaded_parts(image) if image[:4] == b"\x7fELF" else pe_loaded_parts(image)
    r.expect(f"{module} has loaded parts", len(parts) > 1, True)
    short = os.path.join(top, os.path.basename(module))
    good = r.run(["--hex", "2020-09-19"])
    # Cut inside each part, in its middle and before its last byte: refused,
    # the part named. Cut right after the last one (what follows is for
    # debuggers, not the loader): loaded.
    end = max(offset + size for offset, size in parts)
    cuts = [(offset + at, False) for offset, size in parts for at in (size // 2, size - 1)]
    for length, usable in cuts + [(end, True)]:
        with open(short, "wb") as f:
            f.write(image[:length])
        rc, out, err = r.run(["--module", short, "--hex", "2020-09-19"])
        if usable:
            r.expect(f"{module} cut to its loaded parts", (rc, out, err), good)
        else:
            # The path as the program names it: under Wine, a Windows path.
            r.expect(f"{module} cut to {length} bytes",
                     (rc, out, err.startswith(b"hebdate: cannot load "),
                      f"{os.path.basename(short)}: the file ends at byte {length}, inside its "
                      .encode() in err), (3, b"", True, True))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--emulator")
    args = parser.parse_args()
    r = Runner(args.program, args.emulator)
    with tempfile.TemporaryDirectory() as top:
        if not r.emulated:  # Wine has no FIFOs of its own to open
            check_fifos(r, os.path.basename(args.module), top)
        check_short_modules(r, args.module, top)
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main())
