#!/usr/bin/env python3
"""Checks the Windows DLLs as the game would receive them.

Every mission DLL must export exactly the names of the plug-in contract
(cmake/plugin.exports, compared demangled) and import only from what Windows
ships (KERNEL32, the system C runtime msvcrt) and from velquor_host.dll, and
from that DLL only the facade's members. velquor_host.dll itself must import
only from KERNEL32 and msvcrt.

Every mission the build makes (BUILD_DIR/missions.txt, written when it is
configured) must have its DLL in plugins/, and velquor_host.dll must be in
bin/. Every DLL must be a 32-bit one (the game's form).

Every KERNEL32 and every msvcrt function a DLL imports is listed, and must be
on the list kept beside this script for that DLL (kernel32-imports.txt,
msvcrt-imports.txt): its [plug-ins] section for a mission DLL, that section
and [velquor_host.dll] for the host's DLL. A new import fails here until it
is added there, with the reason.

No DLL may carry debug sections (.debug_*): the build is a release build.
No mission DLL may carry the runtime's test hooks, seen by the names they
look up (the tick-count variable, the lock observer).

Tables are read with the cross binutils' objdump -p, sections with -h, and
names demangled with its c++filt; a missing tool is refused in one line
naming it, with exit status 2, as a folder that is no such build is.

    check-windows-dlls.py BUILD_DIR [TRIPLE]     (TRIPLE: i686-w64-mingw32)
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
HOST_DLL = "velquor_host.dll"
# The system DLLs whose imports are checked name by name, with their lists.
IMPORT_LISTS = {
    "KERNEL32": pathlib.Path(__file__).resolve().parent / "kernel32-imports.txt",
    "msvcrt": pathlib.Path(__file__).resolve().parent / "msvcrt-imports.txt",
}
# The form of DLL each target makes.
FORMATS = {"i686-w64-mingw32": "32-bit", "x86_64-w64-mingw32": "64-bit"}
PLUGINS_SECTION = "plug-ins"
# What only a runtime built with its test hooks holds: the environment
# variable of the fixed tick count and the name of the lock observer.
TEST_HOOK_MARKERS = (b"VELQUOR_TICK_COUNT", b"VelquorRuntimeLockEvent")


def contract():
    """The demangled names the plug-in contract lists."""
    text = (ROOT / "cmake" / "plugin.exports").read_text()
    body = text.split("global:", 1)[1].split("local:", 1)[0]
    names = set(re.findall(r'"([^"]+)"', body)) - {"C++"}
    body = re.sub(r'extern "C\+\+"\s*\{[^}]*\};', "", body)
    names |= {n.strip() for n in body.split(";") if n.strip()}
    return names


class Refused(Exception):
    """What stops the check before it can judge the DLLs, said plainly."""


class ToolMissing(Refused):
    """A tool the check runs is not installed: nothing to do with any DLL."""


def import_list(path):
    """{section: set of function names} of an import list. A line holds one
    name; '#' starts a comment; [name] starts a section."""
    sections, current = {}, None
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r"\[(.+)\]", line)
        if m:
            current = sections.setdefault(m.group(1), set())
        elif current is None or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", line):
            raise Refused(f"{path}:{number}: not a section or a function name: {raw!r}")
        else:
            current.add(line)
    if PLUGINS_SECTION not in sections or HOST_DLL not in sections:
        raise Refused(f"{path}: needs the sections [{PLUGINS_SECTION}] and [{HOST_DLL}]")
    return sections


def objdump_output(objdump, flag, path):
    """What objdump prints of the DLL; Refused when it cannot read it."""
    try:
        run = subprocess.run([objdump, flag, str(path)], capture_output=True, text=True)
    except FileNotFoundError:
        raise ToolMissing(f"{objdump} not found: install the mingw-w64 tools (bash scripts/windows-deps.sh)")
    if run.returncode != 0:
        raise Refused(f"{path}: not a DLL objdump can read ({run.stderr.strip() or 'exit status ' + str(run.returncode)})")
    return run.stdout


def dll_form(path):
    """What the file is, read from its PE header: "32-bit", "64-bit", or why
    it is no Windows DLL."""
    try:
        data = path.read_bytes()[:4096]
    except OSError as e:
        return f"unreadable ({e.strerror})"
    if len(data) < 0x40 or data[:2] != b"MZ":
        return "not a Windows executable file"
    at = int.from_bytes(data[0x3C:0x40], "little")
    if at + 24 > len(data) or data[at:at + 4] != b"PE\0\0":
        return "not a Windows executable file"
    machine = int.from_bytes(data[at + 4:at + 6], "little")
    characteristics = int.from_bytes(data[at + 22:at + 24], "little")
    form = {0x14C: "32-bit", 0x8664: "64-bit"}.get(machine, f"machine 0x{machine:04X}")
    return form if characteristics & 0x2000 else form + " program, not a DLL"


def missions_of(build):
    """The missions the build makes, from the list it wrote when configured."""
    listed = build / "missions.txt"
    if not listed.is_file():
        raise Refused(f"{build}: no missions.txt, so not a build folder of this project configured by its "
                      "CMakeLists.txt (build one with: bash scripts/windows.sh win32)")
    try:
        text = listed.read_text(encoding="utf-8")
    except UnicodeDecodeError as e:
        raise Refused(f"{listed}: not UTF-8 text (byte {e.start}); configure the build again to write it")
    names = [line.strip() for line in text.splitlines() if line.strip()]
    if not names:
        raise Refused(f"{listed}: names no mission")
    return names


def section_names(text):
    """The section names objdump -h printed; Refused when it printed none."""
    names = re.findall(r"^\s*\d+\s+(\S+)", text, re.M)
    if not names:
        raise Refused("objdump -h listed no section: its output is not in a form this check reads")
    return names


def debug_sections(objdump, path):
    """The names of the DLL's debug sections."""
    try:
        names = section_names(objdump_output(objdump, "-h", path))
    except ToolMissing:
        raise
    except Refused as refused:
        raise Refused(f"{path}: {refused}")
    return [n for n in names if n.startswith(".debug") or n.startswith(".zdebug")]


