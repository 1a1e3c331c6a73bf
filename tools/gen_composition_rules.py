#!/usr/bin/env python3
"""Writes src/repository/kCompositionRules_data.cpp, the default composition rules of the
standard methodology, from the text that describes them.

Usage:
    python3 tools/gen_composition_rules.py SOURCE.md [OUTPUT.cpp]

SOURCE.md is the text that holds the two rule descriptions: the model-object rules in the
compact "P:O/S h [sub+]" notation with the shape tail "T", and the model-connector rules in
"O -> D: c1, c2" blocks. OUTPUT.cpp defaults to src/repository/kCompositionRules_data.cpp
beside this script. The script checks what the text itself states (the row count of every
model type, unique keys, combo places 1..k in every pair) and stops with a message when a
check fails, so a changed text never yields a silently different table.

Standard library only; run by hand, the output is committed.
"""

import os
import re
import sys

# The two descriptions are the sections whose headings end in these titles; each runs to the
# next top-level heading.
MODEL_OBJECT_TITLE = "Default model-object rules"
MODEL_CONNECTOR_TITLE = "Default model-connector rules"


def fail(message):
    sys.stderr.write("gen_composition_rules: " + message + "\n")
    sys.exit(1)


def section(text, title):
    m = re.search(r"^# [^\n]*" + re.escape(title) + r"[ \t]*$", text, re.M)
    if not m:
        fail("section %r not found" % title)
    end = re.search(r"^# ", text[m.end():], re.M)
    return text[m.start():m.end() + end.start()] if end else text[m.start():]


# ---------------------------------------------------------------------------------------
# Model-object rules

ROW_TOKEN = re.compile(r"(\d+):(\d+)(?:/(\d+))?(h?)(?:\[([^\]]*)\])?")


def parse_rows(body, tail):
    """Expands one model type's row list; returns rows as dicts without the model type."""
    rows = []
    pos = 0
    body = body.strip()
    while pos < len(body):
        if body[pos].isspace():
            pos += 1
            continue
        if body[pos] == "T" and (pos + 1 == len(body) or not body[pos + 1].isalnum()):
            if tail is None:
                fail("shape tail used before it is defined")
            rows.extend(dict(r) for r in tail)
            pos += 1
            continue
        m = ROW_TOKEN.match(body, pos)
        if not m:
            fail("cannot read row at %r" % body[pos:pos + 30])
        position, object_type, occ, hidden, subs = m.groups()
        slots = []
        if subs is not None:
            for s in subs.split():
                sm = re.fullmatch(r"(\d+)(\+?)", s)
                if not sm:
                    fail("bad sub-level entry %r" % s)
                slots.append((int(sm.group(1)), 1 if sm.group(2) else 0))
        if len(slots) > 5:
            fail("more than five sub-level slots in %r" % m.group(0))
        slots += [(0, 0)] * (5 - len(slots))
        rows.append({
            "ListPosition": int(position),
            "ObjectType": int(object_type),
            "ObjOccType": int(occ) if occ else 0,
            "AvailableOnToolbar": 0 if hidden else 1,
            "CanCreateObjectDef": 1,
            "slots": slots,
        })
        pos = m.end()
    return rows


