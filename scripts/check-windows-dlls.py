#!/usr/bin/env python3
"""Checks the Windows DLLs as the game would receive them.

Every mission DLL must export exactly the names of the plug-in contract
(cmake/plugin.exports, compared demangled) and import only from what Windows
ships (KERNEL32, the system C runtime msvcrt) and from velquor_host.dll, and
from that DLL only the facade's members. velquor_host.dll itself must import
only from KERNEL32 and msvcrt.

Every KERNEL32 function a DLL imports is listed, and must be on the list
kept beside this script (kernel32-imports.txt): its [plug-ins] section for
a mission DLL, that section and [velquor_host.dll] for the host's DLL. A new
import fails here until it is added there, with the reason.

No DLL may carry debug sections (.debug_*): the build is a release build.
No mission DLL may carry the runtime's test hooks, seen by the names they
look up (the tick-count variable, the lock observer).

Tables are read with the cross binutils' objdump -p, sections with -h.

    check-windows-dlls.py BUILD_DIR [TRIPLE]     (TRIPLE: i686-w64-mingw32)
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
HOST_DLL = "velquor_host.dll"
KERNEL32_LIST = pathlib.Path(__file__).resolve().parent / "kernel32-imports.txt"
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


def kernel32_list():
    """{section: set of function names} of kernel32-imports.txt. A line
    holds one name; '#' starts a comment; [name] starts a section."""
    sections, current = {}, None
    for number, raw in enumerate(KERNEL32_LIST.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r"\[(.+)\]", line)
        if m:
            current = sections.setdefault(m.group(1), set())
        elif current is None or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", line):
            raise SystemExit(f"{KERNEL32_LIST}:{number}: not a section or a function name: {raw!r}")
        else:
            current.add(line)
    if PLUGINS_SECTION not in sections or HOST_DLL not in sections:
        raise SystemExit(f"{KERNEL32_LIST}: needs the sections [{PLUGINS_SECTION}] and [{HOST_DLL}]")
    return sections


def debug_sections(objdump, path):
    """The names of the DLL's debug sections."""
    out = subprocess.run([objdump, "-h", str(path)], check=True, capture_output=True, text=True).stdout
    names = re.findall(r"^\s*\d+\s+(\S+)", out, re.M)
    return [n for n in names if n.startswith(".debug") or n.startswith(".zdebug")]


def tables(objdump, path):
    """(exported names, {imported DLL (lower case): [names]}) of a DLL."""
    out = subprocess.run([objdump, "-p", str(path)], check=True, capture_output=True, text=True).stdout
    exports, imports, current, in_exports = [], {}, None, False
    for line in out.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_exports = True
            continue
        if in_exports:
            m = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
            if m:
                exports.append(m.group(1))
                continue
            in_exports = False
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            current = imports.setdefault(m.group(1).lower(), [])
            continue
        if current is not None:
            m = re.match(r"\s*[0-9a-f]+\s+\d+\s+(\S+)", line)
            if m:
                current.append(m.group(1))
            elif line.strip() == "" or "Hint/Ord" in line:
                if line.strip() == "":
                    current = None
    return exports, imports


def demangle(cxxfilt, names):
    if not names:
        return []
    # -n: the names come as the DLL lists them, without the object files'
    # leading underscore.
    out = subprocess.run([cxxfilt, "-n"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def main():
    build = pathlib.Path(sys.argv[1])
    triple = sys.argv[2] if len(sys.argv) > 2 else "i686-w64-mingw32"
    objdump, cxxfilt = triple + "-objdump", triple + "-c++filt"
    expected = contract()
    allowed = kernel32_list()
    failures = []
    kernel32 = {}  # DLL name: the KERNEL32 functions it imports

    def check_common(dll, imports, may_import):
        debug = debug_sections(objdump, dll)
        if debug:
            failures.append(f"{dll.name} carries debug sections: {debug}")
        got = set(imports.get("kernel32.dll", []))
        kernel32[dll.name] = got
        unlisted = got - may_import
        if unlisted:
            failures.append(f"{dll.name} imports KERNEL32 functions not on {KERNEL32_LIST.name}: {sorted(unlisted)}")

    host = build / "bin" / HOST_DLL
    if not host.exists():
        failures.append(f"{host}: missing")
    else:
        _, imports = tables(objdump, host)
        extra = set(imports) - SYSTEM_DLLS
        if extra:
            failures.append(f"{host.name} imports from {sorted(extra)}")
        check_common(host, imports, allowed[PLUGINS_SECTION] | allowed[HOST_DLL])

    plugins = sorted((build / "plugins").glob("*.dll"))
    if not plugins:
        failures.append(f"no plug-ins in {build / 'plugins'}")
    for dll in plugins:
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
        check_common(dll, imports, allowed[PLUGINS_SECTION])
        data = dll.read_bytes()
        hooks = [m.decode() for m in TEST_HOOK_MARKERS if m in data]
        if hooks:
            failures.append(f"{dll.name} carries the runtime's test hooks (it names {hooks})")

    # Every KERNEL32 function imported, with the DLLs that import it.
    plugin_names = {dll.name for dll in plugins}
    print(f"KERNEL32 functions imported ({len(kernel32)} DLLs):")
    for function in sorted(set().union(*kernel32.values()) if kernel32 else set(), key=str.lower):
        users = {name for name, got in kernel32.items() if function in got}
        shown = []
        if plugin_names and plugin_names <= users:
            shown.append("every plug-in")
            users -= plugin_names
        shown += sorted(users, key=lambda n: (n != HOST_DLL, n))
        print(f"  {function:<28} {', '.join(shown)}")
    unused = (allowed[PLUGINS_SECTION] | allowed[HOST_DLL]) - set().union(*kernel32.values()) if kernel32 else set()
    if unused:
        print(f"note: on {KERNEL32_LIST.name} but imported by no DLL: {sorted(unused)}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(plugins)} plug-ins and {HOST_DLL} checked (contract of {len(expected)} names, "
          f"imports, KERNEL32 list, debug sections, test hooks): "
          + ("failed" if failures else "all match"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
