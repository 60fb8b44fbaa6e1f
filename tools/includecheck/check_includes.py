#!/usr/bin/env python3
"""Checks that the source tree's includes run one way.

Reads every quoted #include of the C++ sources below the tree's component
folders, finds the file it names as the build's include folders would, and
fails (exit status 1, one line per fault) on:

- an upward include: a layer that includes one above it. The layers, lowest
  first: platform/os; platform/gdi and platform/isam; platform/ui; engine/core
  (with platform/os and platform/gdi below it); engine/present and tides (the
  tide library stands on engine/core's date unit); the programs navigator and
  setup, which include every library and never each other; tools, which
  include the libraries and other tools, and a program only where
  allowed-edges.txt names the edge. Benchmarks (bench/) and fuzz targets
  (fuzz/) include what they exercise, tests (any folder named tests) what
  they test; their own includes are not checked, and only they may include a
  file of a tests folder.
- a circle among the subfolders of navigator/ or of engine/present/ (nested
  folders count with their first level: navigator/chart/pass is
  navigator/chart): every include between two subfolders that lies on a
  circle is named, unless known-circles.txt lists that edge.
- a quoted include that names no file of the tree (the check would not see
  where it points).

Usage: check_includes.py [--root DIR] [--allowed FILE] [--known-circles FILE]
                         [--no-known-circles]
The root defaults to the tree this script lies in; the two lists to the files
beside it. --no-known-circles shows every circle, listed or not.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
# The component folders that hold sources, below the root.
TOP_FOLDERS = ("platform", "engine", "tides", "navigator", "setup", "tools", "bench", "fuzz",
               "fonts")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

PLATFORM_ALL = {"platform/os", "platform/gdi", "platform/isam", "platform/ui"}
LIBRARIES = PLATFORM_ALL | {"engine/core", "engine/present", "tides"}
PROGRAMS = {"navigator", "setup"}
# What each layer may include besides itself.
MAY_INCLUDE = {
    "platform/os": set(),
    "platform/gdi": {"platform/os"},
    "platform/isam": {"platform/os"},
    "platform/ui": {"platform/os", "platform/gdi"},
    "engine/core": {"platform/os", "platform/gdi"},
    "engine/present": {"platform/os", "platform/gdi", "engine/core"},
    "tides": {"platform/os", "engine/core"},
    "navigator": LIBRARIES,
    "setup": LIBRARIES,
}
# Scopes whose subfolders must include one another one way only.
CIRCLE_SCOPES = ("navigator", "engine/present")


def is_test(path):
    return "tests" in path.split("/")


def component(path):
    """The layer of a file (a path relative to the root, '/' separated)."""
    parts = path.split("/")
    if parts[0] in ("platform", "engine", "tools") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def may_include(source, target):
    """Whether component `source` may include component `target` by the
    layer rules alone."""
    if source == target:
        return True
    if source in MAY_INCLUDE:
        return target in MAY_INCLUDE[source]
    if source.startswith("tools/") or source == "fonts":
        return target in LIBRARIES or target.startswith("tools/")
    return True  # bench, fuzz


def scope_folder(path):
    """The subfolder of a circle scope that holds the file, or None."""
    for scope in CIRCLE_SCOPES:
        if path.startswith(scope + "/"):
            rest = path[len(scope) + 1:].split("/")
            return scope + "/" + rest[0] if len(rest) > 1 else None
    return None


def list_sources(root):
    sources = []
    for top in TOP_FOLDERS:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    sources.append(os.path.relpath(full, root).replace(os.sep, "/"))
    return sources


def include_roots(root):
    """The include folders of the build's targets, in the order they are
    tried: each component's own first (see resolve)."""
    roots = ["platform", "engine/core", "engine/present", "tides", "navigator",
             "navigator/exchange3d", "setup", ".", "platform/ui/testing", "bench", "setup/tests",
             "setup/tests/display"]
    tools = os.path.join(root, "tools")
    if os.path.isdir(tools):
        roots += ["tools/" + d for d in sorted(os.listdir(tools))
                  if os.path.isdir(os.path.join(tools, d))]
    return roots


