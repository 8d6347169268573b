#!/usr/bin/env python3
"""Checks a browser's picture of a chart's web page against the chart's ANSI
screen: each full block, each blank and each letter or digit of the screen
must stand in the colours that the screen's colour sequences give it.

    chart_pixels.py PICTURE.png SCREEN.ANS

The page draws the screen from its top left corner at (8, 8), in lines of
16 pixels; the width of a character is measured on the picture, from the
axis line (77 characters). Only python3's standard library is used.
"""
import re
import struct
import sys
import zlib

# The 16 PC colours of the VGA text mode, and SGR's colour numbers as the PC
# numbers its colours.
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]
PC_FROM_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
LEFT, TOP, LINE = 8, 8, 16


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'FAIL: {path} is no PNG picture')
    at, idat, header = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        sys.exit(f'FAIL: {path}: only 8-bit RGB or RGBA pictures without interlace are read here')
    step = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return rows


def read_screen(path):
    """The screen as a terminal shows it: lines of (character, fg, bg)."""
    data = open(path, 'rb').read()
    fg, bg, bold = 7, 0, False
    lines, at = [[]], 0
    while at < len(data):
        m = re.match(rb'\x1b\[([0-9;]*)m', data[at:])
        if m:
            for p in m.group(1).split(b';'):
                n = int(p or 0)
                if n == 0:
                    fg, bg, bold = 7, 0, False
                elif n == 1:
                    bold = True
                elif 30 <= n <= 37:
                    fg = PC_FROM_ANSI[n - 30]
                elif 40 <= n <= 47:
                    bg = PC_FROM_ANSI[n - 40]
            at += len(m.group(0))
            continue
        byte = data[at]
        at += 1
        if byte in (12, 13):
            continue
        if byte == 10:
            lines.append([])
            continue
        lines[-1].append((bytes([byte]).decode('cp437'), fg | (8 if bold else 0), bg))
    return lines


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def main():
    picture, screen = read_png(sys.argv[1]), read_screen(sys.argv[2])
    axis = next(i for i, line in enumerate(screen) if ''.join(c for c, _, _ in line[:5]) in ('----+', '────┼'))
    axis_colour = PALETTE[screen[axis][0][1]]
    band = picture[TOP + axis * LINE:TOP + axis * LINE + LINE]
    right = max(x for row in band for x, p in enumerate(row) if distance(p, axis_colour) <= 24)
    width = (right + 1 - LEFT) / 77
    if not 5 <= width <= 20:
        sys.exit(f'FAIL: the axis line is {right + 1 - LEFT} pixels long: no 77 characters')
    failures, checked = [], {}
    for r, line in enumerate(screen):
        for c, (char, fg, bg) in enumerate(line):
            x0, y0 = LEFT + c * width, TOP + r * LINE
            centre = picture[int(y0 + LINE / 2)][int(x0 + width / 2)]
            if char == '█':
                want, got = fg, centre
            elif char == ' ':
                want, got = bg, centre
            elif char.isalnum():
                # Some pixel of the letter stands in its colour.
                want = fg
                box = [p for row in picture[y0 + 2:y0 + LINE - 2] for p in row[int(x0) + 1:int(x0 + width) - 1]]
                got = min(box, key=lambda p: distance(p, PALETTE[fg]))
            else:
                continue
            checked[(char if char in '█ ' else 'a', want)] = checked.get((char if char in '█ ' else 'a', want), 0) + 1
            if distance(got, PALETTE[want]) > 40:
                failures.append(f'line {r + 1}, column {c + 1} ({char!r}): colour {want} {PALETTE[want]} '
                                f'wanted, {got} found')
    for f in failures[:20]:
        print('FAIL:', f)
    if failures:
        sys.exit(1)
    print(f'ok {sys.argv[1]}: a character {width:.2f} pixels wide; cells checked by kind and colour: ' +
          ', '.join(f'{k[0]!r} {k[1]}: {n}' for k, n in sorted(checked.items())))


main()