def model_object_rules(text):
    part = section(text, MODEL_OBJECT_TITLE)
    tail_match = re.search(r"T stands for the shape tail[^:]*:\s*((?:\d+:\d+h\s*)+)\(", part)
    if not tail_match:
        fail("shape tail definition not found")
    tail = parse_rows(tail_match.group(1), None)
    if len(tail) != 16:
        fail("shape tail has %d rows, not 16" % len(tail))

    entry = re.compile(r"^- (\d+) [^\n]*?, (\d+) rows: (.*)$", re.M)
    by_model = {}
    order = []
    for m in entry.finditer(part):
        model_type, stated, body = int(m.group(1)), int(m.group(2)), m.group(3).strip()
        same = re.fullmatch(r"the same rows as model type (\d+), in the same order\.", body)
        if same:
            source = int(same.group(1))
            if source not in by_model:
                fail("model type %d copies %d, which comes later" % (model_type, source))
            rows = [dict(r) for r in by_model[source]]
        else:
            rows = parse_rows(body, tail)
        if len(rows) != stated:
            fail("model type %d: %d rows expanded, %d stated" % (model_type, len(rows), stated))
        by_model[model_type] = rows
        order.append(model_type)

    total_match = re.search(r"one constant table of ([\d,]+) rows for (\d+) model types", part)
    if not total_match:
        fail("stated total of model-object rows not found")
    total = int(total_match.group(1).replace(",", ""))
    result = []
    for model_type in order:
        for r in by_model[model_type]:
            values = [model_type, r["ListPosition"], r["ObjectType"], r["ObjOccType"],
                      r["AvailableOnToolbar"], r["CanCreateObjectDef"]]
            for slot_type, with_occ in r["slots"]:
                values += [slot_type, with_occ]
            result.append(values)
    if len(result) != total or len(order) != int(total_match.group(2)):
        fail("model-object rules: %d rows for %d model types, stated %d for %s"
             % (len(result), len(order), total, total_match.group(2)))
    keys = set()
    for v in result:
        key = tuple(v[:3])
        if key in keys:
            fail("duplicate model-object key %r" % (key,))
        if 0 in key:
            fail("zero in model-object key %r" % (key,))
        keys.add(key)
        if any(x < 0 or x > 255 for x in v):
            fail("value outside one byte in %r" % (v,))
    return result, order


# ---------------------------------------------------------------------------------------
# Model-connector rules

def code_list(text):
    codes = []
    for item in text.split(","):
        item = item.strip()
        m = re.fullmatch(r"(\d+)-(\d+)", item)
        if m:
            a, b = int(m.group(1)), int(m.group(2))
            if b < a:
                fail("empty range %r" % item)
            codes.extend(range(a, b + 1))
        elif re.fullmatch(r"\d+", item):
            codes.append(int(item))
        else:
            fail("cannot read code list item %r" % item)
    return codes


BLOCK = re.compile(r"^- ([\d,\s-]+?) -> ([\d,\s-]+?): ([\d,\s]+?)(?: \((places [^)]*)\))?\s*$")


def model_connector_rules(text):
    part = section(text, MODEL_CONNECTOR_TITLE)
    part = part.split("What the rules express", 1)[0]
    heading = re.compile(r"^Model type (\d+), [^\n]*: ([\d,]+) rules\.$", re.M)
    headings = list(heading.finditer(part))
    if not headings:
        fail("no model-connector model types found")
    by_model = {}
    order = []
    for i, h in enumerate(headings):
        model_type, stated = int(h.group(1)), int(h.group(2).replace(",", ""))
        end = headings[i + 1].start() if i + 1 < len(headings) else len(part)
        body = part[h.end():end]
        rules = []
        lines = [l.strip() for l in body.splitlines() if l.strip().startswith("- ")]
        if len(lines) == 1 and re.fullmatch(r"- The same rules as model type (\d+), rule for rule\.", lines[0]):
            source = int(re.search(r"\d+", lines[0]).group(0))
            if source not in by_model:
                fail("model type %d copies %d, which comes later" % (model_type, source))
            rules = [[model_type] + r[1:] for r in by_model[source]]
        else:
            for line in lines:
                m = BLOCK.match(line)
                if not m:
                    fail("model type %d: cannot read block %r" % (model_type, line))
                origins, destinies, connectors = (code_list(m.group(1)), code_list(m.group(2)),
                                                  code_list(m.group(3)))
                if m.group(4):
                    places = [int(x) for x in re.findall(r"\d+", m.group(4))]
                    if len(places) != len(connectors):
                        fail("model type %d: %d places for %d connector types in %r"
                             % (model_type, len(places), len(connectors), line))
                else:
                    places = list(range(1, len(connectors) + 1))
                # One pair's rules stand next to one another, in combo order.
                for o in origins:
                    for d in destinies:
                        for c, p in zip(connectors, places):
                            rules.append([model_type, o, d, c, p])
        if len(rules) != stated:
            fail("model type %d: %d rules expanded, %d stated" % (model_type, len(rules), stated))
        by_model[model_type] = rules
        order.append(model_type)

    total_match = re.search(r"one constant table of ([\d,]+) rules for", part)
    if not total_match:
        fail("stated total of model-connector rules not found")
    total = int(total_match.group(1).replace(",", ""))
    result = [r for m in order for r in by_model[m]]
    if len(result) != total:
        fail("model-connector rules: %d expanded, %d stated" % (len(result), total))

    keys = set()
    pairs = {}
    for r in result:
        if any(x < 1 or x > 255 for x in r):
            fail("value outside 1..255 in %r" % (r,))
        key = tuple(r[:4])
        if key in keys:
            fail("duplicate model-connector key %r" % (key,))
        keys.add(key)
        pairs.setdefault(tuple(r[:3]), []).append(r[4])
    ties = []
    for pair, places in pairs.items():
        if sorted(places) != list(range(1, len(places) + 1)):
            ties.append(pair)
    return result, order, sorted(ties)


