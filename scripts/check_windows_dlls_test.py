#!/usr/bin/env python3
"""Tests of check-windows-dlls.py's reading of objdump's output and of the
failures it gives, on canned output in each form binutils prints and on a
build folder of stand-in DLLs: no check may pass on a table it read as
empty. The checker is also run as a process, for its exit status.

    python3 scripts/check_windows_dlls_test.py
"""
import importlib.machinery
import importlib.util
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout
from unittest import mock

HERE = pathlib.Path(__file__).resolve().parent
_loader = importlib.machinery.SourceFileLoader("check_windows_dlls", str(HERE / "check-windows-dlls.py"))
_spec = importlib.util.spec_from_loader(_loader.name, _loader)
checker = importlib.util.module_from_spec(_spec)
_loader.exec_module(checker)
# The checker's own demangling through c++filt, before a test stands in for it.
REAL_DEMANGLE = checker.demangle

# objdump's import block headings and rows, in binutils 2.40's form (Debian
# 12) and in the later one.
FORMS = {
    "binutils 2.40": ("\tvma:  Hint/Ord Member-Name Bound-To", lambda vma, hint, name: f"\t{vma:x}\t{hint:5d}  {name}"),
    "later binutils": ("\tvma:     Ordinal  Hint  Member-Name  Bound-To",
                       lambda vma, hint, name: f"\t{vma:08x}  <none>  {hint:04x}  {name}"),
}
# objdump's export name table: its heading lines and its rows, in each form.
EXPORT_TABLES = {
    "binutils 2.40": (["[Ordinal/Name Pointer] Table"], lambda i, name: f"\t[{i:4d}] {name}"),
    "later binutils": (["[Ordinal/Name Pointer] Table -- Ordinal Base 1", "\t          Ordinal   Hint Name"],
                       lambda i, name: f"\t[{i:4d}] +base[{i + 1:4d}]  {i:04x} {name}"),
}


def objdump_p(form, imports, exports=None):
    """What objdump -p prints of a DLL with these imports ({DLL: [names]})
    and exports (None: no export table), trimmed to what the check reads, in
    `form`."""
    heading, row = FORMS[form]
    lines = ["There is an import table in .idata at 0x4a000", "",
             "The Import Tables (interpreted .idata section contents)",
             " vma:            Hint    Time      Forward  DLL       First",
             "                 Table   Stamp     Chain    Name      Thunk"]
    vma = 0x4a440
    for dll, names in imports.items():
        lines += [" 0004a000\t0004a050 00000000 00000000 0004a800 0004a200", "", f"\tDLL Name: {dll}", heading]
        for hint, name in enumerate(names):
            lines.append(row(vma, 100 + hint, name))
            vma += 0x10
        lines.append("")
    lines += [" 0004a028\t00000000 00000000 00000000 00000000 00000000", ""]
    if exports is not None:
        headings, export_row = EXPORT_TABLES[form]
        lines += headings
        lines += [export_row(i, name) for i, name in enumerate(exports)]
        lines.append("")
    return "\n".join(lines) + "\n"


OBJDUMP_H = """
plugin.dll:     file format pei-i386

Sections:
Idx Name          Size      VMA       LMA       File off  Algn
  0 .text         00032a64  6a381000  6a381000  00000400  2**4
                  CONTENTS, ALLOC, LOAD, READONLY, CODE, DATA
  1 .data         00000134  6a3b4000  6a3b4000  00032e00  2**5
                  CONTENTS, ALLOC, LOAD, DATA
"""


def pe_dll(machine=0x14C, dll=True):
    """The first bytes of a Windows DLL (or program) as dll_form reads them."""
    data = bytearray(0x200)
    data[:2] = b"MZ"
    data[0x3C:0x40] = (0x80).to_bytes(4, "little")
    data[0x80:0x84] = b"PE\0\0"
    data[0x84:0x86] = machine.to_bytes(2, "little")
    data[0x96:0x98] = (0x2102 if dll else 0x0102).to_bytes(2, "little")
    return bytes(data)