def parse_tables(text):
    """(exported names, {imported DLL (lower case): [names]}) from what
    objdump -p printed. Import rows come in either form binutils prints
    them, told apart by the block's column heading:
        vma:  Hint/Ord Member-Name Bound-To                  (binutils 2.40)
        4a440	  136  CloseHandle
        vma:     Ordinal  Hint  Member-Name  Bound-To        (later ones)
        0004a440  <none>  0088  CloseHandle
    Export rows come in either form too; the later one has a heading row:
        [Ordinal/Name Pointer] Table                         (binutils 2.40)
        [   0] Abort
        [Ordinal/Name Pointer] Table -- Ordinal Base 1       (later ones)
                  Ordinal   Hint Name
        [   0] +base[   1]  0000 Abort
    Refused where a DLL's block has a heading this check does not know or
    no row read from it, and where the export table has no row read: a
    table read as empty would let every check of it pass on nothing."""
    exports, imports, in_exports = [], {}, False
    dll, name_at, rows = None, None, 0

    def end_block():
        if dll is not None and rows == 0:
            raise Refused(f"no import read for {dll}: objdump's rows are not in a form this check reads")

    def end_exports():
        if in_exports and not exports:
            raise Refused("no export read: objdump's rows are not in a form this check reads")

    for line in text.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_exports = True
            continue
        if in_exports:
            # "[   0] Abort", or with the ordinal and hint between: the name
            # comes last.
            if re.match(r"\s*\[\s*\d+\]", line):
                exports.append(line.split()[-1])
                continue
            if not exports and re.fullmatch(r"\s*Ordinal\s+Hint\s+Name\s*", line):
                continue  # the later form's column heading
            end_exports()
            in_exports = False
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            end_block()
            dll, name_at, rows = m.group(1), None, 0
            imports.setdefault(dll.lower(), [])
            continue
        if dll is None:
            continue
        if name_at is None:
            m = re.match(r"\s*vma:\s*(.*)", line)
            if m:
                columns = m.group(1).split()
                if "Member-Name" not in columns:
                    raise Refused(f"the import heading of {dll} is not one this check reads: {line.strip()!r}")
                name_at = 1 + columns.index("Member-Name")
            continue
        if line.strip() == "":
            end_block()
            dll = None
            continue
        fields = line.split()
        if len(fields) > name_at and re.fullmatch(r"[0-9a-fA-F]+", fields[0]):
            imports[dll.lower()].append(fields[name_at])
            rows += 1
    end_block()
    end_exports()
    return exports, imports


def tables(objdump, path):
    """(exported names, {imported DLL (lower case): [names]}) of a DLL."""
    try:
        return parse_tables(objdump_output(objdump, "-p", path))
    except ToolMissing:
        raise
    except Refused as refused:
        raise Refused(f"{path}: {refused}")


def demangle(cxxfilt, names):
    if not names:
        return []
    # -n: the names come as the DLL lists them, without the object files'
    # leading underscore.
    try:
        run = subprocess.run([cxxfilt, "-n"], input="\n".join(names), capture_output=True, text=True)
    except FileNotFoundError:
        raise ToolMissing(f"{cxxfilt} not found: install the mingw-w64 tools (bash scripts/windows-deps.sh)")
    out = run.stdout.splitlines()
    if run.returncode != 0 or len(out) != len(names):
        raise Refused(f"{cxxfilt} could not demangle the names ({run.stderr.strip() or 'exit status ' + str(run.returncode)})")
    return out


