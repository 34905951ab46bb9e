#!/usr/bin/env python3
"""Plans the batches of a target's units (see HgBatches.cmake): which units of one folder are
compiled together as one unit.

Two units share a batch only when joining them cannot change what either compiles to:
- a name one unit keeps to itself (in an anonymous namespace, static, a macro, or a type or an
  enumerator at namespace scope) occurs neither in the other's text nor in a project header the
  other includes, so no call, no constant and no type there can silently bind to it (an overload
  of the same name with other parameters would otherwise win where it matches better);
- at most one unit of a batch opens namespaces (using namespace) or brings in names (using x::y)
  at namespace scope, and it comes last, so that nothing after it sees them.
Units that cannot join any batch get one of their own. The plan depends only on the units' texts
and paths relative to the root, so that every clone of the project plans the same batches.

Usage: PlanBatches.py --ctags CTAGS --size N --requests FILE [--cache FILE] [--include-dir DIR...]
Each line of the requests FILE is "<root>|<list file>|<plan file>": the list file names one unit a
line; the plan file gets one line "<folder>|<batch number>|<unit>" a unit, the folder relative to
the root. The cache FILE keeps what was read of each file, for the next plan. A quoted include is
looked for beside the including file, then in each DIR.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys

# Kinds whose names at namespace scope belong to the unit even without an anonymous namespace.
ALWAYS_OWN_KINDS = {"class", "struct", "union", "enum"}
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]*")
SCOPED_ENUM = re.compile(r"\benum\s+(class|struct)\b")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def tags_of(ctags, units):
    """The tags of every unit, one dict a tag, by unit."""
    command = [ctags, "--output-format=json", "--languages=C++", "--language-force=C++",
               "--kinds-C++=+AUN", "--fields=+KSZpn", "--fields-C++=+{properties}", "--extras=-q",
               "-o", "-"] + units
    text = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    tags = collections.defaultdict(list)
    for line in text.splitlines():
        tag = json.loads(line)
        if tag.get("_type") == "tag":
            tags[os.path.normpath(tag["path"])].append(tag)
    return tags


def in_anonymous_namespace(tag):
    scope = tag.get("scope", "")
    return tag.get("scopeKind") == "namespace" and scope.split("::")[-1].startswith("__anon")


def at_namespace_scope(tag):
    return tag.get("scopeKind") in (None, "namespace")


def full_name(tag):
    scope = tag.get("scope")
    return scope + "::" + tag["name"] if scope else tag["name"]


def own_names_and_directives(unit, tags):
    """The names a unit keeps to itself, each with what it stands for (two units may repeat the
    same type alias); the namespaces it opens with a using-directive and the names it brings in
    with a using-declaration, both at namespace scope."""
    names = {}
    opened = set()
    brought = {}
    # The values of an unscoped enumeration at namespace scope join that scope.
    open_enums = {full_name(tag) for tag in tags
                  if tag.get("kind") == "enum" and at_namespace_scope(tag)
                  and not SCOPED_ENUM.search(tag.get("pattern", ""))}
    for tag in tags:
        kind = tag.get("kind")
        name = tag["name"]
        if kind == "macro" or (kind == "enumerator" and tag.get("scope") in open_enums):
            names[name] = unit
        elif not at_namespace_scope(tag) or kind == "namespace":
            continue
        elif kind == "using":
            opened.add(name)
        elif kind == "name":
            brought[name.split("::")[-1]] = name
        elif kind == "function" and MACRO_CALL.fullmatch(name):
            continue  # a macro's call such as a test's, taken for a function
        elif kind in ("typedef", "alias"):
            names[name] = tag.get("typeref", unit)
        elif in_anonymous_namespace(tag) or "static" in tag.get("properties", "") \
                or kind in ALWAYS_OWN_KINDS:
            names[name] = unit
    return names, frozenset(opened), brought


QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def read_text(path):
    """The words of a file and the project files it includes by quotes."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return sorted(set(IDENTIFIER.findall(text))), QUOTED_INCLUDE.findall(text)


