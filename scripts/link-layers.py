#!/usr/bin/env python3
"""Linked symbols against the layers: each library may use, of the game's own code, only
what it or the libraries it declares (and theirs) define. Takes one NAME=ARCHIVE=DEPS
argument a library (DEPS comma-separated names, may be empty); prints each use of a symbol
that only an undeclared library defines, and exits 1 when there is one. The include graph
test sees the headers; this sees what the objects really call, declarations included.

    scripts/link-layers.py core=build/libamber_core.a= shell=build/libamber_shell.a=core ...
"""
import subprocess
import sys

STRONG = set("TDBRGS")


def symbols(archive):
    out = subprocess.run(["nm", "-g", "-P", archive], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or parts[0].endswith(":") or parts[0].endswith("]:"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in STRONG:
            defined.add(name)
    return defined, undefined - defined


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return out.splitlines()


def main(argv):
    libs, deps = {}, {}
    for arg in argv:
        name, archive, declared = arg.split("=", 2)
        libs[name] = archive
        deps[name] = [d for d in declared.split(",") if d]

    def closure(name, seen=None):
        seen = set() if seen is None else seen
        for d in deps.get(name, []):
            if d not in seen:
                seen.add(d)
                closure(d, seen)
        return seen

    tables = {name: symbols(path) for name, path in libs.items()}
    owner = {}
    for name, (defined, _) in tables.items():
        for s in defined:
            owner.setdefault(s, set()).add(name)
    bad = 0
    for name, (_, undefined) in sorted(tables.items()):
        reach = closure(name) | {name}
        wrong = sorted(s for s in undefined if s in owner and not owner[s] & reach)
        for s, shown in zip(wrong, demangle(wrong)):
            print(f"{name} uses {shown} of {', '.join(sorted(owner[s]))}, which it does not declare")
        bad += len(wrong)
    print(f"{len(libs)} libraries, {bad} uses against their declared dependencies")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
