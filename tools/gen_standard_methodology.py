#!/usr/bin/env python3
"""Writes src/repository/kStandardMethodology_data.cpp, the tables of the standard methodology.

Usage: tools/gen_standard_methodology.py SOURCE.md [OUTPUT.cpp]

SOURCE.md is the text that describes the standard methodology content (dimension, model,
object, alternative and connector types, the names in Portuguese, English and Spanish and the
attribute label sets). Every row of the output comes from that text; nothing is typed here.
The script checks the counts the text states and stops with a message when one does not hold.
"""

import re
import sys

DEFAULT_OUTPUT = "src/repository/kStandardMethodology_data.cpp"


def fail(message):
    sys.exit("gen_standard_methodology: " + message)


def check(condition, message):
    if not condition:
        fail(message)


# ---------------------------------------------------------------- reading the text

# The sections of the source text that hold the tables, by their titles.
DIMENSIONS = "Standard dimension types"
MODELS = "Standard model types"
OBJECTS = "Standard object types"
MORE_OBJECTS = "Standard BPMN, strategy and customisable object types"
ALTERNATIVES = "Standard alternative object types"
CONNECTORS = "Standard connector types"
OBJECT_NAMES = "Object-type names in three languages"
TEXT_ATTRIBUTES = "Object-type text attributes"
VALUE_ATTRIBUTES = "Object-type value attributes"
CONNECTOR_NAMES = "Connector-type names in three languages"
MORE_TEXT_ATTRIBUTES = "Object-type text attributes in Portuguese and Spanish"
SECTIONS = (DIMENSIONS, MODELS, OBJECTS, MORE_OBJECTS, ALTERNATIVES, CONNECTORS, OBJECT_NAMES, TEXT_ATTRIBUTES,
            VALUE_ATTRIBUTES, CONNECTOR_NAMES, MORE_TEXT_ATTRIBUTES)


def split_sections(text):
    """Returns {title: lines} for the level-one headings '# <label>: <title>'."""
    sections = {}
    current = None
    for line in text.splitlines():
        if line.startswith("# "):
            m = re.match(r"^# [^:]+: (.*)$", line)
            current = m.group(1).strip() if m else None
            if current is not None:
                sections[current] = []
            continue
        if current is not None:
            sections[current].append(line)
    return sections


def table_rows(lines, head_start):
    """Rows (lists of stripped cells) of every table whose head row starts with head_start."""
    rows = []
    inside = False
    for line in lines:
        if not line.startswith("|"):
            inside = False
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not inside:
            if line.startswith(head_start):
                inside = True
                skip_rule = True
            continue
        if skip_rule and set("".join(cells)) <= set("-"):
            skip_rule = False
            continue
        rows.append(cells)
    return rows


def text_cell(cell):
    """A quoted cell as its text (\\r\\n becomes CR LF); `NULL` as None."""
    if cell == "`NULL`":
        return None
    m = re.fullmatch(r'"(.*)"', cell)
    check(m is not None, "not a quoted text: %r" % cell)
    return m.group(1).replace("\\r\\n", "\r\n")


def quoted_pair(cell):
    m = re.fullmatch(r'"(.*)" / "(.*)"', cell)
    check(m is not None, "not a pair of texts: %r" % cell)
    return m.group(1), m.group(2)


def code_list(text):
    """'1, 2, 32 to 34, 36' -> [1, 2, 32, 33, 34, 36]"""
    codes = []
    for item in re.split(r",\s*|\s+and\s+", text.strip().rstrip(".")):
        item = item.strip()
        if not item:
            continue
        m = re.fullmatch(r"(\d+) to (\d+)", item)
        if m:
            codes.extend(range(int(m.group(1)), int(m.group(2)) + 1))
        else:
            check(re.fullmatch(r"\d+", item) is not None, "not a code: %r" % item)
            codes.append(int(item))
    return codes


def line_after(lines, prefix):
    for line in lines:
        if line.startswith(prefix):
            return line[len(prefix):]
    fail("no line starts with %r" % prefix)


# ---------------------------------------------------------------- the tables

def dimension_types(sections):
    rows = table_rows(sections[DIMENSIONS], "| Seed row |")
    result = []
    for cells in rows:
        check(len(cells) == 6, "dimension row: %r" % cells)
        result.append(dict(code=int(cells[1]), pos=int(cells[2]), pt=text_cell(cells[3]),
                           en=text_cell(cells[4]), es=text_cell(cells[5])))
    check(len(result) == 20, "20 dimension types expected, %d found" % len(result))
    return result


