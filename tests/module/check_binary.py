#!/usr/bin/env python3
"""Checks a built module file: exactly the two exports, and for the DLL an
empty import table and the version resource's strings."""
import subprocess
import sys

EXPORTS = {"mcn_main", "tkvercn1"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check_shared_object(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], check=True,
                         capture_output=True, text=True).stdout
    names = {line.split()[-1] for line in out.splitlines() if line.strip()}
    if names != EXPORTS:
        fail(f"{path} exports {sorted(names)}, not {sorted(EXPORTS)}")


def check_dll(path, version):
    import pefile
    pe = pefile.PE(path)
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        fail("not an x86-64 image")
    if not pe.is_dll():
        fail("not a DLL")
    names = {e.name.decode() for e in pe.DIRECTORY_ENTRY_EXPORT.symbols if e.name}
    unnamed = [e for e in pe.DIRECTORY_ENTRY_EXPORT.symbols if not e.name]
    if names != EXPORTS or unnamed:
        fail(f"exports {sorted(names)} (+{len(unnamed)} by ordinal), not {sorted(EXPORTS)}")
    for entry in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        if getattr(pe, entry, None):
            dlls = [i.dll.decode() for i in getattr(pe, entry)]
            fail(f"imports from {dlls}")
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    expected = {"InternalName": "qorvelin", "OriginalFilename": "qorvelin.dll",
                "FileVersion": version, "ProductVersion": version}
    for key, value in expected.items():
        if strings.get(key) != value:
            fail(f"version resource {key} is {strings.get(key)!r}, not {value!r}")
    for key in ("CompanyName", "ProductName", "LegalCopyright", "FileDescription"):
        if not strings.get(key):
            fail(f"version resource has no {key}")
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16]
    if numbers != [int(n) for n in version.split(".")]:
        fail(f"fixed file version {numbers} is not {version}")


def main():
    path, version = sys.argv[1], sys.argv[2]
    if path.endswith(".dll"):
        check_dll(path, version)
    else:
        check_shared_object(path)
    print(f"ok: {path}")


if __name__ == "__main__":
    main()
