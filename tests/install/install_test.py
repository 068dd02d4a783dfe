#!/usr/bin/env python3
"""What a user receives: the installed tree, the Debian package, the Windows
zip, the man page and the bash completion, each checked from a temporary
folder by running the hebdate it holds; and that --help, the man page and the
completion name the same options. Nothing is installed into the system.

usage: install_test.py --build DIR --program PATH --module PATH --version V
                       [--emulator PATH] [--cmake PATH] [--cpack PATH] CHECK...
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
from program_run import run_program  # noqa: E402

# 2020-09-19 (1 Tishri 5781) and 2024-03-26 (16 Adar II 5784) at width 24, in
# the module's Windows-1255 bytes, from tests/data/fields.txt.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "fields.txt"),
          encoding="ascii") as fields_file:
    FIELDS = {tuple(int(n) for n in key.split()): field.strip() for key, field in
              (line.split(":", 1) for line in fields_file if line.strip() and not line.startswith("#"))}
F_2020_09_19 = FIELDS[(22177, 24)]
F_2024_03_26 = FIELDS[(23461, 24)]
DATES = ["2020-09-19", "2024-03-26"]
RAW_FIELDS = b"".join(bytes.fromhex(f) + b"\n" for f in (F_2020_09_19, F_2024_03_26))
UTF8_FIELDS = b"".join(bytes.fromhex(f).decode("cp1255").encode() + b"\n"
                       for f in (F_2020_09_19, F_2024_03_26))

# The installed tree below the prefix; no tests, no benchmarks.
LINUX_TREE = {
    "bin/hebdate",
    "lib/qorvelin/qorvelin.so",
    "share/man/man1/hebdate.1.gz",
    "share/doc/qorvelin/README.md",
    "share/doc/qorvelin/copyright",
    "share/doc/qorvelin/changelog.gz",
    "share/bash-completion/completions/hebdate",
}
WINDOWS_TREE = {"hebdate.exe", "qorvelin.dll", "README.md", "LICENSE.txt"}
MAINTAINER = "The qorvelin developers <qorvelin@users.noreply.invalid>"
# The licence by its short name, as the copyright file and --version give it.
LICENSE_NAME = "Apache License, Version 2.0"
# Lintian tags of severity I that the package may keep, each with its reason.
# Any E or W tag fails.
ACCEPTED_LINTIAN_INFO = {}
MAN_SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "LAYOUTS", "INPUT FORMS",
                "HEBREW DATES", "COLUMNS OF A DATA FILE", "MONTH VIEW", "FORMAT", "ENCODINGS",
                "RIGHT-TO-LEFT DISPLAY", "MESSAGES", "EXIT STATUS", "FILES", "EXAMPLES",
                "SEE ALSO"]
SEE_ALSO = ["date(1)", "cal(1)", "hebcal(1)"]
# Words too common to tell two paragraphs apart.
COMMON_WORDS = set("a an and any are as at be by each every for from in into is it its no not "
                   "of on one or that the this to when which with".split())


class Checker:
    def __init__(self, args):
        self.args = args
        self.failures = 0
        self.temporary = tempfile.mkdtemp(prefix="qorvelin-install-")

    def expect(self, what, got, wanted):
        if got != wanted:
            self.failures += 1
            print(f"FAIL {what}\n  got    {got!r}\n  wanted {wanted!r}")

    def folder(self, *parts):
        path = os.path.join(self.temporary, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def run(self, command, cwd=None, env=None, check=False, emulated=False):
        done = run_program(command, emulated, cwd=cwd, env=env, timeout=300)
        if check and done.returncode != 0:
            raise RuntimeError(f"{command} exited {done.returncode}:\n"
                               f"{done.stdout.decode(errors='replace')}"
                               f"{done.stderr.decode(errors='replace')}")
        return done.returncode, done.stdout, done.stderr.replace(b"\r\n", b"\n")

    def hebdate(self, program, arguments, cwd=None):
        emulated = program.endswith(".exe")
        command = ([self.args.emulator] if emulated else []) + [program] + arguments
        return self.run(command, cwd=cwd, emulated=emulated)

    def expect_module_found(self, what, program, module_path, cwd=None):
        """The program writes the right bytes and --info names `module_path`."""
        for form, wanted in ((["--encoding", "windows-1255"], RAW_FIELDS), ([], UTF8_FIELDS)):
            self.expect(f"{what}: {form} fields",
                        self.hebdate(program, form + DATES, cwd), (0, wanted, b""))
        rc, out, err = self.hebdate(program, ["--info"], cwd)
        self.expect(f"{what}: --info", (rc, first_line(out), err),
                    (0, "module file         " + module_path, b""))


def first_line(out):
    return out.decode(errors="replace").split("\n")[0]


def tree(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def elf_sections(path):
    out = subprocess.run(["readelf", "-S", "-W", path], capture_output=True).stdout
    return set(re.findall(r"\]\s+(\.\S+)", out.decode()))


def expect_stripped_elf(c, what, path):
    sections = elf_sections(path)
    c.expect(f"{what} is an ELF file with sections", ".text" in sections, True)
    c.expect(f"{what} has no symbol table, debugging data or compiler notes",
             sorted(s for s in sections
                    if s in (".symtab", ".comment") or s.startswith(".debug")), [])


def check_installed_tree(c):
    prefix = c.folder("prefix")
    c.run([c.args.cmake, "--install", c.args.build, "--prefix", prefix], check=True)
    c.expect("installed files", tree(prefix), LINUX_TREE)
    program = os.path.join(prefix, "bin", "hebdate")
    installed_module = os.path.join(prefix, "lib", "qorvelin", "qorvelin.so")
    c.expect_module_found("installed hebdate", program, installed_module, cwd=c.folder("work"))
    # Started through a link in another folder, it still finds the module
    # from its own resolved path.
    link = os.path.join(c.folder("links"), "hebdate")
    os.symlink(program, link)
    c.expect_module_found("hebdate through a link", link, installed_module)


def build_deb(c):
    out_dir = c.folder("deb")
    c.run([c.args.cpack, "--config", os.path.join(c.args.build, "CPackConfig.cmake"),
           "-G", "DEB", "-B", out_dir], check=True)
    name = f"qorvelin_{c.args.version}_amd64.deb"
    c.expect("package file", sorted(f for f in os.listdir(out_dir) if f.endswith(".deb")), [name])
    return os.path.join(out_dir, name)


def check_deb(c):
    package = build_deb(c)

    _, listing, _ = c.run(["dpkg-deb", "-c", package], check=True)
    entries = {}
    for line in listing.decode().splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        entries[path] = (mode, owner)
    files = {p[len("./usr/"):]: m for p, m in entries.items() if not p.endswith("/")}
    c.expect("package files", set(files), LINUX_TREE)
    c.expect("package owners", {owner for _, owner in entries.values()}, {"root/root"})
    c.expect("program mode", files.get("bin/hebdate"), ("-rwxr-xr-x", "root/root"))
    c.expect("module mode", files.get("lib/qorvelin/qorvelin.so"), ("-rw-r--r--", "root/root"))

    def field(name):
        return c.run(["dpkg-deb", "-f", package, name], check=True)[1].decode().strip()
    for name, wanted in (("Package", "qorvelin"), ("Version", c.args.version),
                         ("Architecture", "amd64"), ("Section", "utils"),
                         ("Maintainer", MAINTAINER), ("Homepage", "")):
        c.expect(f"control field {name}", field(name), wanted)
    description = field("Description").split("\n")
    c.expect("description has a summary and a body",
             (description[0].startswith("HEBDATE format module"), len(description) > 1),
             (True, True))
    # Worked out by dpkg-shlibdeps from the program: the C and C++ run-times
    # and FriBidi (--visual), nothing of the build (ICU, GoogleTest) and
    # nothing unversioned.
    depends = [d.strip() for d in field("Depends").split(",")]
    c.expect("dependencies", sorted(d.split(" ")[0] for d in depends),
             ["libc6", "libfribidi0", "libgcc-s1", "libstdc++6"])
    c.expect("dependencies are versioned", all("(>=" in d for d in depends), True)
    # No maintainer scripts and no conffiles: nothing calls ldconfig, and
    # dpkg -r leaves nothing behind (no "rc" state).
    control = c.folder("deb-control")
    c.run(["dpkg-deb", "-e", package, control], check=True)
    c.expect("control archive", sorted(os.listdir(control)), ["control", "md5sums"])

    root = c.folder("deb-root")
    c.run(["dpkg-deb", "-x", package, root], check=True)
    program = os.path.join(root, "usr", "bin", "hebdate")
    module = os.path.join(root, "usr", "lib", "qorvelin", "qorvelin.so")
    expect_stripped_elf(c, "packaged hebdate", program)
    expect_stripped_elf(c, "packaged qorvelin.so", module)
    c.expect_module_found("unpacked hebdate", program, module, cwd=c.folder("work"))
    expect_licence_named(c, "unpacked hebdate", program)
    doc = os.path.join(root, "usr", "share", "doc", "qorvelin")
    with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
        copyright_text = f.read()
    c.expect("copyright file: machine-readable, Apache-2.0, the system's text named",
             (copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                        "copyright-format/1.0/\n"),
              "\nLicense: Apache-2.0\n" in copyright_text,
              "/usr/share/common-licenses/Apache-2.0" in copyright_text), (True, True, True))
    with open(os.path.join(SOURCE_DIR, "LICENSE"), "rb") as ours, \
            open("/usr/share/common-licenses/Apache-2.0", "rb") as system:
        c.expect("LICENSE is the text the copyright file refers to", ours.read() == system.read(),
                 True)
    changelog = os.path.join(doc, "changelog.gz")
    _, version, _ = c.run(["dpkg-parsechangelog", "-l", changelog, "-S", "Version"], check=True)
    c.expect("changelog version", version.decode().strip(), c.args.version)
    with open(changelog, "rb") as f:
        header = f.read(10)
    # gzip -n: no file name (flag 0x08) and no time stamp (bytes 4 to 7).
    c.expect("changelog.gz without name or time", (header[3] & 0x08, header[4:8]), (0, bytes(4)))
    rc, out, _ = c.run(["lexgrog", os.path.join(root, "usr/share/man/man1/hebdate.1.gz")])
    c.expect("packaged man page has a NAME", (rc, b"hebdate - " in out), (0, True))


def check_lintian(c):
    package = build_deb(c)
    try:
        rc, out, err = c.run(["lintian", "--exp-output", "format=json", "--display-info",
                              "--fail-on", "none", package])
    except FileNotFoundError:
        c.expect("lintian is installed (scripts/install_packages.sh)", False, True)
        return
    # With --fail-on none any status but 0 means lintian could not check the
    # package (it skips a file it cannot read); so does a report without it.
    c.expect(f"lintian ran (it said {err.decode(errors='replace').strip()!r})", rc, 0)
    try:
        groups = json.loads(out)["groups"]
    except (ValueError, KeyError):
        groups = []
    checked = [(g.get("source_name"), [f.get("path") for f in g.get("input_files", [])])
               for g in groups]
    c.expect("lintian checked the package", checked, [("qorvelin", [package])])
    hints = [h for g in groups for f in g.get("input_files", []) for h in f.get("hints", [])]

    def accepted(hint):
        return hint.get("visibility") == "info" and hint.get("tag") in ACCEPTED_LINTIAN_INFO
    c.expect("lintian tags (E and W fail; I only with a reason)",
             [(h.get("visibility"), h.get("tag"), h.get("note")) for h in hints
              if not accepted(h)], [])


def expect_licence_named(c, what, program):
    rc, out, _ = c.hebdate(program, ["--version"])
    lines = out.decode(errors="replace").splitlines()
    c.expect(f"{what} --version names the licence",
             (rc, bool(lines) and LICENSE_NAME in lines[-1]), (0, True))


def check_zip(c):
    out_dir = c.folder("zip")
    c.run([c.args.cpack, "--config", os.path.join(c.args.build, "CPackConfig.cmake"),
           "-G", "ZIP", "-B", out_dir], check=True)
    top = f"qorvelin-{c.args.version}-win64"
    c.expect("zip file", sorted(f for f in os.listdir(out_dir) if f.endswith(".zip")),
             [top + ".zip"])
    unpacked = c.folder("zip-root")
    with zipfile.ZipFile(os.path.join(out_dir, top + ".zip")) as archive:
        c.expect("zip entries", {n for n in archive.namelist() if not n.endswith("/")},
                 {f"{top}/{n}" for n in WINDOWS_TREE})
        archive.extractall(unpacked)
    folder = os.path.join(unpacked, top)
    dll = os.path.join(folder, "qorvelin.dll")
    with open(dll, "rb") as packaged, open(c.args.module, "rb") as built:
        c.expect("the DLL is the built one (already stripped)", packaged.read() == built.read(),
                 True)
    import pefile  # Debian package python3-pefile
    for name in ("hebdate.exe", "qorvelin.dll"):
        image = pefile.PE(os.path.join(folder, name), fast_load=True)
        sections = [s.Name.rstrip(b"\0").decode() for s in image.sections]
        c.expect(f"{name} has no symbol table or debugging data",
                 (image.FILE_HEADER.PointerToSymbolTable,
                  [s for s in sections if s.startswith(".debug") or s.startswith("/")]), (0, []))
    program = os.path.join(folder, "hebdate.exe")
    c.expect_module_found("unzipped hebdate.exe", program, windows_path(dll),
                          cwd=c.folder("work"))
    expect_licence_named(c, "unzipped hebdate.exe", program)
    with open(os.path.join(folder, "LICENSE.txt"), "rb") as packaged, \
            open(os.path.join(SOURCE_DIR, "LICENSE"), "rb") as ours:
        c.expect("the zip's LICENSE.txt is LICENSE", packaged.read() == ours.read(), True)


def windows_path(path):
    """The path Wine shows for a file of this machine (drive Z: is /)."""
    return "Z:" + os.path.realpath(path).replace("/", "\\")


def shown_path(c, path):
    return windows_path(path) if c.args.program.endswith(".exe") else os.path.realpath(path)


def check_planted_module(c):
    # A copy of the program alone in a folder, run from a folder that holds a
    # working module under the module's name: that module is not loaded.
    program_dir = c.folder("alone")
    program = shutil.copy(c.args.program, program_dir)
    work = c.folder("planted")
    planted = shutil.copy(c.args.module, work)
    rc, out, err = c.hebdate(program, ["2020-09-19"], cwd=work)
    beside = shown_path(c, os.path.join(program_dir, os.path.basename(planted)))
    c.expect("nothing beside the program: no module loaded",
             (rc, out, beside in err.decode(errors="replace")), (3, b"", True))
    # With the module beside the program, that one is loaded, not the planted one.
    shutil.copy(c.args.module, program_dir)
    c.expect_module_found("module beside the program", program, beside, cwd=work)


def check_bare_module_name(c):
    # --module with a bare name or a relative path means that file, from the
    # current directory.
    work = c.folder("modules")
    name = os.path.basename(c.args.module)
    copy = shutil.copy(c.args.module, c.folder("modules", "sub"))
    shutil.copy(c.args.module, work)
    for argument, cwd, loaded in ((name, work, os.path.join(work, name)),
                                  (os.path.join("sub", name), work, copy)):
        rc, out, err = c.hebdate(c.args.program, ["--module", argument, "--info"], cwd=cwd)
        c.expect(f"--module {argument}", (rc, first_line(out), err),
                 (0, "module file         " + shown_path(c, loaded), b""))
    rc, out, err = c.hebdate(c.args.program, ["--module", "absent/" + name, "2020-09-19"],
                             cwd=work)
    c.expect("--module of a missing file", (rc, out, shown_path(c, work) in err.decode()),
             (3, b"", True))
    # A file that is no library: the system's reason, with the file named in it.
    with open(os.path.join(work, "junk-" + name), "wb") as junk:
        junk.write(b"not a library\n")
    rc, out, err = c.hebdate(c.args.program, ["--module", "junk-" + name], cwd=work)
    text = err.decode(errors="replace")
    c.expect("--module of a file that is no library",
             (rc, out, text.startswith("hebdate: cannot load " + shown_path(c, junk.name)),
              "%1" in text), (3, b"", True, False))


def check_non_ascii_folder(c):
    # The program and its module in a folder whose name no single-byte code
    # page holds: found beside the program and by a bare --module name, and
    # shown in UTF-8.
    folder = c.folder("\u00fc \u05e9\u05dc\u05d5\u05dd")
    program = shutil.copy(c.args.program, folder)
    module = shutil.copy(c.args.module, folder)
    shown = shown_path(c, module)
    c.expect_module_found("module beside the program in a non-ASCII folder", program, shown,
                          cwd=folder)
    name = os.path.basename(module)
    c.expect(f"--module {name} in a non-ASCII folder",
             c.hebdate(program, ["--module", name, "--encoding", "windows-1255", DATES[0]],
                       cwd=folder), (0, bytes.fromhex(F_2020_09_19) + b"\n", b""))
    rc, out, err = c.hebdate(program, ["--module", name, "--info"], cwd=folder)
    c.expect(f"--module {name} --info in a non-ASCII folder", (rc, out.split(b"\n")[0], err),
             (0, ("module file         " + shown).encode(), b""))
    rc, out, err = c.hebdate(program, ["--module", "absent-" + name, DATES[0]], cwd=folder)
    c.expect("a missing module named in UTF-8",
             (rc, out, err.startswith(("hebdate: cannot load " + shown_path(
                 c, os.path.join(folder, "absent-" + name))).encode())), (3, b"", True))


def man_page_path(c):
    """The page as the build installs it, from tools/hebdate.1."""
    return os.path.join(c.args.build, "hebdate.1")


def check_man_page(c):
    page = man_page_path(c)
    # As man-db reads it on a UTF-8 terminal: its Hebrew through preconv (-k).
    rc, out, err = c.run(["groff", "-k", "-man", "-ww", "-Tutf8", "-z", page])
    c.expect("groff -k -man -ww -Tutf8 -z", (rc, out, err), (0, b"", b""))
    rc, out, err = c.run(["mandoc", "-Tlint", "-W", "all", page])
    c.expect("mandoc -Tlint -W all", (rc, out, err), (0, b"", b""))
    # What man(1) shows on an 80-column terminal: no warning, no line wider,
    # so every example fits as it stands.
    rc, out, err = c.run(["man", "--warnings", "-E", "UTF-8", "-l", page],
                         env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8"))
    shown = out.decode()
    c.expect("man -l on 80 columns", (rc, err, "\u05e9\u05d1\u05ea" in shown), (0, b"", True))
    c.expect("lines wider than 80 columns",
             [line for line in shown.split("\n") if len(line.replace("\u200e", "")) > 80], [])
    rc, out, err = c.run(["lexgrog", page])
    c.expect("lexgrog reads the NAME", (rc, b'"hebdate - ' in out), (0, True))
    with open(page, encoding="utf-8") as f:
        text = f.read()
    sections = re.findall(r'^\.SH "?([^"\n]+)"?$', text, re.M)
    c.expect("man page sections", [s for s in MAN_SECTIONS if s not in sections], [])
    # Every option the program's --help names is in the page.
    _, help_text, _ = c.run([c.args.program, "--help"], check=True)
    options = set(re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", help_text.decode()))
    c.expect("options in the man page",
             sorted(o for o in options if o.replace("-", r"\-") not in text), [])
    see_also = text[text.find(".SH \"SEE ALSO\""):]
    c.expect("SEE ALSO entries", [e for e in SEE_ALSO
                                  if r".BR %s (%s)" % tuple(e[:-1].split("(")) not in see_also], [])
    c.expect("paragraphs that say one thing twice", repeated_paragraphs(page), [])
    # The page names the release it describes.
    title = re.search(r"^\.TH .*$", text, re.M).group(0)
    c.expect("the page's title names the version", f'"qorvelin {c.args.version}"' in title, True)


def man_paragraphs(roff):
    """The paragraphs of a man page as a reader sees them, each on one line
    (no hyphenation, no headings)."""
    out = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-P-cbou", "-rLL=1000n", "-rHY=0"],
                         input=roff.encode(), capture_output=True, check=True).stdout.decode()
    paragraphs = []
    for block in re.split(r"\n\s*\n", out):
        body = [line for line in block.split("\n") if line.startswith(" " * 7)]
        if body:
            paragraphs.append(" ".join(" ".join(body).split()))
    return paragraphs


def repeated_paragraphs(page):
    """Pairs of paragraphs of the page that say one thing twice: the same
    text, or a paragraph of 8 or more words most (70%) of which are in the
    other. The whole page is written by hand, so every pair is compared."""
    with open(page, encoding="utf-8") as f:
        paragraphs = man_paragraphs(f.read())

    def words(paragraph):
        return {w for w in re.findall(r"[a-z0-9](?:[a-z0-9'.-]*[a-z0-9])?", paragraph.lower())
                if w not in COMMON_WORDS}
    found = []
    for i, first in enumerate(paragraphs):
        for second in paragraphs[i + 1:]:
            if first == second:
                found.append((first, second))
            else:
                a, b = words(first), words(second)
                if min(len(a), len(b)) >= 8 and len(a & b) >= 0.7 * min(len(a), len(b)):
                    found.append((first, second))
    return found


def completions(c, words):
    """COMPREPLY of the installed completion for the command line `words`."""
    script = ("source /usr/share/bash-completion/bash_completion\n"
              f"source {c.args.completion}\n"
              'COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}\n'
              '_hebdate hebdate "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"\n'
              'printf "%s\\n" "${COMPREPLY[@]}"\n')
    env = dict(os.environ, PATH=os.path.dirname(c.args.program) + os.pathsep + os.environ["PATH"])
    _, out, _ = c.run(["bash", "-c", script, "bash"] + words, cwd=c.folder("completion"),
                      env=env, check=True)
    return [w for w in out.decode().split("\n") if w]


def man_page_options(c):
    r"""The options of the man page's OPTIONS section, in the order of its
    entries, an option as often as an entry names it: each entry's tag,
    "\fB\-w\fR, \fB\-\-width\fR \fIN\fR", names its short and long forms."""
    with open(man_page_path(c), encoding="utf-8") as f:
        page = f.read()
    options_section = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", page, re.M | re.S).group(1)
    named = []
    for item in re.findall(r"^\.[TH]P\n(.*)", options_section, re.M):
        named.extend(o.replace("\\-", "-") for o in re.findall(r"\\fB(\\-[^\\]*(?:\\-[^\\]*)*)\\fR", item))
    return named


def help_options(c):
    """The options of the option table of --help, short and long: the lines
    that start with one at column 3 ("  -w, --width N", "  -3") or, long
    alone, at column 7 ("      --hex"); a dash in a description is none."""
    _, help_text, _ = c.run([c.args.program, "--help"], check=True)
    named = []
    for line in help_text.decode().split("\n"):
        m = re.match(r"(?:  (-[A-Za-z0-9])(?:, (--[a-z][\w-]*))?|      (--[a-z][\w-]*))(?=[ =\[]|$)",
                     line)
        if m:
            named.extend(o for o in m.groups() if o)
    return named


def check_option_lists(c):
    # --help, the man page and the completion name the same options: an
    # option added to the program appears in all three, or this fails and
    # says where it is missing.
    lists = {"--help": help_options(c), "the man page": man_page_options(c),
             "the completion": completions(c, ["hebdate", "-"])}
    every = sorted(set().union(*lists.values()))
    c.expect("options found (--help, man page, completion)",
             [len(options) > 10 for options in lists.values()], [True, True, True])
    c.expect("options missing from one of --help, the man page and the completion",
             [(o, [where for where, options in lists.items() if o not in options]) for o in every
              if any(o not in options for options in lists.values())], [])
    c.expect("options the man page describes twice",
             sorted({o for o in lists["the man page"] if lists["the man page"].count(o) > 1}), [])


def check_completion(c):
    # The options --help lists, as the man page's OPTIONS section has them.
    listed = set(man_page_options(c))
    offered = completions(c, ["hebdate", "-"])
    c.expect("options --help lists that do not complete", sorted(listed - set(offered)), [])
    c.expect("completions that are no option --help lists", sorted(set(offered) - listed), [])
    c.expect("completions offered twice", sorted({o for o in offered if offered.count(o) > 1}), [])
    c.expect("-- completes the long options", sorted(completions(c, ["hebdate", "--"])),
             sorted(o for o in listed if o.startswith("--")))
    with open(os.path.join(c.folder("completion"), "other.so"), "w"):
        pass
    for words, wanted in ((["hebdate", "--enc"], ["--encoding"]),
                          (["hebdate", "--encoding", "w"], ["windows-1255"]),
                          (["hebdate", "--module", "oth"], ["other.so"]),
                          (["hebdate", "-w", ""], []),
                          (["hebdate", "--width", "1"], []),
                          (["hebdate", "--color="], ["always", "never", "auto"]),
                          (["hebdate", "--color=a"], ["always", "auto"]),
                          (["hebdate", "--color", "to"], ["today", "tomorrow"]),
                          (["hebdate", "--marks", ""], ["ascii", "hebrew"]),
                          (["hebdate", "--month", ""], ["today"]),
                          (["hebdate", "-H", "--year", "t"], ["today"]),
                          (["hebdate", "--month", "--mon"], ["--month", "--monday"]),
                          (["hebdate", "to"], ["today", "tomorrow"]),
                          (["hebdate", "ye"], ["yesterday"]),
                          (["hebdate", "-f", "oth"], ["other.so"]),
                          (["hebdate", "--file", "oth"], ["other.so"]),
                          (["hebdate", "-d", "to"], ["today", "tomorrow"]),
                          (["hebdate", "--input-format", ""], []),
                          (["hebdate", "n"], ["now"])):
        c.expect(f"completion of {words}", completions(c, words), wanted)


CHECKS = {
    "installed_tree": check_installed_tree,
    "deb": check_deb,
    "lintian": check_lintian,
    "zip": check_zip,
    "planted_module": check_planted_module,
    "bare_module_name": check_bare_module_name,
    "non_ascii_folder": check_non_ascii_folder,
    "man_page": check_man_page,
    "completion": check_completion,
    "option_lists": check_option_lists,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--completion")
    parser.add_argument("checks", nargs="+", choices=sorted(CHECKS))
    args = parser.parse_args()
    c = Checker(args)
    try:
        for check in args.checks:
            CHECKS[check](c)
    finally:
        shutil.rmtree(c.temporary, ignore_errors=True)
    if c.failures:
        print(f"{c.failures} checks failed")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