def model_types(sections):
    rows = table_rows(sections[MODELS], "| Seed row |")
    result = []
    for cells in rows:
        check(len(cells) == 7, "model row: %r" % cells)
        pt_cell = cells[4]
        m = re.fullmatch(r'(".*") \(seed: (".*")\)', pt_cell)
        if m:
            pt, seed = text_cell(m.group(1)), text_cell(m.group(2))
        else:
            pt = seed = text_cell(pt_cell)
        result.append(dict(code=int(cells[1]), pos=int(cells[2]), level1=int(cells[3]), seed=seed,
                           pt=pt, en=text_cell(cells[5]), es=text_cell(cells[6])))
    check(len(result) == 42, "42 model types expected, %d found" % len(result))
    check(sum(r["level1"] for r in result) == 20, "20 model types available from level one expected")
    return result


def object_type_row(cells):
    if len(cells) == 10:  # event tables carry a Trigger column that is no column of the table
        cells = cells[:1] + cells[2:]
    check(len(cells) == 9, "object-type row: %r" % cells)
    size = re.fullmatch(r"(\d+)×(\d+)", cells[2])
    colour = re.fullmatch(r"(\d+),(\d+),(\d+)", cells[3])
    flags = re.fullmatch(r"([01])/([01])/([01])/([01])", cells[4])
    tabs = re.fullmatch(r"([01])/([01])/([01])/([01])", cells[8])
    check(size and colour and flags and tabs, "object-type row: %r" % cells)
    visio = quoted_pair(cells[7])
    return dict(code=int(cells[0]), desc=text_cell(cells[1]),
                size=(int(size.group(1)), int(size.group(2))),
                colour=tuple(int(colour.group(i)) for i in (1, 2, 3)),
                flags=tuple(int(flags.group(i)) for i in (1, 2, 3, 4)),
                dim=int(cells[5]), pos=int(cells[6]), visio=visio,
                tabs=tuple(int(tabs.group(i)) for i in (1, 2, 3, 4)))


def object_types(sections):
    first = [object_type_row(c) for c in table_rows(sections[OBJECTS], "| Code | Description |")]
    check(len(first) == 85, "85 object types in the first table expected, %d found" % len(first))
    second_rows = table_rows(sections[MORE_OBJECTS], "| Code | Description |") + \
        table_rows(sections[MORE_OBJECTS], "| Code | Trigger |")
    second = {r["code"]: r for r in (object_type_row(c) for c in second_rows)}
    check(len(second) == 93, "93 object types in the second tables expected, %d found" % len(second))
    order_line = None
    for line in sections[MORE_OBJECTS]:
        m = re.match(r"The 93 rows stand in the row table, and are looked up and written, in this order: (.*?)\. They", line)
        if m:
            order_line = m.group(1)
    check(order_line is not None, "row order of the second object-type tables not found")
    order = code_list(order_line)
    check(sorted(order) == sorted(second), "row order and second tables name different codes")
    rows = first + [second[c] for c in order]
    codes = [r["code"] for r in rows]
    check(len(set(codes)) == 178, "178 distinct object-type codes expected")
    for r in rows:
        check(0 <= r["code"] <= 255 and 0 <= r["dim"] <= 255 and 0 <= r["pos"] <= 255,
              "object-type values beyond one byte: %r" % r)
        check(len(r["desc"]) <= 60, "description longer than 60: %r" % r["desc"])
    return rows


def alternative_groups(sections):
    rows = table_rows(sections[ALTERNATIVES], "| Group |")
    groups = []
    total = 0
    for cells in rows:
        members = code_list(cells[2])
        check(len(members) * (len(members) - 1) == int(cells[3]), "group row count: %r" % cells)
        total += int(cells[3])
        groups.append(members)
    check(len(groups) == 9 and total == 796, "9 groups with 796 rows expected")
    return groups


