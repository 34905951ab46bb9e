#!/usr/bin/env python3
"""Plans the batches of a target's units (see HgBatches.cmake): which units of one folder are
compiled together as one unit.

Two units share a batch only when joining them cannot change what either compiles to:
- a name one unit keeps to itself (in an anonymous namespace, static, a macro, or a type or an
  enumerator at namespace scope) or brings in at namespace scope (using x::y) occurs neither in
  the other's text, unless there it means the same, nor in a project header the other includes,
  so no call, no constant and no type there can silently bind to it (an overload of the same name
  with other parameters would otherwise win where it matches better). A guarded header the first
  unit includes before it names anything is read for it alone: the other unit does not read it
  again after the name is there;
- a macro of a project header one unit includes occurs in the other only if the other includes a
  header defining it too;
- a namespace one unit opens at namespace scope (using namespace x) brings in every name the
  project declares in it, each kept apart as above; at most one unit of a batch opens a namespace
  whose names are not all known (one of the standard library's, or one that opens others), and it
  comes last, so that nothing after it sees them.
Words in comments, strings and character literals name nothing and are not counted; a word
qualified with a named scope (x::word) counts only for a macro or a name kept in a named
namespace, for only there can qualified lookup find it. The units
kept apart from the most others are placed first.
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
import hashlib
import json
import os
import re
import subprocess
import sys

# Kinds whose names at namespace scope belong to the unit even without an anonymous namespace.
ALWAYS_OWN_KINDS = {"class", "struct", "union", "enum"}
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]*")
SCOPED_ENUM = re.compile(r"\benum\s+(class|struct)\b")
USING_DECLARATION = re.compile(r"\busing\s+((?:::)?[A-Za-z_][A-Za-z0-9_:]*)\s*;")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit
export extern false float for friend goto if inline int long mutable namespace new noexcept not
not_eq nullptr operator or or_eq private protected public register reinterpret_cast requires
return short signed sizeof static static_assert static_cast struct switch template this
thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
wchar_t while xor xor_eq""".split())
# The text read a token at a time: a word in a comment, a string or a character literal names
# nothing; a number is read whole so that its digit separators are not taken for quotes.
TOKEN = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\(.*?\)\1"|//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"'
                   r"|'(?:\\.|[^'\\\n])*'|([A-Za-z_][A-Za-z0-9_]*)|\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.'])*"
                   r"|(::|->|\S)", re.DOTALL)


def names_in(text):
    """The words of a text that may name something (not those of comments and literals), and of
    them the words that occur unqualified: not only after a named scope (x::word, x<y>::word) nor
    as a member (x.word, x->word, unless a template's arguments follow, for then the word is
    looked up where the expression stands too)."""
    words = set()
    bare = set()
    before = [None, None]  # the two tokens before (None for a literal), each with where it ends
    member = None  # a word after . or ->, bare only if < follows
    for match in TOKEN.finditer(text):
        if match.group(0).startswith(("//", "/*")):
            continue  # a comment between tokens changes nothing
        word, mark = match.group(2), match.group(3)
        if member and mark == "<":
            bare.add(member)
        member = None
        if word:
            words.add(word)
            if member_of(*before):
                member = word
            elif not qualified_by(*before):
                bare.add(word)
        before = [before[1], (word or mark, match.start(), match.end())]
    if member:
        bare.add(member)
    return words, bare


def member_of(first, second):
    """Whether the tokens first and second before a word make it a member's: x.word, x->word
    (not ...word)."""
    return bool(second) and (second[0] == "->" or (second[0] == "." and not (
        first and first[0] == "." and first[2] == second[1])))


def qualified_by(scope, colons):
    """Whether the tokens scope and colons before a word name a scope the word is looked up in:
    x:: or x<y>:: but not ::, return ::, a > ::."""
    if not scope or not colons or colons[0] != "::":
        return False
    if scope[0] == ">":
        return scope[2] == colons[1]
    return bool(scope[0]) and IDENTIFIER.fullmatch(scope[0]) is not None \
        and scope[0] not in KEYWORDS