def check(build, triple):
    """Checks the build's DLLs; gives the failures found."""
    objdump, cxxfilt = triple + "-objdump", triple + "-c++filt"
    if triple not in FORMATS:
        raise Refused(f"unknown target {triple} (one of {', '.join(sorted(FORMATS))})")
    if not build.is_dir():
        raise Refused(f"{build}: no such folder")
    missions = missions_of(build)
    expected = contract()
    allowed = {system: import_list(path) for system, path in IMPORT_LISTS.items()}
    failures = []
    imported = {system: {} for system in IMPORT_LISTS}  # system: {DLL name: the functions it imports}

    def check_common(dll, imports, section_names):
        debug = debug_sections(objdump, dll)
        if debug:
            failures.append(f"{dll.name} carries debug sections: {debug}")
        if not imports.get("kernel32.dll"):
            failures.append(f"{dll.name} imports nothing from KERNEL32: every DLL the build makes does, so its "
                            "import table was not read")
        for system, path in IMPORT_LISTS.items():
            got = set(imports.get(system.lower() + ".dll", []))
            imported[system][dll.name] = got
            may_import = set().union(*(allowed[system][name] for name in section_names))
            unlisted = got - may_import
            if unlisted:
                failures.append(f"{dll.name} imports {system} functions not on {path.name}: {sorted(unlisted)}")

    def right_form(dll):
        form = dll_form(dll)
        if form != FORMATS[triple]:
            failures.append(f"{dll} is not a {FORMATS[triple]} DLL: {form}"
                            + (" (the game loads 32-bit DLLs, as build-win32 holds)"
                               if form == "64-bit" and FORMATS[triple] == "32-bit" else ""))
            return False
        return True

    host = build / "bin" / HOST_DLL
    if not host.exists():
        failures.append(f"{host}: missing")
    elif right_form(host):
        _, imports = tables(objdump, host)
        extra = set(imports) - SYSTEM_DLLS
        if extra:
            failures.append(f"{host.name} imports from {sorted(extra)}")
        check_common(host, imports, [PLUGINS_SECTION, HOST_DLL])

    plugin_dir = build / "plugins"
    for name in missions:
        if not (plugin_dir / (name + ".dll")).exists():
            failures.append(f"{plugin_dir / (name + '.dll')}: missing (the build makes the mission {name})")
    plugins = sorted(plugin_dir.glob("*.dll"))
    for dll in plugins:
        if not right_form(dll):
            continue
        exports, imports = tables(objdump, dll)
        got = set(demangle(cxxfilt, exports))
        if len(exports) != len(got) or got != expected:
            failures.append(f"{dll.name}: exports differ: missing {sorted(expected - got)}, extra {sorted(got - expected)}")
        extra = set(imports) - SYSTEM_DLLS - {HOST_DLL}
        if extra:
            failures.append(f"{dll.name} imports from {sorted(extra)}")
        if HOST_DLL not in imports:
            failures.append(f"{dll.name} does not import the facade from {HOST_DLL}")
        foreign = [n for n in demangle(cxxfilt, imports.get(HOST_DLL, [])) if not n.startswith("BattleScriptInterface::")]
        if foreign:
            failures.append(f"{dll.name} imports from {HOST_DLL} what is not a facade member: {foreign}")
        check_common(dll, imports, [PLUGINS_SECTION])
        data = dll.read_bytes()
        hooks = [m.decode() for m in TEST_HOOK_MARKERS if m in data]
        if hooks:
            failures.append(f"{dll.name} carries the runtime's test hooks (it names {hooks})")

    # Every function imported from each system DLL, with the DLLs that import it.
    plugin_names = {dll.name for dll in plugins}
    for system, path in IMPORT_LISTS.items():
        by_dll = imported[system]
        print(f"{system} functions imported ({len(by_dll)} DLLs):")
        every = set().union(*by_dll.values()) if by_dll else set()
        for function in sorted(every, key=str.lower):
            users = {name for name, got in by_dll.items() if function in got}
            shown = []
            if plugin_names and plugin_names <= users:
                shown.append("every plug-in")
                users -= plugin_names
            shown += sorted(users, key=lambda n: (n != HOST_DLL, n))
            print(f"  {function:<28} {', '.join(shown)}")
        unused = set().union(*allowed[system].values()) - every if by_dll else set()
        if unused:
            print(f"note: on {path.name} but imported by no DLL: {sorted(unused)}")

    # The host counts as checked only when its import tables were read.
    host_checked = bool(imported["KERNEL32"].get(HOST_DLL))
    print(f"{len(plugins)} plug-ins ({len(missions)} missions built)"
          + (f" and {HOST_DLL}" if host_checked else f"; {HOST_DLL} not checked (see the failures)")
          + f" checked (contract of {len(expected)} names, imports, KERNEL32 and msvcrt lists, debug sections, "
          "test hooks)")
    return failures


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.rstrip().rsplit("\n", 1)[-1].strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1])
    triple = sys.argv[2] if len(sys.argv) > 2 else "i686-w64-mingw32"
    try:
        failures = check(build, triple)
    except Refused as refused:
        print(f"check-windows-dlls: {refused}", file=sys.stderr)
        return 2
    for f in failures:
        print("FAIL:", f)
    print("failed" if failures else "all match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