def connector_types(sections):
    lines = sections[CONNECTORS]
    not_written = code_list(line_after(lines, "- Codes not written (25 of the range 0 to 250): "))
    reserved = code_list(line_after(lines, '- Reserved codes, written with the description "---" (67 codes): '))
    described = line_after(lines, "- The other 159 codes with their descriptions: ")
    seed = {}
    for item in re.findall(r'(\d+) "([^"]*)"', described):
        seed[int(item[0])] = item[1]
    check(len(seed) == 159, "159 described connector types expected, %d found" % len(seed))
    for code in reserved:
        seed[code] = "---"
    check(len(reserved) == 67, "67 reserved connector types expected")
    check(sorted(seed) == sorted(set(range(251)) - set(not_written)), "connector codes do not cover 0..250")
    dotted = set(code_list(line_after(lines, "- `LineStyle` is 1 (dotted) for ").split(", and 0")[0]))
    origin = set(code_list(line_after(lines, "- `ArrowOrigin` is 1 for ").split(", and 0")[0]))
    destiny_text = line_after(lines, "- `ArrowDestiny` is 1 for these 64 codes and 0 for every other code: ")
    destiny = set(code_list(destiny_text.split(". The reserved")[0]))
    check(len(destiny) == 64, "64 codes with a destination arrow expected, %d found" % len(destiny))

    texts = {}
    for cells in table_rows(sections[CONNECTOR_NAMES], "| Code | Portuguese |"):
        texts[int(cells[0])] = (text_cell(cells[1]), text_cell(cells[2]), text_cell(cells[3]))
    check(len(texts) == 159, "159 connector names expected, %d found" % len(texts))
    dashes = code_list(line_after(sections[CONNECTOR_NAMES], 'Codes whose text is "---" in all three languages (67): '))
    for code in dashes:
        texts[code] = ("---", "---", "---")
    check(sorted(texts) == sorted(seed), "connector names and seed name different codes")
    rows = []
    for code in sorted(seed):
        check(texts[code][0] == seed[code], "seed and Portuguese name differ for connector %d" % code)
        rows.append(dict(code=code, pt=texts[code][0], en=texts[code][1], es=texts[code][2],
                         line=int(code in dotted), origin=int(code in origin), destiny=int(code in destiny)))
    check(len(rows) == 226, "226 connector types expected")
    return rows


def object_type_names(sections):
    rows = []
    for cells in table_rows(sections[OBJECT_NAMES], "| Code | Portuguese |"):
        check(len(cells) == 4, "name row: %r" % cells)
        rows.append(dict(code=int(cells[0]), pt=text_cell(cells[1]), en=text_cell(cells[2]),
                         es=text_cell(cells[3])))
    check(len(rows) == 178, "178 object-type names expected, %d found" % len(rows))
    return rows


def statement_order(lines):
    for line in lines:
        m = re.match(r"^- Statement order \(.*?\): (.*)$", line) or \
            re.match(r"^Statement order, .*?: (.*?)\. Each code occurs once\.$", line)
        if m:
            return code_list(m.group(1))
    fail("statement order not found")


def sets_of_types(lines):
    """{code: {language: set}} from a table 'Object types per set'."""
    result = {}
    for cells in table_rows(lines, "| Set | Object types"):
        number = int(cells[0])
        text = cells[1]
        only_portuguese = "(Portuguese; set 0 in English and Spanish)" in text
        text = text.replace("(Portuguese; set 0 in English and Spanish)", "")
        text = text.split(";")[0]  # set 0 adds a note on the types it takes in two languages only
        for item in text.split(","):
            m = re.match(r"\s*(\d+)\b", item)
            check(m is not None, "no code in %r" % item)
            code = int(m.group(1))
            entry = result.setdefault(code, {})
            if only_portuguese:
                entry["pt"] = number
                entry.setdefault("en", 0)
                entry.setdefault("es", 0)
            elif number == 0 and entry:
                continue
            else:
                check(not entry, "code %d in two sets" % code)
                entry.update(pt=number, en=number, es=number)
    check(len(result) == 178, "178 types in the set table expected, %d found" % len(result))
    return result


