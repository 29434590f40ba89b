#!/usr/bin/env python3
"""Writes the inside wall of each jar into its sidecar, for the theme's wall colliders.

Each assets/art/src/Theme_<n>/jar_<n>.svg has a path with id "cavity": the inside surface of the glass,
open at the top, in absolute M/L/C/Q commands. This samples it into a polyline, converts it to
world units relative to the sprite's pivot (x right, y up; pixelsPerUnit from the sidecar, else
the folder's atlas.json) and stores it as "walls" in <sprite>.meta.json, keeping the other keys.

Run after editing a jar's cavity:  tools/atlas/jar_walls.py
"""
import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art" / "src"


def parse_path(d):
    tokens = re.findall(r"[MLCQZ]|-?\d+(?:\.\d+)?", d)
    segments, pos, start, i, cmd = [], None, None, 0, None
    while i < len(tokens):
        if tokens[i] in "MLCQZ":
            cmd = tokens[i]
            i += 1
            if cmd == "Z":
                if pos != start:
                    segments.append(("L", pos, start))
                pos = start
                continue
        n = {"M": 2, "L": 2, "C": 6, "Q": 4}[cmd]
        vals = [float(v) for v in tokens[i:i + n]]
        i += n
        pts = [(vals[k], vals[k + 1]) for k in range(0, n, 2)]
        if cmd == "M":
            pos = start = pts[0]
            cmd = "L"
        else:
            segments.append((cmd, pos, *pts))
            pos = pts[-1]
    return segments


def sample(segments, step):
    out = []
    for seg in segments:
        kind, p0 = seg[0], seg[1]
        if not out:
            out.append(p0)
        if kind == "L":
            out.append(seg[2])
            continue
        if kind == "Q":
            c, p1 = seg[2], seg[3]
            f = lambda t: tuple((1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * e for a, b, e in zip(p0, c, p1))
        else:
            c1, c2, p1 = seg[2], seg[3], seg[4]
            f = lambda t: tuple((1 - t) ** 3 * a + 3 * (1 - t) ** 2 * t * b + 3 * (1 - t) * t * t * c + t ** 3 * e
                                for a, b, c, e in zip(p0, c1, c2, p1))
        length = sum(math.dist(f(k / 32), f((k + 1) / 32)) for k in range(32))
        n = max(2, math.ceil(length / step))
        out.extend(f(k / n) for k in range(1, n + 1))
    return out


def cavity_polyline(svg_path, step=40.0):
    text = svg_path.read_text()
    m = re.search(r'<path id="cavity" d="([^"]+)"', text)
    if not m:
        return None, None
    size = re.search(r'<svg[^>]*width="(\d+)"[^>]*height="(\d+)"', text)
    return sample(parse_path(m.group(1)), step), (int(size.group(1)), int(size.group(2)))


def main():
    for svg in sorted(ART.glob("Theme_*/jar_*.svg")):
        settings = json.loads((svg.parent / "atlas.json").read_text())
        pts, (w, h) = cavity_polyline(svg)
        if pts is None:
            print(f"{svg.name}: no cavity path", file=sys.stderr)
            continue
        meta_path = svg.with_suffix("").with_suffix(".meta.json")
        meta = json.loads(meta_path.read_text()) if meta_path.exists() else {}
        ppu = meta.get("pixelsPerUnit", settings.get("pixelsPerUnit", 100))
        px, py = meta.get("pivot", [0.5, 0.5])
        ox, oy = px * w, (1 - py) * h
        meta["walls"] = [[round((x - ox) / ppu, 3), round((oy - y) / ppu, 3)] for x, y in pts]
        body = json.dumps(meta, indent=1)
        # One wall point per line keeps diffs readable.
        body = re.sub(r"\[\n\s+(-?[\d.]+),\n\s+(-?[\d.]+)\n\s+\]", r"[\1, \2]", body)
        meta_path.write_text(body + "\n")
        print(f"{meta_path.name}: {len(pts)} wall points")


if __name__ == "__main__":
    main()
