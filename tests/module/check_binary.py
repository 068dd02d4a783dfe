#!/usr/bin/env python3
"""Checks a built binary: the module or the hebdate program, ELF or PE.

usage: check_binary.py FILE [--version V] [--hardened [--fortified] --compiler CXX]

The module (qorvelin.so, qorvelin.dll) has exactly the two exports, and the DLL
an empty import table and the version resource's strings (with --version).

Every ELF file of a hardened build (--hardened) has full RELRO (GNU_RELRO and
BIND_NOW), a stack that is not executable, the stack protector's handler
among its imports, and an endbr64 at its entry points (-fcf-protection); a
program is a PIE, and in an optimised build (--fortified) calls the fortified
forms of the C library (__*_chk). The module, linked without start files,
carries the IBT and SHSTK property note; the linker keeps that note only when
every input has it, so a program may go without it only when one of the
start files its compiler (--compiler) links lacks it, as Debian 12's do.
The module calls nothing from the C library that could be fortified: it may
import only the compiler's block moves and the protector's handler.

Every PE file has DYNAMIC_BASE (with relocations), HIGH_ENTROPY_VA and
NX_COMPAT, and no section both writable and executable; the DLL has no TLS
directory, so no TLS callbacks. A program imports only system DLLs (its
run-time is linked in) and has the stack protector from libssp, whose cookie
is seeded by CryptGenRandom from ADVAPI32.dll.
"""
import argparse
import os
import re
import subprocess
import sys

EXPORTS = {"mcn_main", "tkvercn1"}
# What the module may take from the C library: the compiler's own calls and
# the stack protector's handler. Weak references come from the start files.
MODULE_IMPORTS = {"memset", "memcpy", "memmove", "__stack_chk_fail"}
ENDBR64 = bytes.fromhex("f30f1efa")
# What the start files of a PIE are; any one without the note drops it.
START_FILES = ("Scrt1.o", "crti.o", "crtbeginS.o", "crtendS.o", "crtn.o")
# DLLs every Windows system has; a program needing any other would not run
# from the zip alone.
# usp10.dll: Uniscribe, the system's bidirectional algorithm for --visual.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll", "user32.dll",
               "ws2_32.dll", "usp10.dll"}
