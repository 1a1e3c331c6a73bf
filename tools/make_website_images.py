#!/usr/bin/env python3
"""Writes the default assets of the published web site (src/web/WebsiteDefaults/): the 100
images of "VIMO_Images" (five toolbar buttons, the explorer tree's lines and junctions, project,
group and model icons) and "Style_Icon.png" and "Style_Logo.png" of "VIMO_Styles", plain and
neutral pictures drawn from simple shapes with 4 x 4 samples per pixel, and the .qrc file that
compiles them in. Run by hand from the repository root; the pictures are committed."""
import os

# The shape tests and the PNG writer of the custom object cards serve here too.
from make_custom_cards import polygon, rounded_rect as rounded, write_png as write_raw_png

SAMPLES = 4
ROOT = os.path.join("src", "web", "WebsiteDefaults")

# Model types with an icon pair, in the order of the site's image set.
MODEL_TYPES = [10, 20, 21, 30, 40, 41, 42, 50, 60, 70, 80, 81, 90, 100, 110, 111, 112, 120, 150, 160, 170] + list(
    range(231, 251))

INK = (70, 74, 80, 255)
LINE = (150, 154, 160, 255)
PAPER = (252, 252, 250, 255)
# Muted accents; a model type takes one by its position, so neighbouring types differ.
ACCENTS = [(74, 122, 160, 255), (92, 140, 110, 255), (170, 120, 70, 255), (130, 100, 150, 255),
           (160, 90, 90, 255), (90, 130, 140, 255)]


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ring(shape_outer, shape_inner):
    return lambda x, y: shape_outer(x, y) and not shape_inner(x, y)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def dotted(shape):
    # Every other pixel, as tree lines are drawn.
    return lambda x, y: shape(x, y) and (int(x) + int(y)) % 2 == 0