def facts_of(ctags, units, include_dirs, cache_file):
    """Each unit's own names, whether it opens namespaces or brings in names at namespace scope,
    and the words of the unit and of every project header it includes; a file unchanged since the
    cache was written is not read again."""
    cache = {}
    if cache_file and os.path.exists(cache_file):
        with open(cache_file, encoding="utf-8") as f:
            cache = json.load(f)
    read = {}

    def texts(path):
        if path not in read:
            stamp = [os.stat(path).st_mtime_ns, os.stat(path).st_size]
            entry = cache.get(path)
            if not entry or entry.get("stamp") != stamp or "includes" not in entry:
                words, includes = read_text(path)
                entry = cache[path] = {"stamp": stamp, "words": words, "includes": includes}
            read[path] = entry
        return read[path]

    def header_of(including, name):
        for folder in [os.path.dirname(including)] + include_dirs:
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                return path
        return None

    changed = [unit for unit in units if "leaks" not in cache.get(unit, {})
               or cache[unit].get("stamp") != [os.stat(unit).st_mtime_ns, os.stat(unit).st_size]]
    tags = tags_of(ctags, changed) if changed else {}
    facts = {}
    for unit in units:
        entry = texts(unit)
        if unit in changed:
            own, opened, brought = own_names_and_directives(unit, tags.get(os.path.normpath(unit), []))
            entry.update(own=own, leaks=bool(opened or brought))
        words = set(entry["words"])
        seen = {unit}
        pending = [(unit, name) for name in entry["includes"]]
        while pending:
            including, name = pending.pop()
            header = header_of(including, name)
            if header and header not in seen:
                seen.add(header)
                header_entry = texts(header)
                words.update(header_entry["words"])
                pending += [(header, included) for included in header_entry["includes"]]
        facts[unit] = {"own": entry["own"], "leaks": entry["leaks"], "words": words}
    if cache_file and (changed or len(read) != len(cache)):
        with open(cache_file, "w", encoding="utf-8") as f:
            json.dump({path: cache[path] for path in read}, f)
    return facts


def plan(size, root, units, facts):
    own = {unit: facts[unit]["own"] for unit in units}
    leaks = {unit: facts[unit]["leaks"] for unit in units}
    words = {unit: facts[unit]["words"] for unit in units}

    def reaches(a, b):
        return any(name in words[b] and own[b].get(name) != meaning
                   for name, meaning in own[a].items())

    def joins(unit, batch):
        return (len(batch) < size and not (leaks[unit] and any(leaks[other] for other in batch))
                and not any(reaches(unit, other) or reaches(other, unit) for other in batch))

    by_folder = collections.defaultdict(list)
    for unit in units:
        by_folder[os.path.dirname(os.path.relpath(unit, root)) or "."].append(unit)
    lines = []
    for folder in sorted(by_folder):
        batches = []
        for unit in sorted(by_folder[folder], key=lambda u: os.path.relpath(u, root)):
            batch = next((batch for batch in batches if joins(unit, batch)), None)
            if batch is None:
                batches.append([unit])
            else:
                batch.append(unit)
        for number, batch in enumerate(batches, 1):
            # The one unit that opens namespaces or brings names in comes last: nothing follows
            # it that could see them.
            batch.sort(key=lambda unit: leaks[unit])
            lines += [f"{folder}|{number}|{unit}" for unit in batch]
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ctags", required=True)
    parser.add_argument("--size", type=int, required=True)
    parser.add_argument("--requests", required=True)
    parser.add_argument("--cache")
    parser.add_argument("--include-dir", action="append", default=[])
    args = parser.parse_args()
    requests = []
    with open(args.requests, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                root, list_file, plan_file = line.rstrip("\n").split("|")
                with open(list_file, encoding="utf-8") as units_file:
                    units = [unit.strip() for unit in units_file if unit.strip()]
                requests.append((root, units, plan_file))
    every_unit = sorted({unit for _, units, _ in requests for unit in units})
    facts = facts_of(args.ctags, every_unit, args.include_dir, args.cache)
    for root, units, plan_file in requests:
        lines = plan(args.size, root, units, facts)
        with open(plan_file, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