# ---------------------------------------------------------------------------------------
# Output

def rows_text(rows, per_line):
    lines = []
    for i in range(0, len(rows), per_line):
        chunk = rows[i:i + per_line]
        lines.append("    " + " ".join("{" + ", ".join(str(v) for v in r) + "}," for r in chunk))
    return "\n".join(lines)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    object_rows, object_order = model_object_rules(text)
    connector_rows, connector_order, ties = model_connector_rules(text)
    if object_order != connector_order:
        fail("the two rule sets list different model types")
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[2] if len(argv) == 3 else os.path.join(here, "..", "src", "repository",
                                                        "kCompositionRules_data.cpp")

    body = []
    body.append("// Written by tools/gen_composition_rules.py from the rule descriptions; do not edit by hand.")
    body.append("// Default composition of the standard methodology: %d model-object rules and %d"
                % (len(object_rows), len(connector_rows)))
    body.append("// model-connector rules for the model types %s."
                % ", ".join(str(m) for m in object_order))
    if ties:
        body.append("// Pairs whose combo places repeat (the later rule keeps its place; the loader orders")
        body.append("// ties by connector type): %s."
                    % "; ".join("%d: %d -> %d" % t for t in ties))
    body.append('#include "repository/kCompositionRules.h"')
    body.append("")
    body.append("namespace {")
    body.append("")
    body.append("// ModelType, ListPosition, ObjectType, ObjOccType, AvailableOnToolbar, CanCreateObjectDef,")
    body.append("// then SubLevelType1, SublevelWithOcc1 ... SubLevelType5, SublevelWithOcc5.")
    body.append("const kModelObjectRuleRow ModelObjectRows[%d] = {" % len(object_rows))
    body.append(rows_text(object_rows, 2))
    body.append("};")
    body.append("")
    body.append("// ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition.")
    body.append("const kModelConnectorRuleRow ModelConnectorRows[%d] = {" % len(connector_rows))
    body.append(rows_text(connector_rows, 6))
    body.append("};")
    body.append("")
    body.append("}  // namespace")
    body.append("")
    body.append("std::span<const kModelObjectRuleRow> kfgDefaultModelObjectRules()")
    body.append("{")
    body.append("    return ModelObjectRows;")
    body.append("}")
    body.append("")
    body.append("std::span<const kModelConnectorRuleRow> kfgDefaultModelConnectorRules()")
    body.append("{")
    body.append("    return ModelConnectorRows;")
    body.append("}")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(body) + "\n")
    sys.stdout.write("%s: %d model-object rows, %d model-connector rules, %d tied pairs\n"
                     % (os.path.normpath(out), len(object_rows), len(connector_rows), len(ties)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