def text_sets(sections):
    english = {}
    current = None
    for cells in table_rows(sections[TEXT_ATTRIBUTES], "| Set | Slot | Label |"):
        if cells[0]:
            current = int(cells[0])
        english.setdefault(current, {})[int(cells[1])] = (text_cell(cells[2]), text_cell(cells[3]))
    portuguese, spanish = {}, {}
    current = None
    for cells in table_rows(sections[MORE_TEXT_ATTRIBUTES], "| Set | Slot | Portuguese label |"):
        if cells[0]:
            current = int(cells[0])
        slot = int(cells[1])
        pt = (text_cell(cells[2]), text_cell(cells[3]))
        es = (text_cell(cells[4]), text_cell(cells[5]))
        if pt[0] is not None or pt[1] is not None:
            portuguese.setdefault(current, {})[slot] = pt
        if es[0] is not None or es[1] is not None:
            spanish.setdefault(current, {})[slot] = es
    check(len(portuguese) == 48, "48 Portuguese text sets expected, %d found" % len(portuguese))
    check(len(english) == 46 and len(spanish) == 46, "46 English and Spanish text sets expected")
    for language in (english, portuguese, spanish):
        for slots in language.values():
            for label, combo in slots.values():
                check(label is not None, "a choice list without a label")
                check(len(label) <= 40 and (combo is None or len(combo) <= 250), "text too long: %r" % label)
    return dict(en=english, pt=portuguese, es=spanish)


def value_sets(sections):
    english, portuguese, spanish = {}, {}, {}
    spanish_by_code = {}
    for cells in table_rows(sections[VALUE_ATTRIBUTES], "| Set | Slot | Choices |"):
        number, slot, combo = int(cells[0]), int(cells[1]), text_cell(cells[2])
        english.setdefault(number, {})[slot] = (text_cell(cells[3]), combo)
        portuguese.setdefault(number, {})[slot] = (text_cell(cells[4]), combo)
        m = re.fullmatch(r'(".*") \((\d+)\) / (".*") \((\d+)\)', cells[5])
        if m:
            # one Spanish set words its label differently for its two types
            spanish.setdefault(number, {})[slot] = (text_cell(m.group(1)), combo)
            spanish_by_code[int(m.group(4))] = (number, slot, (text_cell(m.group(3)), combo))
        else:
            spanish.setdefault(number, {})[slot] = (text_cell(cells[5]), combo)
    check(len(english) == 22, "22 value sets expected, %d found" % len(english))
    return dict(en=english, pt=portuguese, es=spanish), spanish_by_code


# ---------------------------------------------------------------- writing C++

def cpp_text(value):
    if value is None:
        return "nullptr"
    out = []
    for ch in value:
        if ch == "\r":
            out.append("\\r")
        elif ch == "\n":
            out.append("\\n")
        elif ch in '"\\':
            out.append("\\" + ch)
        else:
            out.append(ch)
    return 'u"' + "".join(out) + '"'