def tags_of(ctags, units):
    """The tags of every file, one dict a tag, by file."""
    command = [ctags, "--output-format=json", "--languages=C++", "--language-force=C++",
               "--kinds-C++=+AUNpx", "--fields=+KSZpn", "--fields-C++=+{properties}", "--extras=-q",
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


def in_global_scope(tag):
    """Whether a tag lies in the global namespace or an anonymous namespace there: a name
    qualified by a named scope (x::name) never finds it."""
    return all(part.startswith("__anon") for part in tag.get("scope", "").split("::") if part)


def at_namespace_scope(tag):
    return tag.get("scopeKind") in (None, "namespace")


NAMESPACE_ALIAS = re.compile(r"\bnamespace\s+([A-Za-z_][A-Za-z0-9_]*)\s*=")


def declared_name(tag):
    """The name a tag declares: ctags names a namespace alias after the namespace it stands for."""
    alias = NAMESPACE_ALIAS.search(tag.get("pattern", "")) if tag.get("kind") == "alias" else None
    return alias.group(1) if alias else tag["name"]


def plain_scope(scope):
    """A namespace's path without its anonymous namespaces, whose names are found in the path."""
    return "::".join(part for part in (scope or "").split("::")
                     if part and not part.startswith("__anon"))


def namespace_members(tags):
    """The names each namespace of a file declares (its path without anonymous namespaces), and
    the namespaces that open others: what a using-directive of them would make visible."""
    members = collections.defaultdict(set)
    opening = set()
    for tag in tags:
        kind, scope = tag.get("kind"), tag.get("scope")
        if kind == "enumerator" and scope:
            # An unscoped enumeration's values join the enclosing scope: count every one's.
            members[plain_scope(scope.rsplit("::", 1)[0] if "::" in scope else "")].add(tag["name"])
        elif tag.get("scopeKind") == "namespace" and kind == "using":
            opening.add(plain_scope(scope))
        elif tag.get("scopeKind") == "namespace":
            members[plain_scope(scope)].add(declared_name(tag).split("::")[-1])
    return {"members": {ns: sorted(names) for ns, names in members.items() if ns},
            "opening": sorted(opening)}


def full_name(tag):
    scope = tag.get("scope")
    return scope + "::" + tag["name"] if scope else tag["name"]


def own_names_and_directives(unit, tags):
    """The names a unit keeps to itself, each with what it stands for (two units may repeat the
    same type alias); the namespaces it opens with a using-directive at namespace scope (each with
    the scope of the directive); the names it brings in with a using-declaration there, each with
    its full name; the names a qualified name may find; and the line of the first of those names
    and directives."""
    names = {}
    opened = []
    brought = {}
    everywhere = set()
    first_line = sys.maxsize
    # The values of an unscoped enumeration at namespace scope join that scope.
    open_enums = {full_name(tag) for tag in tags
                  if tag.get("kind") == "enum" and at_namespace_scope(tag)
                  and not SCOPED_ENUM.search(tag.get("pattern", ""))}
    for tag in tags:
        kind = tag.get("kind")
        name = declared_name(tag)
        if kind == "macro" or (kind == "enumerator" and tag.get("scope") in open_enums):
            names[name] = unit
            everywhere.add(name)
        elif not at_namespace_scope(tag) or kind == "namespace":
            continue
        elif kind == "using":
            opened.append([plain_scope(tag.get("scope")), name])
        elif kind == "name":
            declared = USING_DECLARATION.search(tag.get("pattern", ""))
            full = declared.group(1) if declared else name
            short = full.split("::")[-1]
            # The same word brought in from two places stands for neither.
            brought[short] = full if brought.get(short, full) == full else unit
        elif kind in ("function", "prototype") and MACRO_CALL.fullmatch(name):
            continue  # a macro's call such as a test's, taken for a function
        elif kind in ("typedef", "alias"):
            # A namespace alias stands for the namespace ctags names it after.
            names[name] = tag.get("typeref", unit) if name == tag["name"] else "namespace " + tag["name"]
        elif in_anonymous_namespace(tag) or "static" in tag.get("properties", "") \
                or kind in ALWAYS_OWN_KINDS:
            names[name] = unit
        else:
            continue
        if not in_global_scope(tag):
            everywhere.add(name)
        first_line = min(first_line, tag.get("line", 0))
    return names, opened, brought, first_line, sorted(everywhere)


QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
INCLUDE_GUARD = re.compile(r"^\s*#\s*(pragma\s+once|ifndef\s+\w+\s*\n\s*#\s*define)", re.MULTILINE)
MACRO_DEFINITION = re.compile(r"^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)", re.MULTILINE)


def read_text(path):
    """The words of a file, the project files it includes by quotes (each with its line) and the
    macros it defines."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    includes = [[text.count("\n", 0, match.start()) + 1, match.group(1)]
                for match in QUOTED_INCLUDE.finditer(text)]
    words, bare = names_in(text)
    return {"words": sorted(words), "bare": sorted(bare), "includes": includes,
            "macros": sorted(set(MACRO_DEFINITION.findall(text))),
            "guarded": bool(INCLUDE_GUARD.search(text))}


def facts_of(ctags, units, include_dirs, cache_file):
    """Each unit's own names, the namespaces it opens and the names it brings in at namespace
    scope, the words of the unit, the project headers it includes (and those it includes before it
    brings in a name) and the macros they define; a file unchanged since the cache was written is
    not read again."""
    # What was read by another version of this script may miss what this one looks for.
    with open(__file__, "rb") as f:
        version = hashlib.sha256(f.read()).hexdigest()
    cache = {}
    if cache_file and os.path.exists(cache_file):
        with open(cache_file, encoding="utf-8") as f:
            cache = json.load(f)
        if cache.get("version") != version:
            cache = {}
    read = {}

    def stamp_of(path):
        return [os.stat(path).st_mtime_ns, os.stat(path).st_size]

    def texts(path):
        if path not in read:
            stamp = stamp_of(path)
            entry = cache.get(path)
            if not entry or entry.get("stamp") != stamp or "bare" not in entry:
                entry = cache[path] = dict(read_text(path), stamp=stamp)
            read[path] = entry
        return read[path]

    def header_of(including, name):
        for folder in [os.path.dirname(including)] + include_dirs:
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                return path
        return None

    def headers_from(including, names):
        """Every project header the names include, directly or through other headers."""
        seen = set()
        pending = [(including, name) for name in names]
        while pending:
            including, name = pending.pop()
            header = header_of(including, name)
            if header and header not in seen:
                seen.add(header)
                pending += [(header, included) for _, included in texts(header)["includes"]]
        return seen

    # A file read anew (changed since the cache was written) has lost what its tags told.
    changed = [unit for unit in units if "opened" not in texts(unit)]
    headers_of = {unit: headers_from(unit, [name for _, name in texts(unit)["includes"]])
                  for unit in units}
    untagged = sorted({header for headers in headers_of.values() for header in headers
                       if "members" not in texts(header)})
    tags = tags_of(ctags, changed + untagged) if changed or untagged else {}
    for path in changed + untagged:
        file_tags = tags.get(os.path.normpath(path), [])
        texts(path).update(namespace_members(file_tags))
        if path in changed:
            own, opened, brought, first_line, everywhere = own_names_and_directives(path, file_tags)
            texts(path).update(own=own, opened=opened, brought=brought, first_line=first_line,
                               everywhere=everywhere)
    # What each namespace declares anywhere in the project, and the namespaces that open others.
    members = collections.defaultdict(set)
    opening = set()
    for path in list(read):
        for namespace, names in read[path]["members"].items():
            members[namespace].update(names)
        opening.update(read[path]["opening"])
    facts = {}
    for unit in units:
        entry = texts(unit)
        headers = headers_of[unit]
        # The headers read before the unit names anything are not read again by a later unit of
        # its batch (a guard keeps them to once), so the unit's names cannot reach into them.
        settled = {header for header in headers_from(
            unit, [name for line, name in entry["includes"] if line < entry["first_line"]])
            if texts(header)["guarded"]}
        words = set(entry["words"])
        macros = set()
        for header in headers:
            words.update(texts(header)["words"])
            macros.update(texts(header)["macros"])
        brought = dict(entry["brought"])
        everywhere = set(entry["everywhere"])
        opens = False
        for scope, written in entry["opened"]:
            # The namespace the directive names, looked for from its scope outwards.
            parts = scope.split("::") if scope else []
            candidates = {"::".join(parts[:depth] + [written.lstrip(":")])
                          for depth in range(len(parts) + 1)}
            found = [namespace for namespace in sorted(candidates) if namespace in members]
            if not found or any(namespace in opening for namespace in found):
                opens = True  # a namespace whose names are not all known here
                continue
            for namespace in found:
                for name in members[namespace]:
                    meaning = namespace + "::" + name
                    brought[name] = meaning if brought.get(name, meaning) == meaning else unit
                    if scope:
                        everywhere.add(name)
        facts[unit] = {"own": entry["own"], "opens": opens, "brought": brought,
                       "text_words": set(entry["words"]), "text_bare": set(entry["bare"]),
                       "words": words, "headers": headers, "everywhere": everywhere,
                       "settled": settled, "header_macros": macros}
    header_words = {path: set(read[path]["words"]) for path in read if path not in facts}
    header_bare = {path: set(read[path]["bare"]) for path in read if path not in facts}
    for unit in units:
        facts[unit]["header_words"] = header_words
        facts[unit]["header_bare"] = header_bare
    if cache_file and (changed or len(read) + 1 != len(cache)):
        with open(cache_file, "w", encoding="utf-8") as f:
            json.dump(dict({path: cache[path] for path in read}, version=version), f)
    return facts


def reaches(a, b):
    """Whether unit a, compiled before unit b in one batch, could change what b compiles to."""
    # The headers b reads after a named things: those a had not read by then.
    later_headers = b["headers"] - a["settled"]

    def seen_by_b(name, meaning, b_meaning):
        # Only a macro or a name of a named namespace is found where b qualifies it with a scope.
        text, header = ("words", "header_words") if name in a["everywhere"] \
            else ("bare", "header_bare")
        # b's text may repeat a's name where it means the same; a header never does, for alone
        # it is read before b names anything.
        return ((name in b["text_" + text] and b_meaning.get(name) != meaning)
                or any(name in b[header][path] for path in later_headers))

    if any(seen_by_b(name, meaning, b["own"]) for name, meaning in a["own"].items()):
        return True
    if any(seen_by_b(name, meaning, b["brought"]) for name, meaning in a["brought"].items()):
        return True
    # A macro of a header a includes would replace b's word, unless b includes a header defining
    # it too; a header of both read after that header would have read it too.
    return any(macro in b["words"] and macro not in b["header_macros"]
               for macro in a["header_macros"])


def batches_of(size, units, facts):
    """The units of one folder in batches, in the order of the given units."""
    opens = {unit: facts[unit]["opens"] for unit in units}
    apart = {unit: {other for other in units if other != unit
                    and (reaches(facts[unit], facts[other]) or reaches(facts[other], facts[unit]))}
             for unit in units}

    def joins(unit, batch):
        return (len(batch) < size and not (opens[unit] and any(opens[other] for other in batch))
                and not apart[unit].intersection(batch))

    batches = []
    # The units kept apart from the most others are placed first, while most batches still have
    # room for them.
    for unit in sorted(units, key=lambda unit: -len(apart[unit])):
        batch = next((batch for batch in batches if joins(unit, batch)), None)
        if batch is None:
            batches.append([unit])
        else:
            batch.append(unit)
    # The one unit that opens namespaces comes last: nothing follows it that could see them.
    order = {unit: position for position, unit in enumerate(units)}
    return [sorted(batch, key=lambda unit: (opens[unit], order[unit])) for batch in batches]


def plan(size, root, units, facts):
    by_folder = collections.defaultdict(list)
    for unit in units:
        by_folder[os.path.dirname(os.path.relpath(unit, root)) or "."].append(unit)
    lines = []
    for folder in sorted(by_folder):
        ordered = sorted(by_folder[folder], key=lambda unit: os.path.relpath(unit, root))
        for number, batch in enumerate(batches_of(size, ordered, facts), 1):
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
