#!/usr/bin/env python3
"""Composes an application icon as one self-contained SVG from the game's own sprite SVGs.

usage: compose.py RECIPE.json ART_ROOT OUT.svg

The recipe places sprites on a square canvas:
  {"size": 512, "corner": 104,
   "layers": [{"sprite": "jar_1", "rect": [x, y, w, h],
               "viewBox": [x, y, w, h], "rotate": degrees, "clip": true}, ...]}
"sprite" names <sprite>.svg in any folder under ART_ROOT (sprite names are unique, so the
recipe does not care which atlas a sprite is packed into); "viewBox" crops the sprite (default:
its own); "rotate" turns it about the centre of its rect; "clip" cuts the layer to the rounded
tile of the icon. Each sprite's ids are prefixed with its layer number, so the defs of two
sprites never collide in one file.
"""
import glob
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

HREFS = ("href", "{%s}href" % XLINK)
URL_REF = re.compile(r"url\(#([^)]+)\)")


def fail(message):
    sys.stderr.write("compose.py: %s\n" % message)
    sys.exit(1)


def number_list(value, what, count=4):
    if not isinstance(value, list) or len(value) != count or not all(isinstance(v, (int, float)) for v in value):
        fail("%s must be a list of %d numbers" % (what, count))
    return [float(v) for v in value]


def fmt(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def prefixed(root, prefix):
    """Renames every id under root and every reference to one (href="#id", url(#id))."""
    ids = {el.get("id") for el in root.iter() if el.get("id")}

    def rename(match):
        name = match.group(1)
        return "url(#%s%s)" % (prefix, name) if name in ids else match.group(0)

    for el in root.iter():
        if el.get("id"):
            el.set("id", prefix + el.get("id"))
        for key, value in list(el.attrib.items()):
            if key in HREFS and value.startswith("#") and value[1:] in ids:
                el.set(key, "#" + prefix + value[1:])
            elif "url(#" in value:
                el.set(key, URL_REF.sub(rename, value))
        if el.tag == "{%s}style" % SVG and el.text:
            el.text = URL_REF.sub(rename, el.text)


def sprite_file(art_root, name):
    found = glob.glob(os.path.join(glob.escape(art_root), "**", name + ".svg"), recursive=True)
    if len(found) != 1:
        fail("sprite %s: %s under %s" % (name, "%d files" % len(found) if found else "no file", art_root))
    return found[0]


def layer(index, entry, art_root):
    if not isinstance(entry.get("sprite"), str):
        fail("layer %d has no \"sprite\"" % index)
    path = sprite_file(art_root, entry["sprite"])
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        fail("cannot read %s: %s" % (path, e))
    if root.tag != "{%s}svg" % SVG:
        fail("%s is not an SVG document" % path)
    prefixed(root, "l%d-" % index)
    x, y, w, h = number_list(entry.get("rect"), "layer %d rect" % index)
    if "viewBox" in entry:
        root.set("viewBox", " ".join(fmt(v) for v in number_list(entry["viewBox"], "layer %d viewBox" % index)))
    elif root.get("viewBox") is None:
        fail("%s has no viewBox; give the layer one" % path)
    for key, value in (("x", x), ("y", y), ("width", w), ("height", h)):
        root.set(key, fmt(value))
    root.set("preserveAspectRatio", "xMidYMid meet")
    outer = root
    if entry.get("rotate"):
        outer = ET.Element("{%s}g" % SVG, transform="rotate(%s %s %s)" % (
            fmt(float(entry["rotate"])), fmt(x + w / 2), fmt(y + h / 2)))
        outer.append(root)
    if entry.get("clip"):
        clipped = ET.Element("{%s}g" % SVG, {"clip-path": "url(#tile)"})
        clipped.append(outer)
        outer = clipped
    return outer


def main(argv):
    if len(argv) != 4:
        fail("usage: compose.py RECIPE.json ART_ROOT OUT.svg")
    try:
        with open(argv[1], encoding="utf-8") as f:
            recipe = json.load(f)
    except (OSError, ValueError) as e:
        fail("cannot read recipe %s: %s" % (argv[1], e))
    size = float(recipe.get("size", 512))
    corner = float(recipe.get("corner", 0))
    layers = recipe.get("layers")
    if not isinstance(layers, list) or not layers:
        fail("the recipe has no layers")

    icon = ET.Element("{%s}svg" % SVG, width=fmt(size), height=fmt(size), viewBox="0 0 %s %s" % (fmt(size), fmt(size)))
    defs = ET.SubElement(icon, "{%s}defs" % SVG)
    clip = ET.SubElement(defs, "{%s}clipPath" % SVG, id="tile")
    ET.SubElement(clip, "{%s}rect" % SVG, width=fmt(size), height=fmt(size), rx=fmt(corner))
    for i, entry in enumerate(layers):
        icon.append(layer(i, entry, argv[2]))
    check_references(icon)
    ET.ElementTree(icon).write(argv[3], encoding="utf-8", xml_declaration=True)


def check_references(icon):
    """Every id once, every local reference to an id that exists: a sprite whose references the
    prefixing missed would silently draw wrong."""
    ids = [el.get("id") for el in icon.iter() if el.get("id")]
    twice = sorted({i for i in ids if ids.count(i) > 1})
    if twice:
        fail("ids used twice in the icon: %s" % ", ".join(twice))
    known = set(ids)
    for el in icon.iter():
        for key, value in el.attrib.items():
            refs = URL_REF.findall(value)
            if key in HREFS and value.startswith("#"):
                refs.append(value[1:])
            missing = [r for r in refs if r not in known]
            if missing:
                fail("the icon refers to missing ids: %s" % ", ".join(missing))


if __name__ == "__main__":
    main(sys.argv)
