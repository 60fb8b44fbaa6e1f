#!/usr/bin/env python3
"""Cases of the include check on small trees written for each case: a tree
whose includes run one way passes; each kind of upward include, a circle
among the subfolders of navigator/ or engine/present/, and an include that
names no file fail with the file and line named."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_includes  # noqa: E402

# A tree whose includes run one way: every layer, one-way folders in both
# circle scopes, a tool that reaches into a program by an allowed edge, tests
# and benchmarks that include what they exercise.
CLEAN = {
    "platform/os/Clock.h": [],
    "platform/gdi/Dc.h": ["os/Clock.h"],
    "platform/isam/isam.h": ["os/Clock.h"],
    "platform/ui/Window.h": ["gdi/Dc.h", "os/Clock.h"],
    "platform/ui/tests/Window_test.cpp": ["ui/Window.h", "uiTest.h"],
    "platform/ui/tests/uiTest.h": [],
    "engine/core/util/dates.h": ["os/Clock.h"],
    "engine/core/kv71/cell.cpp": ["util/dates.h", "gdi/Dc.h"],
    "engine/present/graphics/Fonts.h": ["util/dates.h"],
    "engine/present/rendering/Renderers.h": ["graphics/Fonts.h"],
    "engine/present/procedures/Procs.cpp": ["rendering/Renderers.h", "graphics/Fonts.h"],
    "tides/TideEngine.cpp": ["util/dates.h"],
    "navigator/model/ChartWindowState.h": ["kv71/cell.cpp"],
    "navigator/nmea/NmeaInput.cpp": ["model/ChartWindowState.h", "TideEngine.cpp"],
    "navigator/chart/TMapWindow.cpp": ["model/ChartWindowState.h", "nmea/NmeaInput.cpp",
                                       "ui/Window.h", "procedures/Procs.cpp"],
    "navigator/chart/pass/Pass.h": ["model/ChartWindowState.h"],
    "navigator/chart/tests/Map_test.cpp": ["chart/TMapWindow.cpp", "../../app/App.h"],
    "navigator/app/App.h": ["chart/TMapWindow.cpp"],
    "setup/config/Setup.cpp": ["isam/isam.h", "ui/Window.h"],
    "tools/kv71/CellWriter.h": ["util/dates.h"],
    "tools/chartview/Renderer.cpp": ["chart/pass/Pass.h", "tools/kv71/CellWriter.h"],
    "bench/chartView.cpp": ["chart/pass/Pass.h", "Renderer.cpp",
                            "navigator/chart/tests/Map_test.cpp"],
    "fuzz/nmea_fuzz.cpp": ["nmea/NmeaInput.cpp"],
}
ALLOWED = [("tools/chartview", "navigator/chart")]


def write_tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write("#pragma once\n#include <vector>\n")
            f.writelines(f'#include "{name}"\n' for name in includes)


def run(files, allowed=ALLOWED, known_circles=()):
    """The faults and notes of a tree made of `files`."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        return check_includes.check(root, list(allowed), list(known_circles))


def with_includes(**added):
    """CLEAN with more includes: path=[names] (path with '__' for '/')."""
    files = {path: list(names) for path, names in CLEAN.items()}
    for key, names in added.items():
        path = key.replace("__", "/").replace("_DOT_", ".")
        files.setdefault(path, []).extend(names)
    return files


class CleanTree(unittest.TestCase):
    def test_one_way_tree_passes(self):
        self.assertEqual(run(CLEAN), ([], []))

    def test_command_line_answers_zero_and_one(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            allowed = os.path.join(root, "allowed.txt")
            with open(allowed, "w", encoding="utf-8") as f:
                f.write("# why\ntools/chartview -> navigator/chart  # the pass\n")
            args = ["--root", root, "--no-known-circles", "--allowed"]
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_includes.main(args + [allowed]), 0)
            self.assertIn("includes run one way", out.getvalue())
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_includes.main(args + ["none"]), 1)


