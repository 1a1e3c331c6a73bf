#!/usr/bin/env python3
"""Fails when a message box is given an error's raw text: an exception's what() or an error's message().

Usage: tools/check_error_boxes.py FOLDER...
       tools/check_error_boxes.py --self-test

The database layer's messages and the server's words are English, and an exception's what() is
the code's own: a box shows the user's words instead (kfgCommandStopReason, kfgAdoUserReason) and
the raw text goes to the log. A box is one of the utility library's boxes and confirmations; it is
given raw text when one of its arguments holds
- `.what()` or `.message()` (also through `->`);
- a call of a function whose body returns such a text (kfgSomething(error) that gives error.what());
- a name the same function set from such a text before (`failure = error.message(); ...
  kfgMessageError(failure)`), followed through the names set from it in turn.
A box, or a return, whose line (or the line above) holds the comment "error-box-allowed:" and
why, is passed over: where the raw text is what the user needs (a statement he wrote himself).

Each place is printed as file:line; the exit status is 1 when there is one.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_dangling_else import after_parens, blank_literals_and_comments  # noqa: E402

BOXES = (
    "kfgMessageInfo",
    "kfgMessageWarning",
    "kfgMessageError",
    "kfgMessageTitled",
    "kfgShowPlainMessage",
    "kfgConfirmYesNo",
    "kfgConfirmYesNoCancel",
    "QMessageBox::information",
    "QMessageBox::warning",
    "QMessageBox::critical",
    "QMessageBox::question",
)
BOX_CALL = re.compile(r"(?<![\w:])(" + "|".join(re.escape(b) for b in BOXES) + r")\s*\(")
# The functions that turn an error into the user's words: what they return is never raw (a wait
# for another's writers keeps its message, which is the user's words already; kfgErrorText keeps
# the program's own Spanish words, raised to stop a run).
USER_WORDS = {"kfgAdoUserReason", "kfgCommandStopReason", "kfgCommandStopBox", "kfgErrorText", "kfgAdoBusyNote",
              "kfgAdoGivenUpReason"}
RAW = re.compile(r"(?:\.|->)\s*(?:what|message)\s*\(\s*\)")
# A function's head before its body: its name and its parameters.
FUNCTION_HEAD = re.compile(r"([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:->\s*[\w:<>]+\s*)?$")
# What a statement sets: the name before its = or += (a member path, a dereference), or the name a
# declaration brings in with its value in brackets.
ASSIGNED = re.compile(r"([A-Za-z_][\w.]*(?:->[A-Za-z_]\w*)*)\s*(?:\+=|=(?!=))")
DECLARED = re.compile(r"(?:QString|auto|std::string)\s*&?\s*([A-Za-z_]\w*)\s*[({]")


def scopes(text):
    """(start, end) of each outermost block that is not a namespace's or a linkage's: the bodies of
    functions and of classes."""
    found = []
    depth = 0
    transparent = []
    start = None
    last_cut = 0
    i = 0
    while i < len(text):
        c = text[i]
        if c in ";}":
            last_cut = i + 1
        if c == "{":
            head = text[last_cut:i]
            if start is None and re.search(r"\b(namespace|extern)\b", head):
                transparent.append(depth)
                depth += 1
                last_cut = i + 1
                i += 1
                continue
            if start is None:
                start = i
                head_start = last_cut
            depth += 1
            last_cut = i + 1
        elif c == "}":
            depth -= 1
            if transparent and transparent[-1] == depth:
                transparent.pop()
            elif start is not None and depth == len(transparent):
                found.append((head_start, start, i + 1))
                start = None
        i += 1
    return found


def statements(body):
    """The body's statements (split at semicolons and braces), with their offsets."""
    out = []
    begin = 0
    for m in re.finditer(r"[;{}]", body):
        out.append((begin, body[begin:m.start()]))
        begin = m.end()
    out.append((begin, body[begin:]))
    return out


def box_arguments(body):
    """(offset, box, argument text) of each box called in the body."""
    for m in BOX_CALL.finditer(body):
        open_paren = m.end() - 1
        yield m.start(), m.group(1), body[open_paren + 1:after_parens(body, open_paren) - 1]


def raw_in(text, functions, names):
    """What in the text is an error's raw text, or None."""
    m = RAW.search(text)
    if m:
        return m.group(0).replace(" ", "").lstrip(".->")
    for name in functions:
        if re.search(r"(?<![\w.>])" + re.escape(name) + r"\s*\(", text):
            return name + "()"
    for name in names:
        if re.search(r"(?<![\w.>])" + re.escape(name) + r"(?![\w(])", text):
            return name
    return None