def render(width, height, layers):
    """layers: (shape, rgba) from bottom to top; returns the raw PNG rows (RGBA)."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(height):
        row = bytearray([0])
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for shape, rgba in layers:
                        if shape(x, y):
                            colour = rgba
                    if colour:
                        a = colour[3] / 255.0
                        acc[0] += colour[0] * a
                        acc[1] += colour[1] * a
                        acc[2] += colour[2] * a
                        acc[3] += a
            alpha = acc[3] / n
            if alpha <= 0:
                row += bytes(4)
                continue
            row += bytes([int(round(acc[0] / acc[3])), int(round(acc[1] / acc[3])), int(round(acc[2] / acc[3])),
                          min(255, int(round(alpha * 255)))])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, width, height, layers):
    write_raw_png(path, render(width, height, layers), width, height)


# ---- the explorer tree: 16 x 22 cells whose lines meet at the middle ----
TREE_W, TREE_H = 16, 22
MID_X, MID_Y = 8, 11


def tree_lines(up, down, right):
    layers = []
    if up:
        layers.append((dotted(rect(MID_X, 0, MID_X + 1, MID_Y + 1)), LINE))
    if down:
        layers.append((dotted(rect(MID_X, MID_Y, MID_X + 1, TREE_H)), LINE))
    if right:
        layers.append((dotted(rect(MID_X, MID_Y, TREE_W, MID_Y + 1)), LINE))
    return layers


def tree_box(plus):
    layers = [(rect(MID_X - 4, MID_Y - 4, MID_X + 5, MID_Y + 5), LINE),
              (rect(MID_X - 3, MID_Y - 3, MID_X + 4, MID_Y + 4), PAPER),
              (rect(MID_X - 2, MID_Y, MID_X + 3, MID_Y + 1), INK)]
    if plus:
        layers.append((rect(MID_X, MID_Y - 2, MID_X + 1, MID_Y + 3), INK))
    return layers


# ---- icons: 16 x 16 ----
def folder(colour, opened):
    back = polygon([(1, 3), (6, 3), (7.5, 4.5), (15, 4.5), (15, 14), (1, 14)])
    layers = [(back, INK), (polygon([(2, 4), (5.6, 4), (7, 5.5), (14, 5.5), (14, 13), (2, 13)]), colour)]
    if opened:
        front = polygon([(3.5, 7), (15.8, 7), (14, 14), (1, 14)])
        layers += [(front, INK), (polygon([(4.2, 8), (14.6, 8), (13.2, 13), (2.2, 13)]), lighter(colour))]
    return layers


def lighter(colour, amount=0.45):
    return tuple(int(c + (255 - c) * amount) for c in colour[:3]) + (255,)


def project(opened):
    # A folder with a small stack of sheets on it: the project holds groups.
    layers = folder((120, 128, 138, 255), opened)
    layers += [(rect(9, 1, 15, 4), INK), (rect(10, 2, 14, 3), PAPER)]
    return layers


def group(opened):
    return folder((196, 170, 110, 255), opened)


def model(code_index, opened):
    accent = ACCENTS[code_index % len(ACCENTS)]
    page = rounded(1, 1, 15, 15, 2)
    layers = [(page, INK), (rounded(2, 2, 14, 14, 1.5), lighter(accent, 0.85) if opened else PAPER)]
    # Three nodes joined by lines: a little process.
    layers += [(rect(4.5, 5, 11.5, 6), LINE), (rect(7.5, 5, 8.5, 11), LINE), (rect(7.5, 10, 11.5, 11), LINE)]
    layers += [(rounded(3, 3.5, 6.5, 7.5, 0.8), accent), (rounded(9.5, 3.5, 13, 7.5, 0.8), accent),
               (rounded(9.5, 8.5, 13, 12.5, 0.8), accent)]
    if opened:
        layers.append((ring(rounded(1, 1, 15, 15, 2), rounded(2.2, 2.2, 13.8, 13.8, 1.5)), accent))
    return layers


def document():
    sheet = polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)])
    layers = [(sheet, INK), (polygon([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)]), PAPER),
              (polygon([(9.5, 2), (12, 4.5), (9.5, 4.5)]), LINE)]
    layers += [(rect(5, y, 11, y + 1), LINE) for y in (7, 9, 11)]
    return layers


# ---- toolbar buttons: 20 x 20 ----
def button_back():
    return [(polygon([(3, 10), (9, 4), (9, 8), (17, 8), (17, 12), (9, 12), (9, 16)]), INK)]


def button_level_up():
    return [(polygon([(10, 3), (16, 9), (12, 9), (12, 15), (8, 15), (8, 9), (4, 9)]), INK),
            (rect(4, 16, 16, 18), INK)]


def button_report():
    layers = [(polygon([(4, 2), (12, 2), (16, 6), (16, 18), (4, 18)]), INK),
              (polygon([(5.2, 3.2), (11.5, 3.2), (14.8, 6.5), (14.8, 16.8), (5.2, 16.8)]), PAPER)]
    layers += [(rect(7, y, 13, y + 1.2), INK) for y in (8, 11, 14)]
    return layers


def button_print():
    return [(rounded(2, 7, 18, 15, 1.5), INK), (rect(5, 2, 15, 8), INK), (rect(6.2, 3.2, 13.8, 8), PAPER),
            (rect(5, 12, 15, 18), INK), (rect(6.2, 13, 13.8, 16.8), PAPER), (circle(15, 9.5, 0.9), PAPER)]


def button_zoom():
    return [(circle(8.5, 8.5, 6), INK), (circle(8.5, 8.5, 4.4), PAPER),
            (polygon([(12.2, 13.4), (13.4, 12.2), (18.2, 17), (17, 18.2)]), INK),
            (rect(6, 8, 11, 9.2), INK), (rect(7.9, 6, 9.1, 11), INK)]


# ---- the site's own icon and logo: three steps of a process ----
def style_icon():
    teal = (64, 120, 132, 255)
    return [(rounded(1, 1, 31, 31, 6), teal), (rounded(3, 3, 29, 29, 5), PAPER),
            (rect(9, 15.2, 23, 16.8), teal),
            (rounded(5, 11, 13, 21, 2), teal), (rounded(19, 11, 27, 21, 2), teal)]


def style_logo():
    teal = (64, 120, 132, 255)
    layers = []
    for i, x in enumerate((6, 52, 98)):
        if i:
            layers.append((rect(x - 14, 17, x - 2, 19), LINE))
            layers.append((polygon([(x - 4, 14), (x + 1, 18), (x - 4, 22)]), LINE))
        layers.append((rounded(x, 7, x + 36, 29, 5), teal if i != 1 else lighter(teal, 0.3)))
        layers.append((rounded(x + 3, 10, x + 33, 26, 3.5), PAPER))
        layers.append((rect(x + 8, 17, x + 28, 19), teal))
    return layers


def main():
    images = os.path.join(ROOT, "VIMO_Images")
    styles = os.path.join(ROOT, "VIMO_Styles")
    os.makedirs(images, exist_ok=True)
    os.makedirs(styles, exist_ok=True)
    files = []

    def out(folder, name, width, height, layers):
        write_png(os.path.join(ROOT, folder, name), width, height, layers)
        files.append(folder + "/" + name)

    for name, layers in (("Button_Back.png", button_back()), ("Button_LevelUp.png", button_level_up()),
                         ("Button_Report.png", button_report()), ("Button_Print.png", button_print()),
                         ("Button_Zoom.png", button_zoom())):
        out("VIMO_Images", name, 20, 20, layers)
    tree = {
        "Explorer_Temp_Empty.png": [],
        "Explorer_Line_Edge2.png": tree_lines(True, False, True),
        "Explorer_Node_Minus2.png": tree_lines(True, False, True) + tree_box(False),
        "Explorer_Node_Minus1.png": tree_lines(True, True, True) + tree_box(False),
        "Explorer_Line_Edge1.png": tree_lines(True, True, True),
        "Explorer_Node_Plus2.png": tree_lines(True, False, True) + tree_box(True),
        "Explorer_Node_Plus1.png": tree_lines(True, True, True) + tree_box(True),
        "Explorer_Line_Vertical.png": tree_lines(True, True, False),
    }
    for name, layers in tree.items():
        out("VIMO_Images", name, TREE_W, TREE_H, layers)
    out("VIMO_Images", "Explorer_Temp_Dummy.png", 16, 16, document())
    for name, layers in (("Project_Open.png", project(True)), ("Project_Close.png", project(False)),
                         ("Group_Open.png", group(True)), ("Group_Close.png", group(False))):
        out("VIMO_Images", name, 16, 16, layers)
    for index, code in enumerate(MODEL_TYPES):
        out("VIMO_Images", "Model_%d_Open.png" % code, 16, 16, model(index, True))
        out("VIMO_Images", "Model_%d_Close.png" % code, 16, 16, model(index, False))
    out("VIMO_Styles", "Style_Icon.png", 32, 32, style_icon())
    out("VIMO_Styles", "Style_Logo.png", 140, 36, style_logo())

    with open(os.path.join("src", "web", "websitedefaults.qrc"), "w") as qrc:
        qrc.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/website\">\n")
        for name in sorted(files):
            qrc.write("    <file alias=\"%s\">WebsiteDefaults/%s</file>\n" % (name, name))
        qrc.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