class UpwardIncludes(unittest.TestCase):
    # (file, include, the layers the fault names)
    CASES = [
        ("platform/os/Paths.cpp", "gdi/Dc.h", "platform/os may not include platform/gdi"),
        ("platform/gdi/Dc.cpp", "ui/Window.h", "platform/gdi may not include platform/ui"),
        ("platform/isam/isam.cpp", "gdi/Dc.h", "platform/isam may not include platform/gdi"),
        ("platform/ui/Window.cpp", "util/dates.h", "platform/ui may not include engine/core"),
        ("engine/core/kv71/cell.h", "graphics/Fonts.h",
         "engine/core may not include engine/present"),
        ("engine/core/util/ui.h", "ui/Window.h", "engine/core may not include platform/ui"),
        ("engine/present/graphics/Fonts.cpp", "TideEngine.cpp",
         "engine/present may not include tides"),
        ("engine/present/graphics/x.cpp", "model/ChartWindowState.h",
         "engine/present may not include navigator"),
        ("tides/TideFiles.cpp", "graphics/Fonts.h", "tides may not include engine/present"),
        ("navigator/app/Setup.cpp", "config/Setup.cpp", "navigator may not include setup"),
        ("setup/config/Nav.cpp", "model/ChartWindowState.h", "setup may not include navigator"),
        ("navigator/app/Writer.cpp", "tools/kv71/CellWriter.h",
         "navigator may not include tools/kv71"),
        ("tools/kv71/Probe.cpp", "nmea/NmeaInput.cpp", "tools/kv71 may not include navigator"),
        # The allowed edge covers navigator/chart only.
        ("tools/chartview/Panel.cpp", "app/App.h", "tools/chartview may not include navigator"),
        ("navigator/app/Main.cpp", "chart/tests/Map_test.cpp", "only tests, benchmarks and fuzz"),
        ("engine/core/util/x.cpp", "ui/tests/uiTest.h", "only tests, benchmarks and fuzz"),
    ]

    def test_each_upward_include_fails_with_file_and_line(self):
        for path, name, why in self.CASES:
            with self.subTest(path=path, include=name):
                files = {**CLEAN, path: ["os/Clock.h", name]}
                faults, _ = run(files)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(f'{path}:4: "{name}"'), faults[0])
                self.assertIn(why, faults[0])

    def test_benchmarks_fuzz_targets_and_tests_are_not_checked(self):
        files = with_includes(bench__x_DOT_cpp=["config/Setup.cpp"],
                              fuzz__y_DOT_cpp=["tools/kv71/CellWriter.h"],
                              engine__core__tests__z_DOT_cpp=["app/App.h"])
        self.assertEqual(run(files), ([], []))

    def test_an_include_that_names_no_file_fails_outside_tests(self):
        faults, _ = run(with_includes(navigator__app__App_DOT_h=["missing/Gone.h"]))
        self.assertEqual(len(faults), 1, faults)
        self.assertIn('navigator/app/App.h:4: "missing/Gone.h" names no file', faults[0])
        self.assertEqual(run(with_includes(setup__tests__t_DOT_cpp=["generated.h"])), ([], []))


class Circles(unittest.TestCase):
    def test_circle_in_navigator_names_every_edge_on_it(self):
        # nmea -> model is fine; model -> chart -> nmea -> model closes a circle.
        files = with_includes(navigator__model__ChartWindowState_DOT_h=["chart/TMapWindow.cpp"])
        faults, _ = run(files)
        self.assertIn("circle among navigator/chart, navigator/model, navigator/nmea", faults[0])
        self.assertEqual(sorted(f.split(":")[0].strip() for f in faults[1:]), [
            "navigator/chart -> navigator/model", "navigator/chart -> navigator/nmea",
            "navigator/model -> navigator/chart", "navigator/nmea -> navigator/model"])
        self.assertIn("navigator/model/ChartWindowState.h:4 includes \"chart/TMapWindow.cpp\"",
                      "\n".join(faults))

    def test_two_folders_that_include_each_other_are_a_circle(self):
        files = with_includes(engine__present__graphics__Fonts_DOT_h=["procedures/Procs.cpp"])
        faults, _ = run(files)
        self.assertTrue(faults and "circle among engine/present/graphics" in faults[0], faults)

    def test_nested_folder_counts_with_its_first_level(self):
        # chart/pass -> app -> chart: a circle of chart and app.
        faults, _ = run(with_includes(navigator__chart__pass__Pass_DOT_h=["app/App.h"]))
        self.assertTrue(faults and "circle among navigator/app, navigator/chart" in faults[0],
                        faults)

    def test_known_circle_edges_let_it_pass_until_they_are_gone(self):
        files = with_includes(navigator__model__ChartWindowState_DOT_h=["chart/TMapWindow.cpp"])
        circle = [("navigator/chart", "navigator/model"), ("navigator/chart", "navigator/nmea"),
                  ("navigator/model", "navigator/chart"), ("navigator/nmea", "navigator/model")]
        self.assertEqual(run(files, known_circles=circle), ([], []))
        faults, _ = run(files, known_circles=circle[1:])
        self.assertEqual([f.split(":")[0].strip() for f in faults[1:]],
                         ["navigator/chart -> navigator/model"])
        faults, notes = run(CLEAN, known_circles=circle)
        self.assertEqual(faults, [])
        self.assertEqual(len(notes), 4)
        self.assertIn("navigator/chart -> navigator/model lies on no circle any more", notes[0])


if __name__ == "__main__":
    unittest.main(verbosity=1)