def write(path, dims, models, objects, groups, connectors, names, order, text_set_of, value_set_of,
          texts, values, spanish_value_by_code):
    out = []
    w = out.append
    w("// Written by tools/gen_standard_methodology.py from the description of the standard methodology.")
    w("// Do not edit by hand: change the script or its source text and run it again.")
    w("")
    w('#include "repository/kStandardMethodology_data.h"')
    w("")
    w("namespace kStandardMethodology {")
    w("")
    w("const kStdDimensionType cDimensionTypes[] = {")
    for r in dims:
        w("    {%d, %d, %s, %s, %s}," % (r["code"], r["pos"], cpp_text(r["pt"]), cpp_text(r["en"]), cpp_text(r["es"])))
    w("};")
    w("const int cDimensionTypeCount = %d;" % len(dims))
    w("")
    w("const kStdModelType cModelTypes[] = {")
    for r in models:
        w("    {%d, %d, %d, %s, %s, %s, %s}," % (r["code"], r["pos"], r["level1"], cpp_text(r["seed"]),
                                              cpp_text(r["pt"]), cpp_text(r["en"]), cpp_text(r["es"])))
    w("};")
    w("const int cModelTypeCount = %d;" % len(models))
    w("")
    w("const kStdConnectorType cConnectorTypes[] = {")
    for r in connectors:
        w("    {%d, %s, %s, %s, %d, %d, %d}," % (r["code"], cpp_text(r["pt"]), cpp_text(r["en"]), cpp_text(r["es"]),
                                              r["line"], r["origin"], r["destiny"]))
    w("};")
    w("const int cConnectorTypeCount = %d;" % len(connectors))
    w("")
    w("const kStdObjectType cObjectTypes[] = {")
    for r in objects:
        w("    {%d, %s, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %s, %s, %d, %d, %d, %d}," % (
            r["code"], cpp_text(r["desc"]), r["size"][0], r["size"][1], *r["colour"], *r["flags"], r["dim"], r["pos"],
            cpp_text(r["visio"][0]), cpp_text(r["visio"][1]), *r["tabs"]))
    w("};")
    w("const int cObjectTypeCount = %d;" % len(objects))
    w("")
    w("const int cAlternativeGroupMembers[] = {")
    for g in groups:
        w("    " + ", ".join(str(c) for c in g) + ", 0,")
    w("};")
    w("const int cAlternativeGroupCount = %d;" % len(groups))
    w("")
    w("// The name, text-attribute and value-attribute statements all follow this order of types.")
    w("const kStdObjectTypeText cObjectTypeTexts[] = {")
    by_code = {n["code"]: n for n in names}
    for code in order:
        n = by_code[code]
        ts, vs = text_set_of[code], value_set_of[code]
        w("    {%d, %s, %s, %s, {%d, %d, %d}, {%d, %d, %d}}," % (
            code, cpp_text(n["pt"]), cpp_text(n["en"]), cpp_text(n["es"]),
            ts["pt"], ts["en"], ts["es"], vs["pt"], vs["en"], vs["es"]))
    w("};")
    w("const int cObjectTypeTextCount = %d;" % len(order))
    w("")

    def write_slots(name, sets_by_language, languages):
        w("const kStdAttributeSlot %s[] = {" % name)
        count = 0
        for index, language in enumerate(languages):
            for number in sorted(sets_by_language[language]):
                for slot in sorted(sets_by_language[language][number]):
                    label, combo = sets_by_language[language][number][slot]
                    w("    {%d, %d, %d, %s, %s}," % (index, number, slot, cpp_text(label), cpp_text(combo)))
                    count += 1
        w("};")
        w("const int %sCount = %d;" % (name, count))
        w("")

    write_slots("cTextAttributeSlots", texts, ["pt", "en", "es"])
    write_slots("cValueAttributeSlots", values, ["pt", "en", "es"])
    w("}  // namespace kStandardMethodology")
    w("")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        sections = split_sections(f.read())
    for needed in SECTIONS:
        check(needed in sections, "section %r not found" % needed)

    dims = dimension_types(sections)
    models = model_types(sections)
    objects = object_types(sections)
    groups = alternative_groups(sections)
    connectors = connector_types(sections)
    names = object_type_names(sections)

    order = [n["code"] for n in names]
    check(statement_order(sections[TEXT_ATTRIBUTES]) == order, "text-attribute order differs from the name order")
    check(statement_order(sections[VALUE_ATTRIBUTES]) == order, "value-attribute order differs from the name order")
    check(sorted(order) == sorted(r["code"] for r in objects), "names and seed name different codes")

    texts = text_sets(sections)
    values, spanish_value_by_code = value_sets(sections)
    text_set_of = sets_of_types(sections[TEXT_ATTRIBUTES])
    value_set_of = sets_of_types([l for l in sections[VALUE_ATTRIBUTES]])
    # A Spanish value set that words one label differently for one of its types becomes a set of its own.
    for code, (number, slot, pair) in spanish_value_by_code.items():
        extra = max(values["es"]) + 1
        values["es"][extra] = dict(values["es"][number])
        values["es"][extra][slot] = pair
        value_set_of[code]["es"] = extra
    check(sorted(text_set_of) == sorted(order) and sorted(value_set_of) == sorted(order),
          "set tables and names name different codes")
    for language in ("pt", "en", "es"):
        for code in order:
            number = text_set_of[code][language]
            check(number == 0 or number in texts[language], "text set %d has no %s texts" % (number, language))
            number = value_set_of[code][language]
            check(number == 0 or number in values[language], "value set %d has no %s texts" % (number, language))
    labelled = sum(1 for c in order if value_set_of[c]["en"] != 0)
    check(labelled == 52, "52 types with value labels expected, %d found" % labelled)
    for language, expected in (("pt", 84), ("en", 82), ("es", 82)):
        labelled = sum(1 for c in order if text_set_of[c][language] != 0)
        check(labelled == expected, "%d %s types with text labels expected, %d found" % (expected, language, labelled))

    write(sys.argv[2] if len(sys.argv) == 3 else DEFAULT_OUTPUT, dims, models, objects, groups, connectors, names,
          order, text_set_of, value_set_of, texts, values, spanish_value_by_code)


if __name__ == "__main__":
    main()