def resolve(root, roots, source, name):
    """The file (relative to the root) that `#include "name"` in `source`
    reads: beside the source first, then in the include folders, those of the
    source's own component first. None when no file of the tree matches."""
    here = os.path.dirname(source)
    candidate = os.path.normpath(os.path.join(here, name)).replace(os.sep, "/")
    if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
        return candidate
    own = component(source)
    ordered = [r for r in roots if r == own or r.startswith(own + "/")]
    ordered += [r for r in roots if r not in ordered]
    for r in ordered:
        candidate = os.path.normpath(os.path.join(r, name)).replace(os.sep, "/")
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def read_edges(path):
    """'FROM -> TO' lines of a list (text after '#' is a comment)."""
    edges = []
    if not path or not os.path.exists(path):
        return edges
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            parts = [p.strip() for p in text.split("->")]
            if len(parts) != 2 or not all(parts):
                raise SystemExit(f"{path}:{number}: not 'FROM -> TO': {line.rstrip()}")
            edges.append((parts[0], parts[1]))
    return edges


def allowed_by_list(allowed, source, target):
    """Whether an allowed edge covers the include: FROM and TO are folders
    (or files) that hold the source and the target."""
    def within(path, prefix):
        return path == prefix or path.startswith(prefix.rstrip("/") + "/")
    return any(within(source, a) and within(target, b) for a, b in allowed)


def strongly_connected(nodes, edges):
    """Tarjan's components of the graph, each as a set of nodes."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.add(w)
                if w == v:
                    break
            result.append(group)

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return result


def one_circle(group, edges):
    """A circle through the component's first node, as a list of nodes."""
    start = min(group)
    paths = {start: [start]}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges.get(v, ())):
            if w == start:
                return paths[v] + [start]
            if w in group and w not in paths:
                paths[w] = paths[v] + [w]
                queue.append(w)
    return [start]


def check(root, allowed, known_circles):
    """The faults and the notes of the tree at `root`."""
    faults, notes = [], []
    roots = include_roots(root)
    folder_edges = defaultdict(set)  # subfolder -> subfolders it includes
    examples = {}                    # (from, to) -> "file:line includes target"
    for source in list_sources(root):
        if is_test(source):
            continue
        checked = source.split("/")[0] not in ("bench", "fuzz")
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            where = f"{source}:{number}"
            target = resolve(root, roots, source, name)
            if target is None:
                if checked:
                    faults.append(f'{where}: "{name}" names no file of the tree; add its '
                                  f"folder to include_roots in {os.path.basename(__file__)}")
                continue
            if not checked:
                continue
            a, b = component(source), component(target)
            if is_test(target):
                faults.append(f'{where}: "{name}" ({target}): only tests, benchmarks and fuzz '
                              "targets include a tests folder")
            elif not may_include(a, b) and not allowed_by_list(allowed, source, target):
                faults.append(f'{where}: "{name}" ({target}): {a} may not include {b}')
            fa, fb = scope_folder(source), scope_folder(target)
            if fa and fb and fa != fb and fa.rsplit("/", 1)[0] == fb.rsplit("/", 1)[0]:
                folder_edges[fa].add(fb)
                examples.setdefault((fa, fb), f'{where} includes "{name}"')

    known = set(known_circles)
    on_circle = set()
    nodes = set(folder_edges) | {b for bs in folder_edges.values() for b in bs}
    for group in strongly_connected(nodes, folder_edges):
        if len(group) < 2:
            continue
        inside = sorted((a, b) for a in group for b in folder_edges.get(a, ()) if b in group)
        on_circle.update(inside)
        unlisted = [e for e in inside if e not in known]
        if unlisted:
            circle = " -> ".join(one_circle(group, folder_edges))
            faults.append(f"circle among {', '.join(sorted(group))} (for example {circle}); "
                          "each include between them lies on it:")
            for a, b in unlisted:
                faults.append(f"    {a} -> {b}: {examples[(a, b)]}")
    for a, b in sorted(known - on_circle):
        notes.append(f"{a} -> {b} lies on no circle any more: take it off the known circles")
    return faults, notes


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--allowed", default=os.path.join(here, "allowed-edges.txt"))
    parser.add_argument("--known-circles", default=os.path.join(here, "known-circles.txt"))
    parser.add_argument("--no-known-circles", action="store_true")
    args = parser.parse_args(argv)
    known = [] if args.no_known_circles else read_edges(args.known_circles)
    faults, notes = check(args.root, read_edges(args.allowed), known)
    for note in notes:
        print("note: " + note)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include check: {sum(not f.startswith('    ') for f in faults)} fault(s)")
        return 1
    print("include check: includes run one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
