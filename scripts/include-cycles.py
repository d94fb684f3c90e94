#!/usr/bin/env python3
"""Include graph of the subsystem folders under src/: prints every folder-to-folder edge with
one file that makes it, the cycles (strongly connected groups of folders) and the edges
against the layers. Exits 1 when there is a cycle, or, with --allow FILE, when an edge
against the layers is not listed there (one "a -> b" a line, # comments), so the suite
holds the layers and a new upward include fails it.

    scripts/include-cycles.py [--root DIR] [--quiet] [--allow FILE]
"""
import argparse
import os
import re
import sys

# The declared layers, lowest first: a folder may include only folders of lower layers
# (the same order as the libraries in CMakeLists.txt).
LAYERS = {"platform": 0, "platform/sdl": 1, "core": 2, "shell": 3, "table": 4, "keno": 5,
          "services": 6, "lobby": 7, "minigames": 8}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path):
    """The subsystem folder of a path under src/: "platform/sdl" counts as its own; everything
    else is its first folder (the mini-games and their games are one library)."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) > 2:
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
    return LAYERS.get(folder)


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
    ap.add_argument("--allow", help="file of the edges against the layers still allowed")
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
    if args.allow is None:
        return 1 if groups else 0
    allowed = set()
    with open(args.allow, encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                a, _, b = line.partition("->")
                allowed.add((a.strip(), b.strip()))
    new = [e for e in against if e not in allowed]
    for a, b in new:
        print(f"new include against the layers: {a} -> {b}, e.g. {sorted(edges[(a, b)])[0]}")
    for a, b in sorted(allowed - set(against)):
        print(f"allowed but gone (take it off the list): {a} -> {b}")
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
