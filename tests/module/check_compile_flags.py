#!/usr/bin/env python3
"""Checks the hardening flags every translation unit of a build was given,
from its compile_commands.json: what leaves no mark in the binaries that
check_binary.py could find.

usage: check_compile_flags.py COMPILE_COMMANDS SOURCE_DIR (--linux | --windows)

--linux (a hardened Linux build): every unit has -fstack-protector-strong,
-fstack-clash-protection and -fcf-protection.
--windows: every unit has -fstack-protector-strong, except the module's,
which turn it off again (the DLL has no C run-time).
Both: exactly the units of tools/ and host/ define _GLIBCXX_ASSERTIONS (the
targets there link qorvelin_assertions, cmake/hardening.cmake): not the
module's, nor the tests' that link those targets; every unit with -Wall has
-Wformat-security.
"""
import argparse
import json
import os
import shlex
import sys


def last_of(flags, choices):
    """The last of `choices` in `flags`, as the compiler takes it, or None."""
    found = None
    for flag in flags:
        if flag in choices:
            found = flag
    return found


def problems(entry, source_dir, platform):
    flags = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    path = os.path.relpath(entry["file"], source_dir)
    area = path.split(os.sep)[0]
    found = []
    protector = last_of(flags, {"-fstack-protector-strong", "-fno-stack-protector",
                                "-fstack-protector", "-fstack-protector-all"})
    wanted = []
    if platform == "linux":
        wanted = ["-fstack-clash-protection", "-fcf-protection"]
        if protector != "-fstack-protector-strong":
            found.append(f"stack protector {protector}")
    elif area == "module":
        if protector != "-fno-stack-protector":
            found.append(f"stack protector {protector} in the DLL")
    elif protector != "-fstack-protector-strong":
        found.append(f"stack protector {protector}")
    found += [f"no {flag}" for flag in wanted if flag not in flags]
    assertions = "-D_GLIBCXX_ASSERTIONS" in flags
    if area in ("tools", "host") and not assertions:
        found.append("no -D_GLIBCXX_ASSERTIONS")
    if area == "module" and assertions:
        found.append("-D_GLIBCXX_ASSERTIONS on the module's path")
    elif area not in ("tools", "host") and assertions:
        found.append("-D_GLIBCXX_ASSERTIONS outside tools/ and host/")
    if "-Wall" in flags and "-Wformat-security" not in flags:
        found.append("-Wall without -Wformat-security")
    return [f"{path}: {p}" for p in found]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("compile_commands")
    parser.add_argument("source_dir")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--linux", dest="platform", action="store_const", const="linux")
    group.add_argument("--windows", dest="platform", action="store_const", const="windows")
    args = parser.parse_args()
    with open(args.compile_commands) as f:
        entries = json.load(f)
    source_dir = os.path.realpath(args.source_dir)
    # The project's own C++ units: not the resource script, not GoogleTest's.
    entries = [e for e in entries if e["file"].endswith(".cpp") and
               os.path.realpath(e["file"]).startswith(source_dir + os.sep)]
    found = [p for e in entries for p in problems(e, source_dir, args.platform)]
    areas = {os.path.relpath(e["file"], source_dir).split(os.sep)[0] for e in entries}
    for area in ("module", "tools", "host"):
        if area not in areas:
            found.append(f"no unit of {area}/ in {args.compile_commands}")
    for p in found:
        print("FAIL: " + p)
    if found:
        sys.exit(1)
    print(f"ok: {len(entries)} units")


if __name__ == "__main__":
    main()