class ParseTables(unittest.TestCase):
    def test_both_row_forms_read_alike(self):
        imports = {"KERNEL32.dll": ["CloseHandle", "CreateFileW", "WriteFile"], "msvcrt.dll": ["free", "malloc"],
                   "velquor_host.dll": ["_ZN21BattleScriptInterface7AddHintEj"]}
        for form in FORMS:
            with self.subTest(form):
                exports, got = checker.parse_tables(objdump_p(form, imports, ["Abort", "Event", "Setup"]))
                self.assertEqual(exports, ["Abort", "Event", "Setup"])
                self.assertEqual(got, {dll.lower(): names for dll, names in imports.items()})

    def test_a_block_with_no_row_read_is_refused(self):
        # Rows in a form the check does not read, and a block with no rows.
        unread = objdump_p("binutils 2.40", {"KERNEL32.dll": ["CloseHandle"]}).replace(
            "\t4a440\t  100  CloseHandle", "\tCloseHandle @ 4a440")
        empty = objdump_p("later binutils", {"msvcrt.dll": ["free"], "KERNEL32.dll": []})
        for name, text, dll in (("unread rows", unread, "KERNEL32.dll"), ("no rows", empty, "KERNEL32.dll")):
            with self.subTest(name):
                with self.assertRaisesRegex(checker.Refused, "no import read for " + dll):
                    checker.parse_tables(text)

    def test_an_export_table_with_no_row_read_is_refused(self):
        for form in FORMS:
            with self.subTest(form):
                with self.assertRaisesRegex(checker.Refused, "no export read"):
                    checker.parse_tables(objdump_p(form, {"KERNEL32.dll": ["CloseHandle"]}, []))
        # Rows of a form the check does not read.
        unread = objdump_p("later binutils", {"KERNEL32.dll": ["CloseHandle"]}, ["Abort"]).replace(
            "\t[   0] +base[   1]  0000 Abort", "\tAbort @ 1")
        with self.assertRaisesRegex(checker.Refused, "no export read"):
            checker.parse_tables(unread)

    def test_a_missing_objdump_is_named_before_any_dll(self):
        with self.assertRaises(checker.Refused) as caught:
            checker.tables("no-such-objdump-for-this-test", pathlib.Path("build-win32/plugins/Primer_Op_1.dll"))
        self.assertTrue(str(caught.exception).startswith("no-such-objdump-for-this-test not found"),
                        str(caught.exception))

    def test_an_unknown_heading_is_refused(self):
        text = objdump_p("binutils 2.40", {"KERNEL32.dll": ["CloseHandle"]}).replace(
            "Hint/Ord Member-Name Bound-To", "Hint/Ord Function Bound-To")
        with self.assertRaisesRegex(checker.Refused, "heading of KERNEL32.dll"):
            checker.parse_tables(text)

    def test_sections(self):
        self.assertEqual(checker.section_names(OBJDUMP_H), [".text", ".data"])
        with self.assertRaisesRegex(checker.Refused, "no section"):
            checker.section_names("plugin.dll:     file format pei-i386\n\nSections:\n")


