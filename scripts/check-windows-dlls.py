#!/usr/bin/env python3
"""Checks the export and import tables of the Windows plug-ins.

Every mission DLL must export exactly the names of the plug-in contract
(cmake/plugin.exports, compared demangled) and import only from what Windows
ships (KERNEL32, the system C runtime msvcrt) and from velquor_host.dll, and
from that DLL only the facade's members. velquor_host.dll itself must import
only from KERNEL32 and msvcrt. Tables are read with the cross binutils'
objdump -p.

    check-windows-dlls.py BUILD_DIR [TRIPLE]     (TRIPLE: i686-w64-mingw32)
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
HOST_DLL = "velquor_host.dll"


def contract():
    """The demangled names the plug-in contract lists."""
    text = (ROOT / "cmake" / "plugin.exports").read_text()
    body = text.split("global:", 1)[1].split("local:", 1)[0]
    names = set(re.findall(r'"([^"]+)"', body)) - {"C++"}
    body = re.sub(r'extern "C\+\+"\s*\{[^}]*\};', "", body)
    names |= {n.strip() for n in body.split(";") if n.strip()}
    return names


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
    failures = []

    host = build / "bin" / HOST_DLL
    if not host.exists():
        failures.append(f"{host}: missing")
    else:
        _, imports = tables(objdump, host)
        extra = set(imports) - SYSTEM_DLLS
        if extra:
            failures.append(f"{host.name} imports from {sorted(extra)}")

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

    for f in failures:
        print("FAIL:", f)
    print(f"{len(plugins)} plug-ins checked against {len(expected)} contract names: "
          + ("failed" if failures else "all match"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