ALLOWED = "error-box-allowed:"


def allowed(raw_lines, line):
    """Whether the 1-based line, or the one above it, carries the allowance comment."""
    return any(ALLOWED in raw_lines[i] for i in (line - 1, line - 2) if 0 <= i < len(raw_lines))


def returning_raw(sources):
    """The names of the functions whose body returns an error's raw text, followed through the
    functions that return what those return."""
    functions = set()
    while True:
        grown = False
        for text, raw_lines in sources.values():
            for head_start, start, end in scopes(text):
                head = FUNCTION_HEAD.search(text[head_start:start].strip())
                if not head or head.group(1) in functions or head.group(1) in USER_WORDS:
                    continue
                body = text[start:end]
                for offset, statement in statements(body):
                    s = statement.strip()
                    line = text.count("\n", 0, start + offset + len(statement) - len(statement.lstrip())) + 1
                    if s.startswith("return") and raw_in(s[len("return"):], functions, ()) and not allowed(raw_lines, line):
                        functions.add(head.group(1))
                        grown = True
                        break
        if not grown:
            return functions


def tainted_names(body, functions):
    """The names the body sets from an error's raw text, and those set from them in turn."""
    names = set()
    while True:
        grown = False
        for _, statement in statements(body):
            for pattern in (ASSIGNED, DECLARED):
                for m in pattern.finditer(statement):
                    name = m.group(1)
                    if name in names:
                        continue
                    value = statement[m.end():]
                    if raw_in(value, functions, names):
                        names.add(name)
                        grown = True
        if not grown:
            return names


def places_in(text, raw_lines, functions):
    """(line, box, what) of each box given raw text."""
    out = []
    for _, start, end in scopes(text):
        body = text[start:end]
        names = tainted_names(body, functions)
        for offset, box, arguments in box_arguments(body):
            what = raw_in(arguments, functions, names)
            line = text.count("\n", 0, start + offset) + 1
            if what and not allowed(raw_lines, line):
                out.append((line, box, what))
    return out


def check(sources):
    functions = returning_raw(sources)
    places = []
    for path, (text, raw_lines) in sources.items():
        for line, box, what in places_in(text, raw_lines, functions):
            places.append(f"{path}:{line}: {box} is given {what}, an error's raw text; give it the user's words "
                          "(kfgCommandStopReason, kfgAdoUserReason) and log the text")
    return sorted(places)


def read_sources(folders):
    sources = {}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8", errors="replace") as source:
                        raw = source.read()
                    sources[path] = (blank_literals_and_comments(raw), raw.split("\n"))
    return sources


SELF_TEST = {
    "direct.cpp": ("void a() { try { f(); } catch (const std::exception& error) {\n"
                   "  kfgMessageError(QString::fromUtf8(error.what())); } }\n", [2]),
    "member.cpp": ("void b() { try { f(); } catch (const AdoError& error) {\n"
                   "  LastFailure = error.message(); }\n"
                   "  const QString text = QStringLiteral(\"x\") + LastFailure;\n"
                   "  kfgMessageWarning(text); }\n", [4]),
    "through.cpp": ("QString reasonOf(const std::exception& pError) { return QString::fromUtf8(pError.what()); }\n"
                    "namespace n { void c(const std::exception& e) { kfgShowPlainMessage(reasonOf(e)); } }\n", [2]),
    "fine.cpp": ("void d(const AdoError& error) { kfgLogError(error.message());\n"
                 "  kfgMessageError(kfgCommandStopReason(error)); }\n"
                 "void e(const AdoError& error) { const QString why = kfgAdoUserReason(error);\n"
                 "  kfgMessageError(why); }\n", []),
    "allowed.cpp": ("QString typed(const AdoError& pError) {\n"
                    "    // error-box-allowed: the statement is the user's own\n"
                    "    return pError.message(); }\n"
                    "void f(const AdoError& e) { kfgMessageError(typed(e)); }\n", []),
}


def self_test():
    sources = {name: (blank_literals_and_comments(text), text.split("\n")) for name, (text, _) in SELF_TEST.items()}
    functions = returning_raw(sources)
    failed = False
    for name, (_, lines) in SELF_TEST.items():
        found = [line for line, _, _ in places_in(sources[name][0], sources[name][1], functions)]
        if found != lines:
            print(f"self-test {name}: found lines {found}, expected {lines}")
            failed = True
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    places = check(read_sources(sys.argv[1:]))
    for place in places:
        print(place)
    return 1 if places else 0


if __name__ == "__main__":
    sys.exit(main())
