#!/usr/bin/env python3
"""Writes the twenty custom object cards (src/diagram/CustomObjects/*.png): a simple dark glyph
with a light translucent fill on a transparent 96 x 96 picture, drawn with 4 x 4 samples per
pixel. Run by hand from the repository root; the pictures are committed and compiled in."""
import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4
EDGE = 0.035
NAMES = [
    "custom-rounded-process", "custom-capsule", "custom-diamond", "custom-hexagon", "custom-octagon",
    "custom-cloud", "custom-document", "custom-multi-document", "custom-database", "custom-cylinder",
    "custom-gear", "custom-shield", "custom-flag", "custom-tag", "custom-star", "custom-heart",
    "custom-speech", "custom-package", "custom-connector", "custom-terminal",
]


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def regular(n, r, turn=0.0):
    return polygon([(0.5 + r * math.cos(turn + 2 * math.pi * k / n), 0.5 + r * math.sin(turn + 2 * math.pi * k / n))
                    for k in range(n)])


def star():
    pts = []
    for k in range(10):
        r = 0.4 if k % 2 == 0 else 0.17
        a = -math.pi / 2 + math.pi * k / 5
        pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    return polygon(pts)


def gear():
    def inside(x, y):
        dx, dy = x - 0.5, y - 0.5
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        outer = 0.4 if math.cos(8 * a) > 0.2 else 0.31
        return 0.12 < r <= outer
    return inside


def heart():
    def inside(x, y):
        u, v = (x - 0.5) * 2.6, (0.55 - y) * 2.6
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return inside


def document(dx=0.0, dy=0.0):
    def inside(x, y):
        x -= dx
        y -= dy
        if not (0.2 <= x <= 0.8 and 0.15 <= y):
            return False
        return y <= 0.78 + 0.05 * math.sin((x - 0.2) / 0.6 * 2 * math.pi)
    return inside


def cylinder(x0, x1, y0, y1):
    ry = 0.08
    return union(rounded_rect(x0, y0 + ry, x1, y1 - ry, 0.0), ellipse((x0 + x1) / 2, y0 + ry, (x1 - x0) / 2, ry),
                 ellipse((x0 + x1) / 2, y1 - ry, (x1 - x0) / 2, ry))


SHAPES = {
    "custom-rounded-process": rounded_rect(0.12, 0.25, 0.88, 0.75, 0.1),
    "custom-capsule": rounded_rect(0.1, 0.3, 0.9, 0.7, 0.2),
    "custom-diamond": polygon([(0.5, 0.1), (0.9, 0.5), (0.5, 0.9), (0.1, 0.5)]),
    "custom-hexagon": regular(6, 0.4),
    "custom-octagon": regular(8, 0.4, math.pi / 8),
    "custom-cloud": union(ellipse(0.35, 0.55, 0.2, 0.16), ellipse(0.52, 0.42, 0.2, 0.2), ellipse(0.68, 0.56, 0.18, 0.15),
                          rounded_rect(0.3, 0.5, 0.72, 0.7, 0.05)),
    "custom-document": document(),
    "custom-multi-document": union(document(0.06, -0.06), document(0.0, 0.0), document(-0.06, 0.06)),
    "custom-database": union(cylinder(0.22, 0.78, 0.12, 0.45), cylinder(0.22, 0.78, 0.5, 0.88)),
    "custom-cylinder": cylinder(0.25, 0.75, 0.12, 0.88),
    "custom-gear": gear(),
    "custom-shield": polygon([(0.2, 0.15), (0.8, 0.15), (0.8, 0.5), (0.5, 0.88), (0.2, 0.5)]),
    "custom-flag": union(polygon([(0.25, 0.15), (0.8, 0.25), (0.25, 0.45)]), rounded_rect(0.22, 0.15, 0.28, 0.88, 0.0)),
    "custom-tag": minus(polygon([(0.1, 0.3), (0.65, 0.3), (0.9, 0.5), (0.65, 0.7), (0.1, 0.7)]),
                        ellipse(0.66, 0.5, 0.05, 0.05)),
    "custom-star": star(),
    "custom-heart": heart(),
    "custom-speech": union(rounded_rect(0.12, 0.18, 0.88, 0.65, 0.1), polygon([(0.3, 0.6), (0.45, 0.6), (0.25, 0.85)])),
    "custom-package": union(polygon([(0.5, 0.12), (0.85, 0.3), (0.5, 0.48), (0.15, 0.3)]),
                            polygon([(0.15, 0.33), (0.48, 0.51), (0.48, 0.88), (0.15, 0.7)]),
                            polygon([(0.85, 0.33), (0.52, 0.51), (0.52, 0.88), (0.85, 0.7)])),
    "custom-connector": ellipse(0.5, 0.5, 0.32, 0.32),
    "custom-terminal": rounded_rect(0.1, 0.2, 0.9, 0.8, 0.06),
}


def render(shape):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            fill = edge = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    if not shape(x, y):
                        continue
                    if all(shape(x + ox, y + oy) for ox, oy in ((EDGE, 0), (-EDGE, 0), (0, EDGE), (0, -EDGE))):
                        fill += 1
                    else:
                        edge += 1
            n = SAMPLES * SAMPLES
            a_edge, a_fill = edge / n, fill / n * 0.45
            alpha = a_edge + a_fill
            if alpha <= 0:
                row += bytes(4)
                continue
            grey = (40 * a_edge + 255 * a_fill) / alpha
            row += bytes([int(grey), int(grey), int(grey), min(255, int(round(alpha * 255)))])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, raw, width=SIZE, height=SIZE):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def main():
    folder = os.path.join("src", "diagram", "CustomObjects")
    os.makedirs(folder, exist_ok=True)
    for name in NAMES:
        write_png(os.path.join(folder, name + ".png"), render(SHAPES[name]))
    with open(os.path.join("src", "diagram", "customobjects.qrc"), "w") as qrc:
        qrc.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
        for name in NAMES:
            qrc.write("    <file>CustomObjects/%s.png</file>\n" % name)
        qrc.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
