#!/usr/bin/env python3
"""Fails when a test puts a GoogleTest assertion in the body of an unbraced if without an else.

Usage: tools/check_dangling_else.py FOLDER...

EXPECT_... and ASSERT_... expand to an if with an else of their own, so in
`if (x) EXPECT_EQ(a, b);` a reader cannot tell which if the else belongs to, and an assertion
that reads as checking every case may check nothing. GCC warns about it (-Wdangling-else, an
error in the tests) but clang, which builds the sanitizer tree, does not look inside macros:
this check finds the same places in the sources, for both.

Each place is printed as file:line; the exit status is 1 when there is one.
"""
import os
import re
import sys

ASSERTION = re.compile(r"(EXPECT|ASSERT)_\w+\s*\(")
WORD = re.compile(r"\b(if|for|while|else)\b")


def is_digit_separator(text, i):
    """Whether the quote at i separates digits (1'000'000) rather than opening a character."""
    hex_digits = "0123456789abcdefABCDEF"
    return 0 < i < len(text) - 1 and text[i - 1] in hex_digits and text[i + 1] in hex_digits


def blank_literals_and_comments(text):
    """The text with comments, strings and character literals blanked, lines kept in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' and i > 0 and text[i - 1] == "R" and not (text[i - 2].isalnum() or text[i - 2] == "_"):
            open_paren = text.index("(", i)
            closing = ")" + text[i + 1:open_paren] + '"'
            j = text.index(closing, open_paren) + len(closing)
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + '"')
            i = j
        elif c == '"' or (c == "'" and not is_digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j]) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def skip_space(text, i):
    while i < len(text) and text[i].isspace():
        i += 1
    return i


def after_parens(text, i):
    """Index after the bracketed group that starts at text[i] == '('."""
    depth = 0
    while i < len(text):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def statement_end(text, i):
    """Index after the statement that starts at i."""
    i = skip_space(text, i)
    if text.startswith("{", i):
        return after_parens(text, i)
    word = WORD.match(text, i)
    if word and word.group(1) in ("if", "for", "while"):
        end = statement_end(text, after_parens(text, skip_space(text, word.end())))
        if word.group(1) == "if":
            other = WORD.match(text, skip_space(text, end))
            if other and other.group(1) == "else":
                end = statement_end(text, other.end())
        return end
    depth = 0
    while i < len(text):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            depth -= 1
        elif text[i] == ";" and depth == 0:
            return i + 1
        i += 1
    return i


def dangling(text):
    """Lines of the ifs without an else whose unbraced body is an assertion."""
    lines = []
    for found in re.finditer(r"\bif\s*\(", text):
        body = skip_space(text, after_parens(text, found.end() - 1))
        if text.startswith("{", body):
            continue
        end = statement_end(text, body)
        other = WORD.match(text, skip_space(text, end))
        if other and other.group(1) == "else":
            continue
        # Through loops without braces down to the statement they repeat.
        inner = body
        while True:
            word = WORD.match(text, inner)
            if not word or word.group(1) not in ("for", "while"):
                break
            inner = skip_space(text, after_parens(text, skip_space(text, word.end())))
        if ASSERTION.match(text, inner):
            lines.append(text.count("\n", 0, found.start()) + 1)
    return lines


def main():
    places = []
    for folder in sys.argv[1:]:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8", errors="replace") as source:
                        text = blank_literals_and_comments(source.read())
                    places += [f"{path}:{line}" for line in dangling(text)]
    for place in sorted(places):
        print(place + ": an assertion in an unbraced if without an else; brace it")
    return 1 if places else 0


if __name__ == "__main__":
    sys.exit(main())
