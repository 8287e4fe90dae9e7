#!/usr/bin/env python3
"""Appends to a link order the data that its functions read: the vtables and type records of
their classes, the classes' static members (the hooks a frame tests) and the functions' own
statics with their guards. Laid out together, a frame's reads of them fall on a few pages
instead of dozens spread over the program's data.
usage: hot_data.py CLIENT_EXECUTABLE ORDER_FILE  (the order file is rewritten in place)"""
import re
import subprocess
import sys


DATA_PREFIXES = ("vtable for", "typeinfo", "VTT for", "guard variable for")


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    # File-local names keep their scope without its parentheses, which would end a function name.
    return [d.replace("(anonymous namespace)", "{anon}") for d in out.stdout.split("\n")[: len(names)]]


def main():
    binary, order = sys.argv[1], sys.argv[2]
    lines = [l.strip() for l in open(order) if l.strip()]
    nm = subprocess.run(["nm", "--defined-only", binary], capture_output=True, text=True, check=True).stdout
    kinds = {}
    for row in nm.split("\n"):
        f = row.split()
        if len(f) == 3:
            kinds[f[2]] = f[1]
    # A rerun replaces the data part: only functions are read back, and one this build lacks
    # stays when its name is a function's (a stale one still links).
    def is_function(sym, d):
        if sym in kinds:
            return kinds[sym] in "tTwW"
        return "(" in d and not d.startswith(DATA_PREFIXES) and not re.search(r"\)(?: const)?::[^()]*$", d)

    funcs = [(s, d) for s, d in zip(lines, demangle(lines)) if is_function(s, d)]
    classes, fnames = set(), set()
    for _, d in funcs:
        base = re.sub(r"\(.*$", "", d)
        fnames.add(base)
        if "::" in base:
            owner = base.rsplit("::", 1)[0]
            # The standard library's and file-local names would take in unrelated data.
            if not owner.startswith(("std", "{anon}")):
                classes.add(owner)
    data = sorted(s for s, k in kinds.items() if k in "dDbBrRvVu")
    picked = []
    for sym, d in zip(data, demangle(data)):
        m = re.match(r"^(?:vtable|typeinfo|VTT) for (.*)$", d)
        if m:
            if m.group(1) in classes:
                picked.append(sym)
            continue
        m = re.match(r"^(?:guard variable for )?(.*?)\(.*\)(?: const)?::[^:()]+$", d)
        if m:
            if m.group(1) in fnames:
                picked.append(sym)
            continue
        if "::" in d and "(" not in d and d.rsplit("::", 1)[0] in classes and kinds[sym] in "bBdDu":
            picked.append(sym)
    with open(order, "w") as out:
        out.write("".join(s + "\n" for s in [f for f, _ in funcs] + picked))
    print(f"hotorder: {len(picked)} data symbols of those functions added")


if __name__ == "__main__":
    main()
