#!/usr/bin/env python3
"""Include graph of the subsystem folders under src/: prints every folder-to-folder edge with
one file that makes it, then the cycles (strongly connected groups of folders). Exits 1 when
there is a cycle, so CI can hold the layers.

    scripts/include-cycles.py [--root DIR] [--quiet]
"""
import argparse
import os
import re
import sys

# The declared layers, lowest first: a folder may include only folders of lower layers.
LAYERS = {"platform": 0, "platform/sdl": 1, "core": 2, "keno": 3, "table": 3, "shell": 3,
          "lobby": 4, "services": 4, "minigames": 5}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path):
    """The subsystem folder of a path under src/: "platform", "platform/sdl", "minigames/<game>" count as
    their own; everything else is its first folder."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in ("platform", "minigames") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def graph(src):
    edges = {}
    for dirpath, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            here = folder_of(rel)
            if here is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                there = folder_of(inc)
                if there is None:
                    # A bare name is the file's own folder.
                    continue
                if there != here and os.path.exists(os.path.join(src, inc)):
                    edges.setdefault((here, there), []).append(rel)
    return edges


def cycles(nodes, edges):
    """Tarjan's strongly connected components with more than one folder."""
    succ = {n: sorted({b for (a, b) in edges if a == n}) for n in nodes}
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    for n in sorted(nodes):
        if n not in index:
            visit(n)
    return out


def layer(folder):
    return LAYERS.get(folder, LAYERS.get(folder.split("/")[0]))


def upward(edges):
    """Edges that include a folder of the same or a higher layer."""
    out = []
    for a, b in sorted(edges):
        la, lb = layer(a), layer(b)
        if la is not None and lb is not None and lb >= la:
            out.append((a, b))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--quiet", action="store_true", help="print only the summary")
    args = ap.parse_args()
    src = os.path.join(args.root, "src")
    edges = graph(src)
    nodes = {a for a, _ in edges} | {b for _, b in edges}
    groups = cycles(nodes, edges)
    if not args.quiet:
        for (a, b), files in sorted(edges.items()):
            print(f"{a} -> {b}  ({len(files)} includes, e.g. {sorted(files)[0]})")
    for g in groups:
        inner = sorted((a, b) for (a, b) in edges if a in g and b in g)
        print("cycle: " + " ".join(g) + "  edges: " + ", ".join(f"{a}->{b}" for a, b in inner))
    against = upward(edges)
    if against:
        print("against the layers: " + ", ".join(f"{a}->{b} ({len(edges[(a, b)])})" for a, b in against))
    print(f"{len(nodes)} folders, {len(edges)} edges, {len(groups)} cycles, {len(against)} edges against the layers")
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