class CheckBuild(unittest.TestCase):
    """check() on a build folder of stand-in DLLs, objdump's output canned."""

    def setUp(self):
        saved = checker.objdump_output, checker.demangle, checker.contract
        self.addCleanup(lambda: setattr(checker, "objdump_output", saved[0]))
        self.addCleanup(lambda: setattr(checker, "demangle", saved[1]))
        self.addCleanup(lambda: setattr(checker, "contract", saved[2]))
        checker.contract = lambda: {"Setup", "Event"}
        checker.demangle = lambda cxxfilt, names: list(names)
        checker.objdump_output = lambda objdump, flag, path: (
            self.objdump_h(path) if flag == "-h" else self.objdump_p(path))
        self.dir = None
        self.fresh()

    def objdump_p(self, path):
        if path.name in self.no_p_output:
            return ""
        return objdump_p(self.form, self.imports[path.name],
                         self.exports if path.parent.name == "plugins" else ["velquor_host_export"])

    def objdump_h(self, path):
        if path.name in self.debug:
            return self.sections + "".join(f"  {2 + i} {name:<13} 00001000  6a3b5000  6a3b5000  00033000  2**0\n"
                                           for i, name in enumerate(self.debug[path.name]))
        return self.sections

    def fresh(self):
        """A new build folder with one good plug-in and the host."""
        if self.dir is not None:
            self.dir.cleanup()
        self.dir = tempfile.TemporaryDirectory()
        self.build = pathlib.Path(self.dir.name)
        (self.build / "plugins").mkdir()
        (self.build / "bin").mkdir()
        (self.build / "missions.txt").write_text("Primer_Op_1\n")
        for dll in (self.build / "plugins" / "Primer_Op_1.dll", self.build / "bin" / "velquor_host.dll"):
            dll.write_bytes(pe_dll())
        self.form = "binutils 2.40"
        self.imports = {
            "Primer_Op_1.dll": {"KERNEL32.dll": ["CloseHandle"], "msvcrt.dll": ["free"],
                                "velquor_host.dll": ["BattleScriptInterface::AddHint"]},
            "velquor_host.dll": {"KERNEL32.dll": ["CloseHandle"], "msvcrt.dll": ["free"]},
        }
        self.exports = ["Event", "Setup"]
        self.sections = OBJDUMP_H
        self.debug = {}  # DLL name: its debug sections
        self.no_p_output = set()

    def tearDown(self):
        self.dir.cleanup()

    def check(self):
        out = io.StringIO()
        with redirect_stdout(out):
            failures = checker.check(self.build, "i686-w64-mingw32")
        return failures, out.getvalue()

    def test_a_good_build_passes_in_either_form(self):
        for form in FORMS:
            with self.subTest(form):
                self.form = form
                failures, out = self.check()
                self.assertEqual(failures, [])
                self.assertIn("1 plug-ins (1 missions built) and velquor_host.dll checked", out)
                self.assertRegex(out, r"CloseHandle\s+every plug-in, velquor_host.dll")

    def test_a_dll_importing_nothing_from_kernel32_fails(self):
        for dll in ("Primer_Op_1.dll", "velquor_host.dll"):
            with self.subTest(dll):
                self.fresh()
                del self.imports[dll]["KERNEL32.dll"]
                failures, _ = self.check()
                self.assertTrue(any(f.startswith(dll + " imports nothing from KERNEL32") for f in failures), failures)

    def test_an_empty_import_block_or_section_table_stops_the_check(self):
        self.imports["Primer_Op_1.dll"]["velquor_host.dll"] = []
        with self.assertRaisesRegex(checker.Refused, "Primer_Op_1.dll: no import read for velquor_host.dll"):
            self.check()
        self.fresh()
        self.sections = "Sections:\nIdx Name          Size      VMA\n"
        with self.assertRaisesRegex(checker.Refused, "listed no section"):
            self.check()

    def test_the_summary_does_not_count_a_missing_host(self):
        (self.build / "bin" / "velquor_host.dll").unlink()
        failures, out = self.check()
        self.assertTrue(any("velquor_host.dll: missing" in f for f in failures), failures)
        self.assertNotIn("and velquor_host.dll checked", out)
        self.assertIn("velquor_host.dll not checked", out)

    def test_the_summary_does_not_count_a_host_whose_tables_were_not_read(self):
        self.no_p_output.add("velquor_host.dll")
        failures, out = self.check()
        self.assertTrue(any(f.startswith("velquor_host.dll imports nothing from KERNEL32") for f in failures), failures)
        self.assertNotIn("and velquor_host.dll checked", out)
        self.assertIn("velquor_host.dll not checked", out)

    def test_a_plugin_whose_exports_differ_fails_in_either_form(self):
        for form in FORMS:
            with self.subTest(form):
                self.form = form
                checker.contract = lambda: {"Setup", "Event", "Skip"}
                failures, _ = self.check()
                self.assertIn("Primer_Op_1.dll: exports differ: missing ['Skip'], extra []", failures)

    # One case per check the checker makes: each fault alone in an otherwise
    # good build, and exactly that check's failure given for it, so that a
    # check turned off leaves its case with no failure at all.
    EACH_CHECK = {
        "a plug-in's KERNEL32 import off the list": (
            lambda t: t.imports["Primer_Op_1.dll"]["KERNEL32.dll"].append("CreateProcessA"),
            ["Primer_Op_1.dll imports KERNEL32 functions not on kernel32-imports.txt: ['CreateProcessA']"]),
        "the host's KERNEL32 import off the list": (
            lambda t: t.imports["velquor_host.dll"]["KERNEL32.dll"].append("CreateProcessA"),
            ["velquor_host.dll imports KERNEL32 functions not on kernel32-imports.txt: ['CreateProcessA']"]),
        "a plug-in's msvcrt import off the list": (
            lambda t: t.imports["Primer_Op_1.dll"]["msvcrt.dll"].append("system"),
            ["Primer_Op_1.dll imports msvcrt functions not on msvcrt-imports.txt: ['system']"]),
        "the host's msvcrt import off the list": (
            lambda t: t.imports["velquor_host.dll"]["msvcrt.dll"].append("system"),
            ["velquor_host.dll imports msvcrt functions not on msvcrt-imports.txt: ['system']"]),
        "a host-only KERNEL32 import in a plug-in": (
            lambda t: t.imports["Primer_Op_1.dll"]["KERNEL32.dll"].append("MoveFileExA"),
            ["Primer_Op_1.dll imports KERNEL32 functions not on kernel32-imports.txt: ['MoveFileExA']"]),
        "a plug-in with a debug section": (
            lambda t: t.debug.update({"Primer_Op_1.dll": [".debug_info"]}),
            ["Primer_Op_1.dll carries debug sections: ['.debug_info']"]),
        "the host with a debug section": (
            lambda t: t.debug.update({"velquor_host.dll": [".debug_info"]}),
            ["velquor_host.dll carries debug sections: ['.debug_info']"]),
        # Compressed debug sections (objcopy --compress-debug-sections=zlib-gnu).
        "a plug-in with compressed debug sections": (
            lambda t: t.debug.update({"Primer_Op_1.dll": [".zdebug_info", ".zdebug_line"]}),
            ["Primer_Op_1.dll carries debug sections: ['.zdebug_info', '.zdebug_line']"]),
        "the host with a compressed debug section": (
            lambda t: t.debug.update({"velquor_host.dll": [".zdebug_abbrev"]}),
            ["velquor_host.dll carries debug sections: ['.zdebug_abbrev']"]),
        "a missing mission DLL": (
            lambda t: (t.build / "missions.txt").write_text("Primer_Op_1\nPrimer_Op_2\n"),
            ["{build}/plugins/Primer_Op_2.dll: missing (the build makes the mission Primer_Op_2)"]),
        "a plug-in exporting a name more": (
            lambda t: t.exports.append("Skip"),
            ["Primer_Op_1.dll: exports differ: missing [], extra ['Skip']"]),
        "a plug-in exporting a name less": (
            lambda t: t.exports.remove("Event"),
            ["Primer_Op_1.dll: exports differ: missing ['Event'], extra []"]),
        "a plug-in exporting a name twice": (
            lambda t: t.exports.append("Event"),
            ["Primer_Op_1.dll: exports differ: missing [], extra []"]),
        "a 64-bit plug-in": (
            lambda t: (t.build / "plugins" / "Primer_Op_1.dll").write_bytes(pe_dll(machine=0x8664)),
            ["{build}/plugins/Primer_Op_1.dll is not a 32-bit DLL: 64-bit "
             "(the game loads 32-bit DLLs, as build-win32 holds)"]),
        "a plug-in that is a program": (
            lambda t: (t.build / "plugins" / "Primer_Op_1.dll").write_bytes(pe_dll(dll=False)),
            ["{build}/plugins/Primer_Op_1.dll is not a 32-bit DLL: 32-bit program, not a DLL"]),
        "a host that is no Windows file": (
            lambda t: (t.build / "bin" / "velquor_host.dll").write_bytes(b"\x7fELF" + bytes(600)),
            ["{build}/bin/velquor_host.dll is not a 32-bit DLL: not a Windows executable file"]),
        "a plug-in naming the tick-count hook deep in the file": (
            lambda t: t.hook_at(b"VELQUOR_TICK_COUNT", 1_600_000),
            ["Primer_Op_1.dll carries the runtime's test hooks (it names ['VELQUOR_TICK_COUNT'])"]),
        "a plug-in naming the lock observer at its end": (
            lambda t: t.hook_at(b"VelquorRuntimeLockEvent", None),
            ["Primer_Op_1.dll carries the runtime's test hooks (it names ['VelquorRuntimeLockEvent'])"]),
        "a plug-in importing from velquor_host.dll what is no facade member": (
            lambda t: t.imports["Primer_Op_1.dll"]["velquor_host.dll"].append("_Z13HostInternalsv"),
            ["Primer_Op_1.dll imports from velquor_host.dll what is not a facade member: ['HostInternals()']"]),
        # Names that only begin like the facade's class: a member of another
        # class, and a function of its own.
        "a plug-in importing a member of a class named like the facade": (
            lambda t: t.imports["Primer_Op_1.dll"]["velquor_host.dll"].append("_ZN22BattleScriptInterfaceX3FooEv"),
            ["Primer_Op_1.dll imports from velquor_host.dll what is not a facade member: "
             "['BattleScriptInterfaceX::Foo()']"]),
        "a plug-in importing a function named like the facade": (
            lambda t: t.imports["Primer_Op_1.dll"]["velquor_host.dll"].append("_Z27BattleScriptInterfaceHelperv"),
            ["Primer_Op_1.dll imports from velquor_host.dll what is not a facade member: "
             "['BattleScriptInterfaceHelper()']"]),
        # A host function of its own whose parameters name a type of the
        # facade's: the facade's class is in its name, but not before it.
        "a plug-in importing a host function taking a facade type": (
            lambda t: t.imports["Primer_Op_1.dll"]["velquor_host.dll"].append(
                "_Z4DumpRKN21BattleScriptInterface8PositionE"),
            ["Primer_Op_1.dll imports from velquor_host.dll what is not a facade member: "
             "['Dump(BattleScriptInterface::Position const&)']"]),
        # A function template's demangled name starts with its result.
        "a plug-in importing a host function template taking a facade type": (
            lambda t: t.imports["Primer_Op_1.dll"]["velquor_host.dll"].append(
                "_Z4DumpIiEvRKN21BattleScriptInterface8PositionE"),
            ["Primer_Op_1.dll imports from velquor_host.dll what is not a facade member: "
             "['void Dump<int>(BattleScriptInterface::Position const&)']"]),
        "a plug-in importing no facade": (
            lambda t: t.imports["Primer_Op_1.dll"].pop("velquor_host.dll"),
            ["Primer_Op_1.dll does not import the facade from velquor_host.dll"]),
        "a plug-in importing from another DLL": (
            lambda t: t.imports["Primer_Op_1.dll"].update({"USER32.dll": ["MessageBoxA"]}),
            ["Primer_Op_1.dll imports from ['user32.dll']"]),
        "the host importing from another DLL": (
            lambda t: t.imports["velquor_host.dll"].update({"USER32.dll": ["MessageBoxA"]}),
            ["velquor_host.dll imports from ['user32.dll']"]),
    }

    def hook_at(self, marker, offset):
        """Puts a test hook's marker into the plug-in's file at offset (None:
        its last bytes), as a real DLL holds it far past its headers."""
        dll = self.build / "plugins" / "Primer_Op_1.dll"
        data = bytearray(dll.read_bytes())
        at = len(data) if offset is None else offset
        data += bytes(max(0, at + len(marker) - len(data)))
        data[at:at + len(marker)] = marker
        dll.write_bytes(bytes(data))

    def test_each_check_fails_on_its_own_fault_alone(self):
        # The facade's names as the real build spells them, demangled by the
        # real c++filt, so that a name demangled wrong or not at all shows.
        cxxfilt = next((t for t in ("i686-w64-mingw32-c++filt", "c++filt") if shutil.which(t)), None)
        if cxxfilt is None:
            self.skipTest("no c++filt")
        real_demangle = REAL_DEMANGLE
        for name, (fault, expected) in self.EACH_CHECK.items():
            for form in FORMS:
                with self.subTest(name, form=form):
                    self.fresh()
                    self.form = form
                    checker.demangle = lambda _, names: real_demangle(cxxfilt, names)
                    self.imports["Primer_Op_1.dll"]["velquor_host.dll"] = [
                        "_ZN21BattleScriptInterface7AddHintEj", "_ZNK21BattleScriptInterface11GetDistanceEjj"]
                    failures, _ = self.check()
                    self.assertEqual(failures, [], "the good build")
                    fault(self)
                    failures, _ = self.check()
                    self.assertEqual(failures, [e.format(build=self.build) for e in expected])

    def test_a_missing_cxxfilt_is_refused_in_one_line_naming_it(self):
        real_demangle = REAL_DEMANGLE
        checker.demangle = lambda _, names: real_demangle("no-such-c++filt-for-this-test", names)
        err = io.StringIO()
        with redirect_stdout(io.StringIO()), redirect_stderr(err), \
                mock.patch.object(sys, "argv", ["check-windows-dlls.py", str(self.build)]):
            status = checker.main()
        self.assertEqual(status, 2)
        self.assertEqual(err.getvalue().splitlines(),
                         ["check-windows-dlls: no-such-c++filt-for-this-test not found: "
                          "install the mingw-w64 tools (bash scripts/windows-deps.sh)"])

    def test_a_missions_list_not_in_utf8_is_refused_plainly(self):
        (self.build / "missions.txt").write_bytes(b"Primer_Op_1\n\xff\xfeM\n")
        with self.assertRaisesRegex(checker.Refused, "missions.txt: not UTF-8"):
            self.check()



