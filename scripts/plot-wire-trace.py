#!/usr/bin/env python3
"""Draws the first instructions of a --trace dump as an SVG picture.

    scripts/plot-wire-trace.py TRACE.vcd OUT.svg [INSTRUCTIONS]

The lines RESET, SCK, MOSI, MISO and MISO_SAMPLE of the dump are drawn
over the time of the first INSTRUCTIONS instructions (default 2: on a
Check, Programming Enable and the first Read Signature Byte), with the
bytes that sigrok-cli's stock SPI decoder finds on MOSI and MISO, and the
instruction each group of four bytes is. Needs sigrok-cli on the PATH;
uses nothing but the Python standard library otherwise.
"""

import re
import subprocess
import sys

LINES = ["RESET", "SCK", "MOSI", "MISO", "MISO_SAMPLE"]

# The first byte of the instructions a Check sends, and their names.
INSTRUCTION_NAMES = {
    0xAC: "Programming Enable",
    0x30: "Read Signature Byte",
    0x20: "Read Program Memory (low)",
    0x28: "Read Program Memory (high)",
    0xA0: "Read EEPROM Memory",
}


def read_vcd(path):
    """Timescale in ns and, per signal name, its changes as (tick, value)."""
    text = open(path, encoding="ascii").read()
    scale = re.search(r"\$timescale\s+(\d+)\s*(\w+)\s+\$end", text)
    units = {"s": 1e9, "ms": 1e6, "us": 1e3, "ns": 1.0, "ps": 1e-3}
    tick_ns = int(scale.group(1)) * units[scale.group(2)]
    names = dict(re.findall(r"\$var\s+\w+\s+1\s+(\S+)\s+(\S+)\s+\$end", text))
    changes = {name: [] for name in names.values()}
    body = text.split("$enddefinitions", 1)[1]
    tick = 0
    for word in body.split():
        if word.startswith("#"):
            tick = int(word[1:])
        elif word[0] in "01xzXZ" and word[1:] in names:
            changes[names[word[1:]]].append((tick, word[0].lower()))
    return tick_ns, changes


def decoded(vcd, row):
    """(start sample, end sample, byte) of each byte of one decoder row."""
    out = subprocess.run(
        ["sigrok-cli", "-i", vcd, "-P", "spi:clk=SCK:mosi=MOSI:miso=MISO:cs=RESET",
         "-A", "spi=" + row, "--protocol-decoder-samplenum"],
        check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"(\d+)-(\d+)\s+spi-1:\s+([0-9A-Fa-f]{2})", line)
        if m:
            found.append((int(m.group(1)), int(m.group(2)), int(m.group(3), 16)))
    return found


def value_at(changes, tick):
    value = "x"
    for t, v in changes:
        if t > tick:
            break
        value = v
    return value


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    vcd, out_path = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) == 4 else 2
    tick_ns, changes = read_vcd(vcd)
    mosi = decoded(vcd, "mosi-data")
    miso = decoded(vcd, "miso-data")
    if len(mosi) < 4 * count or len(miso) < 4 * count:
        sys.exit("the dump holds fewer than %d instructions" % count)
    mosi, miso = mosi[:4 * count], miso[:4 * count]
    # sigrok reads the dump at one sample a time step.
    span = mosi[-1][1] - mosi[0][0]
    start = mosi[0][0] - span // 40
    end = mosi[-1][1] + span // 40

    left, right, top, row_h, gap = 120, 20, 60, 34, 16
    width = 1200
    plot_w = width - left - right

    def x(tick):
        return left + (tick - start) * plot_w / (end - start)

    rows = LINES + ["MOSI bytes", "MISO bytes"]
    height = top + len(rows) * (row_h + gap) + 40
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="DejaVu Sans, sans-serif" font-size="13">' % (width, height),
           '<rect width="100%" height="100%" fill="white"/>']

    # The instructions over the groups of four bytes.
    for i in range(count):
        a, b = mosi[4 * i][0], mosi[4 * i + 3][1]
        name = INSTRUCTION_NAMES.get(mosi[4 * i][2], "instruction")
        if name == "Read Signature Byte":
            name += " %d" % mosi[4 * i + 2][2]
        svg.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#444"/>'
                   % (x(a), top - 18, x(b), top - 18))
        svg.append('<text x="%.1f" y="%d" text-anchor="middle" font-weight="bold">%s</text>'
                   % ((x(a) + x(b)) / 2, top - 26, name))

    def y_of(row):
        return top + row * (row_h + gap)

    for row, name in enumerate(LINES):
        y0 = y_of(row)
        hi, lo, mid = y0 + 4, y0 + row_h - 4, y0 + row_h / 2
        svg.append('<text x="%d" y="%.1f" text-anchor="end">%s</text>'
                   % (left - 10, mid + 5, name))
        level = {"1": hi, "0": lo}
        points = []
        dashed = []
        value = value_at(changes[name], start)
        t = start
        for ct, v in changes[name] + [(end, None)]:
            if ct <= start:
                continue
            ct = min(ct, end)
            if value in level:
                points += [(x(t), level[value]), (x(ct), level[value])]
            else:
                dashed.append((x(t), x(ct)))
                points += [(x(t), mid), (x(ct), mid)]
            t, value = ct, v if v is not None else value
            if ct >= end:
                break
        colour = "#c03030" if name == "MISO_SAMPLE" else "#1060c0"
        svg.append('<polyline fill="none" stroke="%s" stroke-width="1.5" points="%s"/>'
                   % (colour, " ".join("%.1f,%.1f" % p for p in points)))
        for a, b in dashed:
            svg.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="white" '
                       'stroke-width="2" stroke-dasharray="3,3"/>' % (a, mid, b, mid))
        if dashed:
            svg.append('<text x="%.1f" y="%.1f" fill="#666" font-size="11">not driven (z)</text>'
                       % (dashed[0][0] + 4, hi + 2))

    for k, (label, found) in enumerate([("MOSI bytes", mosi), ("MISO bytes", miso)]):
        y0 = y_of(len(LINES) + k)
        svg.append('<text x="%d" y="%.1f" text-anchor="end">%s</text>'
                   % (left - 10, y0 + row_h / 2 + 5, label))
        for a, b, byte in found:
            svg.append('<rect x="%.1f" y="%d" width="%.1f" height="%d" rx="4" fill="%s" '
                       'stroke="#555"/>' % (x(a), y0 + 4, x(b) - x(a), row_h - 8,
                                            "#e8f0ff" if k == 0 else "#fff0e0"))
            svg.append('<text x="%.1f" y="%.1f" text-anchor="middle" font-family="monospace">'
                       '%02X</text>' % ((x(a) + x(b)) / 2, y0 + row_h / 2 + 5, byte))

    # Time axis in microseconds from the first byte.
    axis_y = y_of(len(rows)) + 4
    step_us = 50
    total_us = (end - start) * tick_ns / 1000
    first_us = (start - mosi[0][0]) * tick_ns / 1000
    us = int(first_us // step_us + 1) * step_us
    svg.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#444"/>'
               % (left, axis_y, width - right, axis_y))
    while us <= first_us + total_us:
        tick = mosi[0][0] + us * 1000 / tick_ns
        svg.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#444"/>'
                   % (x(tick), axis_y, x(tick), axis_y + 5))
        svg.append('<text x="%.1f" y="%d" text-anchor="middle" font-size="11">%d µs</text>'
                   % (x(tick), axis_y + 18, us))
        us += step_us
    svg.append("</svg>")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(svg) + "\n")


if __name__ == "__main__":
    main()