# libssp's guard set-up on Windows.
STACK_COOKIE_IMPORTS = {"CryptAcquireContextA", "CryptGenRandom", "CryptReleaseContext"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check_shared_object(path):
    out = run("nm", "-D", "--defined-only", path)
    names = {line.split()[-1] for line in out.splitlines() if line.strip()}
    if names != EXPORTS:
        fail(f"{path} exports {sorted(names)}, not {sorted(EXPORTS)}")


def symbol_values(path):
    """Name -> value of every defined function symbol (.dynsym and .symtab)."""
    values = {}
    for line in run("readelf", "-sW", path).splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[3] == "FUNC" and fields[6] != "UND":
            values.setdefault(fields[7].split("@")[0], int(fields[1], 16))
    return values


def file_bytes_at(path, segments, address, count):
    for offset, virtual, size, _ in segments:
        if virtual <= address < virtual + size:
            with open(path, "rb") as f:
                f.seek(offset + address - virtual)
                return f.read(count)
    fail(f"{path}: address {address:#x} is in no loaded segment")


def has_cet_note(path):
    """Whether the ELF file carries the x86 IBT and SHSTK property note."""
    notes = run("readelf", "-nW", path)
    return any("x86 feature:" in line and "IBT" in line and "SHSTK" in line
               for line in notes.splitlines())


def check_cet_note(path, is_module, compiler):
    if has_cet_note(path):
        return
    if is_module:
        fail(f"{path}: no IBT/SHSTK property note (linked with start files?)")
    if compiler is None:
        fail(f"{path}: no IBT/SHSTK property note, and no --compiler to tell why")
    lacking = []
    for name in START_FILES:
        start_file = run(compiler, f"-print-file-name={name}").strip()
        if not os.path.isabs(start_file):
            fail(f"{compiler} does not find its start file {name}")
        if not has_cet_note(start_file):
            lacking.append(start_file)
    if not lacking:
        fail(f"{path}: no IBT/SHSTK property note, though every start file has it")
    print(f"note: {path} has no IBT/SHSTK property note: the system start files "
          f"{', '.join(lacking)} lack it")


def check_hardened_elf(path, is_module, fortified, compiler):
    headers = run("readelf", "-hlW", path)
    dynamic = run("readelf", "-dW", path)
    program_headers = {}  # type -> [(offset, address, size in file, flags)]
    for line in headers.splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[1].startswith("0x") and fields[0].isupper():
            program_headers.setdefault(fields[0], []).append(
                (int(fields[1], 16), int(fields[2], 16), int(fields[4], 16),
                 "".join(fields[6:-1])))
    if "GNU_RELRO" not in program_headers:
        fail(f"{path}: no GNU_RELRO segment")
    if not re.search(r"\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*\bNOW\b", dynamic):
        fail(f"{path}: no BIND_NOW (only partial RELRO)")
    stack = program_headers.get("GNU_STACK")
    if not stack or "E" in stack[0][3]:
        fail(f"{path}: the stack is executable or has no GNU_STACK segment")
    imports = set()
    for line in run("nm", "-D", "--undefined-only", path).splitlines():
        kind, name = line.split()[-2:]
        if kind == "U":
            imports.add(name.split("@")[0])
    if "__stack_chk_fail" not in imports:
        fail(f"{path}: not built with the stack protector (no __stack_chk_fail)")
    if is_module:
        entries = sorted(EXPORTS)
        if not imports <= MODULE_IMPORTS:
            fail(f"{path}: calls the C library: {sorted(imports - MODULE_IMPORTS)}")
    else:
        entries = ["main"]
        if not re.search(r"Type:\s+DYN", headers) or not re.search(r"\(FLAGS_1\).*\bPIE\b",
                                                                   dynamic):
            fail(f"{path}: not a position-independent executable")
        if fortified and not any(n.startswith("__") and n.endswith("_chk") for n in imports):
            fail(f"{path}: calls no fortified function (_FORTIFY_SOURCE)")
    values = symbol_values(path)
    for name in entries:
        if name not in values:
            fail(f"{path}: no symbol {name} to check for endbr64")
        if file_bytes_at(path, program_headers["LOAD"], values[name], 4) != ENDBR64:
            fail(f"{path}: {name} does not start with endbr64 (-fcf-protection)")
    check_cet_note(path, is_module, compiler)


def check_pe_image(pe, path, is_dll):
    import pefile
    characteristics = pe.OPTIONAL_HEADER.DllCharacteristics
    for flag in ("DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"):
        if not characteristics & pefile.DLL_CHARACTERISTICS[f"IMAGE_DLLCHARACTERISTICS_{flag}"]:
            fail(f"{path}: no {flag}")
    relocations = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    if relocations.Size == 0:
        fail(f"{path}: no base relocations, so DYNAMIC_BASE cannot move it")
    writable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
    executable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]
    for section in pe.sections:
        if section.Characteristics & writable and section.Characteristics & executable:
            fail(f"{path}: section {section.Name.rstrip(bytes(1))!r} is writable and executable")
    tls = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_TLS"]]
    if is_dll and tls.Size != 0:
        fail(f"{path}: has a TLS directory (TLS callbacks)")


def check_pe_program(pe, path):
    imports = {i.dll.decode().lower(): {x.name.decode() for x in i.imports if x.name}
               for i in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    others = sorted(set(imports) - SYSTEM_DLLS)
    if others:
        fail(f"{path}: needs DLLs beside it: {others}")
    missing = STACK_COOKIE_IMPORTS - imports.get("advapi32.dll", set())
    if missing:
        fail(f"{path}: no stack protector from libssp (imports lack {sorted(missing)})")


def check_dll(pe, version):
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
    if version is None:
        return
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
    parser = argparse.ArgumentParser()
    parser.add_argument("path")
    parser.add_argument("--version")
    parser.add_argument("--hardened", action="store_true")
    parser.add_argument("--fortified", action="store_true")
    parser.add_argument("--compiler")
    args = parser.parse_args()
    path = args.path
    is_module = os.path.basename(path).startswith("qorvelin.")
    with open(path, "rb") as f:
        magic = f.read(4)
    if magic.startswith(b"MZ"):
        import pefile
        pe = pefile.PE(path)
        if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
            fail("not an x86-64 image")
        check_pe_image(pe, path, pe.is_dll())
        if is_module:
            check_dll(pe, args.version)
        elif not pe.is_dll():
            check_pe_program(pe, path)
    elif magic == b"\x7fELF":
        if is_module:
            check_shared_object(path)
        if args.hardened:
            check_hardened_elf(path, is_module, args.fortified, args.compiler)
    else:
        fail(f"{path}: neither ELF nor PE")
    print(f"ok: {path}")


if __name__ == "__main__":
    main()