# Stand-ins for the cross tools, for the checker run as a process: objdump
# prints what the fixture wrote beside the DLL (PATH.p for -p, PATH.h for
# -h), c++filt gives each name the fixture's demangled form (or the name).
FAKE_OBJDUMP = """import pathlib, sys
flag, path = sys.argv[1], sys.argv[2]
sys.stdout.write(pathlib.Path(path + "." + flag.lstrip("-")).read_text())
"""
FAKE_CXXFILT = """import json, pathlib, sys
names = json.loads((pathlib.Path(__file__).parent / "demangled.json").read_text())
sys.stdout.write("\\n".join(names.get(n, n) for n in sys.stdin.read().splitlines()) + "\\n")
"""


class ExitStatus(unittest.TestCase):
    """check-windows-dlls.py run as CI runs it, a process whose exit status
    alone tells CI to stop: 0 for a good build, 1 for a bad one, 2 for a
    folder it refuses to judge. The cross tools are stand-ins on its PATH
    that print canned output."""

    TRIPLE = "i686-w64-mingw32"

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.root = pathlib.Path(self.dir.name)
        self.tools = self.root / "tools"
        self.tools.mkdir()
        for name, body in (("objdump", FAKE_OBJDUMP), ("c++filt", FAKE_CXXFILT)):
            tool = self.tools / f"{self.TRIPLE}-{name}"
            tool.write_text(f"#!{sys.executable}\n" + body)
            tool.chmod(0o755)
        # The plug-in exports the contract's names, each under a stand-in
        # mangled name (the contract's hold spaces, which no table row has).
        contract = sorted(checker.contract())
        mangled = {f"_Z_contract_{i}": name for i, name in enumerate(contract)}
        mangled["_ZN21BattleScriptInterface7AddHintEj"] = "BattleScriptInterface::AddHint(unsigned int)"
        (self.tools / "demangled.json").write_text(json.dumps(mangled))
        self.mangled = mangled

    def good_build(self, name):
        """A build folder of one good plug-in and the host, objdump's output
        beside each DLL."""
        build = self.root / name
        (build / "plugins").mkdir(parents=True)
        (build / "bin").mkdir()
        (build / "missions.txt").write_text("Primer_Op_1\n")
        plugin = build / "plugins" / "Primer_Op_1.dll"
        host = build / "bin" / "velquor_host.dll"
        for dll, imports, exports in (
                (plugin, {"KERNEL32.dll": ["CloseHandle"], "msvcrt.dll": ["free"],
                          "velquor_host.dll": ["_ZN21BattleScriptInterface7AddHintEj"]},
                 [m for m in self.mangled if m.startswith("_Z_contract_")]),
                (host, {"KERNEL32.dll": ["CloseHandle"], "msvcrt.dll": ["free"]}, ["velquor_host_export"])):
            dll.write_bytes(pe_dll())
            pathlib.Path(str(dll) + ".p").write_text(objdump_p("binutils 2.40", imports, exports))
            pathlib.Path(str(dll) + ".h").write_text(OBJDUMP_H)
        return build

    def run_checker(self, build):
        env = dict(os.environ, PATH=str(self.tools) + os.pathsep + os.environ.get("PATH", ""))
        return subprocess.run([sys.executable, str(HERE / "check-windows-dlls.py"), str(build), self.TRIPLE],
                              capture_output=True, text=True, env=env, timeout=120)

    def test_the_exit_status_tells_a_good_build_a_bad_one_and_a_refused_folder_apart(self):
        def debug_section(build):
            dll_h = build / "plugins" / "Primer_Op_1.dll.h"
            dll_h.write_text(OBJDUMP_H + "  2 .debug_info   00001000  6a3b5000  6a3b5000  00033000  2**0\n")

        def no_missions_list(build):
            (build / "missions.txt").unlink()

        cases = (
            ("a good build", lambda build: None, 0, "all match"),
            ("a plug-in with a debug section", debug_section, 1, "FAIL: Primer_Op_1.dll carries debug sections"),
            ("a folder that is no build", no_missions_list, 2, "no missions.txt"),
            ("no such folder", lambda build: shutil.rmtree(build), 2, "no such folder"),
        )
        for number, (name, fault, status, said) in enumerate(cases):
            with self.subTest(name):
                build = self.good_build(f"build{number}")
                fault(build)
                run = self.run_checker(build)
                self.assertIn(said, run.stdout + run.stderr)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)

if __name__ == "__main__":
    unittest.main()
