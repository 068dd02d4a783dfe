#!/usr/bin/env python3
"""Checks that the compiled variants of the format path keep their code apart.

Every function of the calendar and render layers (and the module's inline host
calls) that the format path compiles must live in the inline namespace of its
variant, qorvelin::<variant>::..., so that the linker can never hand code built
for one instruction set to the other. A header that forgets the namespace shows
here as a function outside it, or as one weak function in both objects.

Usage: variant_symbols.py [--shared-allowed] NM OBJECT...
  Each OBJECT is a hebdate_format_<variant> object (others are skipped).
  --shared-allowed: skip the both-objects check (for objects built without
  optimisation, where the standard library's own inline functions are
  emitted in every object).
"""
import re
import subprocess
import sys


def defined_functions(nm, path):
    """(demangled name, weak) of each function the object defines."""
    out = subprocess.run([nm, "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    functions = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) != 3:
            continue
        kind, name = parts[1], parts[2]
        if kind in "TtWw" and "(" in name:
            functions.append((name, kind in "Ww"))
    return functions


def main(argv):
    shared_allowed = "--shared-allowed" in argv
    argv = [a for a in argv if a != "--shared-allowed"]
    # CMake hands an object list over as one argument joined by ";".
    nm, objects = argv[0], [o for arg in argv[1:] for o in arg.split(";") if o]
    failures = []
    weak_by_variant = {}
    for path in objects:
        match = re.search(r"hebdate_format_(\w+?)\.cpp\.o(bj)?$", path)
        if not match:
            continue
        variant = match.group(1)
        entry = f"qorvelin::module::hebdate_format_{variant}"
        functions = defined_functions(nm, path)
        own = [n for n, _ in functions if f"::{variant}::" in n]
        if not own:
            failures.append(f"{path}: no function in namespace {variant}; is the check blind?")
        for name, _ in functions:
            # The function's own name: templates lead with their return type.
            own_name = name.split("(", 1)[0].split(" ")[-1]
            if own_name.startswith("qorvelin::") and not own_name.startswith(entry) \
                    and f"::{variant}::" not in own_name:
                failures.append(f"{variant}: {name} is outside the variant's namespace")
        weak_by_variant[variant] = {n for n, weak in functions if weak}
    if len(weak_by_variant) != 2:
        failures.append(f"expected two variant objects, found {sorted(weak_by_variant)}")
    elif not shared_allowed:
        first, second = weak_by_variant.values()
        for name in sorted(first & second):
            failures.append(f"both variants define {name}")
    for failure in failures:
        print(failure)
    print(f"{len(failures)} problem(s) in {len(weak_by_variant)} variant objects")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
