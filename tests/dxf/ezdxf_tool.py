#!/usr/bin/python3
"""An independent DXF reader and writer for the DXF tests, over ezdxf.

  ezdxf_tool.py write-plan OUT   writes the reference plan (mm, layers, bulges, blocks, texts)
  ezdxf_tool.py read IN          prints the layers and model-space entities of IN as JSON
  ezdxf_tool.py read-flat IN     the same with block inserts exploded by ezdxf and every
                                 coordinate converted to inches
  ezdxf_tool.py check IN         audits IN and prints the audit's errors, the header's extents,
                                 the active viewport, the STANDARD style's font and the kinds of
                                 the model-space entities in file order
  ezdxf_tool.py case NAME VERSION OUT
                                 writes the test plan NAME in DXF VERSION (R12, R2018) to OUT,
                                 reads it back and prints as JSON what the drawing must hold once
                                 it is imported: its entities in drawing units (1/32 inch, angles
                                 in degrees) with their layers and colours, and what the import
                                 counts
"""
import json
import math
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec3


def write_plan(path):
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.layers.get("0").color = 6
    doc.layers.add("Walls", color=1)
    doc.layers.add("Furniture", color=3).off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (4000, 0), dxfattribs={"layer": "Walls"})
    msp.add_arc((1000, 1000), 500, 30, 120, dxfattribs={"layer": "Walls", "color": 5})
    msp.add_circle((2000, 2000), 250, dxfattribs={"layer": "Furniture"})
    msp.add_lwpolyline([(0, 0, 0), (3000, 0, 0.5), (3000, 2000, 0), (0, 2000, 0)],
                       format="xyb", close=True, dxfattribs={"layer": "Walls"})
    old = msp.add_polyline2d([(5000, 0), (6000, 0), (6000, 1000)], dxfattribs={"layer": "Walls"})
    old.vertices[0].dxf.bulge = -1.0
    msp.add_text("Office", dxfattribs={"height": 200, "rotation": 90, "insert": (100, 200)})
    msp.add_mtext("Room\\PNorth", dxfattribs={"char_height": 100, "insert": (500, 600)})
    door = doc.blocks.new("Door", base_point=(10, 0))
    door.add_line((10, 0), (910, 0))
    door.add_arc((10, 0), 900, 0, 90)
    leaf = doc.blocks.new("DoorPair")
    leaf.add_blockref("Door", (0, 0))
    leaf.add_blockref("Door", (2000, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("Door", (1000, 3000), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    msp.add_blockref("DoorPair", (0, 5000), dxfattribs={"rotation": 180})
    msp.add_arc((300, 400), 100, 10, 80, dxfattribs={"extrusion": (0, 0, -1)})
    doc.saveas(path)


def point(v):
    return [round(v[0], 6), round(v[1], 6)]


def describe(e):
    d = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxf.hasattr("true_color"):
        d["rgb"] = e.dxf.true_color
    t = e.dxftype()
    if t == "LINE":
        d["start"], d["end"] = point(e.dxf.start), point(e.dxf.end)
    elif t in ("ARC", "CIRCLE"):
        # In world coordinates: an arc seen from below (extrusion -Z) has x and its turn flipped.
        below = e.dxf.extrusion.z < 0
        c = e.dxf.center
        d["center"], d["radius"] = point((-c.x if below else c.x, c.y)), round(e.dxf.radius, 6)
        if t == "ARC":
            a1, a2 = e.dxf.start_angle, e.dxf.end_angle
            if below:
                a1, a2 = 180 - a2, 180 - a1
            d["angles"] = [round(a1 % 360, 6) % 360, round(a2 % 360, 6) % 360]
    elif t == "LWPOLYLINE":
        d["closed"] = e.closed
        d["points"] = [point(p) + [round(p[4], 6)] for p in e.get_points("xyseb")]
    elif t == "TEXT":
        d["insert"], d["height"] = point(e.dxf.insert), round(e.dxf.height, 6)
        d["text"], d["rotation"] = e.dxf.text, round(e.dxf.rotation, 6)
        if e.dxf.halign or e.dxf.valign:
            d["align_point"] = point(e.dxf.align_point)
            d["halign"], d["valign"] = e.dxf.halign, e.dxf.valign
    elif t == "MTEXT":
        d["insert"], d["height"] = point(e.dxf.insert), round(e.dxf.char_height, 6)
        d["text"] = e.plain_text()
        if e.dxf.attachment_point != 1:
            d["attachment"] = e.dxf.attachment_point
        rotation = round(e.get_rotation() % 360, 6) % 360
        if rotation:
            d["rotation"] = rotation
    elif t == "HATCH":
        d["solid"] = bool(e.dxf.solid_fill)
        d["paths"] = len(e.paths)
        d["area_rgb"] = e.dxf.get("true_color")
    return d


INCHES_PER_UNIT = {1: 1.0, 2: 12.0, 4: 1 / 25.4, 5: 1 / 2.54, 6: 1000 / 25.4}


def exploded(entity):
    if entity.dxftype() != "INSERT":
        yield entity
        return
    for inner in entity.virtual_entities():
        yield from exploded(inner)


def scaled(d, k):
    for key in ("start", "end", "center", "insert"):
        if key in d:
            d[key] = [round(c * k, 6) for c in d[key]]
    for key in ("radius", "height"):
        if key in d:
            d[key] = round(d[key] * k, 6)
    if "points" in d:
        d["points"] = [[round(p[0] * k, 6), round(p[1] * k, 6), p[2]] for p in d["points"]]
    return d


def read_flat(path):
    doc = ezdxf.readfile(path)
    k = INCHES_PER_UNIT[doc.header.get("$INSUNITS", 1)]
    entities = []
    for top in doc.modelspace():
        for e in exploded(top):
            if e.dxftype() == "POLYLINE":
                d = {"type": "LWPOLYLINE", "closed": e.is_closed,
                     "points": [point(v.dxf.location) + [round(v.dxf.bulge, 6)]
                                for v in e.vertices]}
            else:
                d = describe(e)
            d.pop("layer", None)
            d.pop("rgb", None)
            entities.append(scaled(d, k))
    json.dump({"entities": entities}, sys.stdout)


def read(path):
    doc = ezdxf.readfile(path)
    layers = [{"name": l.dxf.name, "color": l.color, "off": l.is_off(),
               "rgb": l.dxf.get("true_color")} for l in doc.layers]
    entities = [describe(e) for e in doc.modelspace()]
    json.dump({"insunits": doc.header.get("$INSUNITS", 0), "layers": layers,
               "entities": entities}, sys.stdout)


def check(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    vport = doc.viewports.get("*Active")[0]
    json.dump({"errors": [str(e.message) for e in auditor.errors],
               "version": doc.dxfversion,
               "extmin": point(doc.header["$EXTMIN"]), "extmax": point(doc.header["$EXTMAX"]),
               "view_center": point(vport.dxf.center), "view_height": vport.dxf.height,
               "view_aspect": vport.dxf.aspect_ratio,
               "font": doc.styles.get("STANDARD").dxf.font,
               "order": [e.dxftype() for e in doc.modelspace()]}, sys.stdout)


# ---- Test plans and what they must import as ----

MM = 32  # drawing units per unit of the file read: 32 for inches, set for each file

# Special characters of TEXT and MTEXT and what they read as.
SPECIALS = "%%c200 %%d %%p %%u%%123%%u %%%"
SPECIALS_READ = "\u00d8200 \u00b0 \u00b1 { %"


def rgb_of(doc, entity, layer_name=None):
    """The colour an entity shows in, as 0xRRGGBB, on the given layer (None for BYBLOCK)."""
    if entity.dxf.hasattr("true_color"):
        return entity.dxf.true_color
    aci = entity.dxf.color
    if aci == 0:
        return None
    if aci == 256:
        name = (layer_name or entity.dxf.layer).lower()
        layer = next(l for l in doc.layers if l.dxf.name.lower() == name)
        if layer.dxf.hasattr("true_color"):
            return layer.dxf.true_color
        aci = abs(layer.dxf.color)
    r, g, b = ezdxf.colors.aci2rgb(aci)
    return (r << 16) | (g << 8) | b


def text_item(doc, e, pnt, angle_deg, just, text, height, layer=None, aspect=1.0):
    return {"kind": "text", "layer": layer or e.dxf.layer, "rgb": rgb_of(doc, e, layer),
            "pnt": [pnt[0] * MM, pnt[1] * MM], "size": height * MM,
            "ang": angle_deg % 360, "just": just, "str": text, "aspect": aspect}


def expect_text(doc, e, text=None, layer=None):
    """A TEXT or ATTRIB as the drawing holds it: aligned and fit texts centred between their
    points, top-aligned ones hung one text height below the point, middle ones as middle."""
    halign, valign = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
    h, a = e.dxf.height, e.dxf.get("rotation", 0.0)
    p, q = Vec3(e.dxf.insert), Vec3(e.dxf.get("align_point", e.dxf.insert))
    column, middle = 0, False
    if halign in (3, 5):
        column = 1
        if q != p:
            a = math.degrees(math.atan2(q.y - p.y, q.x - p.x))
        p = (p + q) / 2
    elif halign or valign:
        p = q
        column = {1: 1, 4: 1, 2: 2}.get(halign, 0)
        middle = valign == 2 or halign == 4
        if valign == 3:
            r = math.radians(a)
            p = p + Vec3(h * math.sin(r), -h * math.cos(r))
    return text_item(doc, e, p, a, column + (3 if middle else 0),
                     e.dxf.text if text is None else text, h, layer,
                     e.dxf.get("width", 1.0))


def expect_mtext(doc, e, text):
    """An MTEXT: its first line's baseline at the point, or the block's middle for a middle row."""
    h = e.dxf.char_height
    if e.dxf.hasattr("text_direction"):
        d = e.dxf.text_direction
        a = math.degrees(math.atan2(d.y, d.x))
    else:
        a = e.dxf.get("rotation", 0.0)
    attach = e.dxf.get("attachment_point", 1) - 1
    row, lines = attach // 3, text.count("\n") + 1
    spacing = 5 / 3 * h * e.dxf.get("line_spacing_factor", 1.0)
    up = [-h, 0, (lines - 1) * spacing][row]
    r = math.radians(a)
    p = Vec3(e.dxf.insert) + Vec3(-up * math.sin(r), up * math.cos(r))
    return text_item(doc, e, p, a, attach % 3 + (3 if row == 1 else 0), text, h)


def expect_line(doc, e, layer=None, start=None, end=None, rgb=None):
    s, t = start or e.dxf.start, end or e.dxf.end
    return {"kind": "line", "layer": layer or e.dxf.layer, "rgb": rgb or rgb_of(doc, e, layer),
            "pt1": [s[0] * MM, s[1] * MM], "pt2": [t[0] * MM, t[1] * MM]}


def expect_polyline(doc, e, points):
    return {"kind": "polyline", "layer": e.dxf.layer, "rgb": rgb_of(doc, e),
            "closed": bool(e.closed if e.dxftype() == "LWPOLYLINE" else e.is_closed),
            "points": [[x * MM, y * MM, b] for x, y, b in points]}


def new_doc(version):
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = 4
    return doc


def write_texts(doc, msp):
    msp.add_text("Left", dxfattribs={"height": 250, "rotation": 30, "width": 0.8,
                                     "insert": (100, 200)})
    msp.add_text("Fitted", dxfattribs={"height": 200}).set_placement(
        (1000, 1000), (3000, 2000), align=TextEntityAlignment.FIT)
    msp.add_text("Aligned", dxfattribs={"height": 200}).set_placement(
        (-500, 400), (-500, 2400), align=TextEntityAlignment.ALIGNED)
    msp.add_text("Hung", dxfattribs={"height": 300, "rotation": 90}).set_placement(
        (5000, 0), align=TextEntityAlignment.TOP_LEFT)
    msp.add_text("Middle", dxfattribs={"height": 120, "rotation": 180}).set_placement(
        (6000, 700), align=TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text(SPECIALS, dxfattribs={"height": 100, "insert": (0, -1000)})


def expect_texts(doc, msp):
    out = []
    for e in msp.query("TEXT"):
        out.append(expect_text(doc, e, SPECIALS_READ if e.dxf.text == SPECIALS else None))
    return {"entities": out}


def write_mtexts(doc, msp):
    msp.add_mtext("Office\\PNorth", dxfattribs={"char_height": 250, "rotation": 45,
                                                "insert": (1000, 2000), "attachment_point": 1})
    m = msp.add_mtext("One\\PTwo\\PThree", dxfattribs={
        "char_height": 100, "insert": (-300, 500), "attachment_point": 5,
        "line_spacing_factor": 1.5})
    m.dxf.text_direction = (-1, 1, 0)
    msp.add_mtext("Door \\S1/2; wide, %%c80", dxfattribs={
        "char_height": 80, "insert": (4000, 0), "attachment_point": 9, "rotation": 300})
    msp.add_mtext("{\\H1.2x;\\C1;Red} \\Lunder\\l \\U+00B5m", dxfattribs={
        "char_height": 60, "insert": (0, 0), "attachment_point": 7})


MTEXT_READ = ["Office\nNorth", "One\nTwo\nThree", "Door 1/2 wide, \u00d880",
              "Red under \u00b5m"]


def expect_mtexts(doc, msp):
    return {"entities": [expect_mtext(doc, e, t) for e, t in zip(msp.query("MTEXT"), MTEXT_READ)]}


def write_attributes(doc, msp):
    doc.layers.add("Rooms", color=2)
    doc.layers.add("Numbers", color=4)
    room = doc.blocks.new("Room", base_point=(0, 0))
    room.add_line((0, 0), (4000, 0))
    room.add_attdef("NAME", (100, 100), dxfattribs={"height": 200})
    area = room.add_attdef("AREA", (100, -300), text="m2", dxfattribs={"height": 100})
    area.dxf.flags = 2  # constant
    hidden = room.add_attdef("HIDDEN", (100, -600), text="const", dxfattribs={"height": 100})
    hidden.dxf.flags = 3  # constant and invisible
    ins = msp.add_blockref("Room", (1000, 500), dxfattribs={"layer": "Rooms", "rotation": 90,
                                                            "xscale": 2, "yscale": 2})
    ins.add_attrib("NAME", "Office 1", (1200, 700), dxfattribs={"height": 300, "rotation": 90})
    ins.add_attrib("NO", "1.01", (1200, 1500), dxfattribs={"height": 150, "layer": "Numbers",
                                                           "color": 1})
    secret = ins.add_attrib("SECRET", "not shown", (0, 0), dxfattribs={"height": 100})
    secret.dxf.flags = 1  # invisible


def expect_attributes(doc, msp):
    out = []
    ins = msp.query("INSERT")[0]
    m = ins.matrix44()
    block = doc.blocks.get("Room")
    for e in block:
        if e.dxftype() == "LINE":
            out.append(expect_line(doc, e, "Rooms", m.transform(e.dxf.start),
                                   m.transform(e.dxf.end)))
        elif e.dxftype() == "ATTDEF" and e.dxf.flags & 2 and not e.dxf.flags & 1:
            p = m.transform(e.dxf.insert)
            angle = e.dxf.get("rotation", 0) + ins.dxf.rotation
            out.append(text_item(doc, e, p, angle, 0, e.dxf.text, e.dxf.height * ins.dxf.yscale,
                                 "Rooms"))
    for a in ins.attribs:
        if not a.dxf.flags & 1:
            layer = "Rooms" if a.dxf.layer == "0" else a.dxf.layer
            out.append(expect_text(doc, a, layer=layer))
    return {"entities": out}


def write_colours(doc, msp):
    doc.layers.add("Doors", color=3)
    if doc.dxfversion > "AC1009":
        exact = doc.layers.add("Exact", color=5)
        exact.dxf.true_color = 0x336699
        msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Exact"})
        msp.add_line((0, 100), (100, 100), dxfattribs={"layer": "Exact", "true_color": 0xA0B0C0})
    door = doc.blocks.new("Door")
    door.add_line((0, 0), (900, 0))  # layer 0, BYLAYER
    door.add_line((0, 0), (0, 900), dxfattribs={"color": 0})  # BYBLOCK
    door.add_line((0, 0), (900, 900), dxfattribs={"layer": "Doors", "color": 6})
    msp.add_blockref("Door", (2000, 0), dxfattribs={"layer": "Doors"})
    msp.add_blockref("Door", (4000, 0), dxfattribs={"layer": "Doors", "color": 1})


def expect_colours(doc, msp):
    out = []
    for e in msp:
        if e.dxftype() == "LINE":
            out.append(expect_line(doc, e))
            continue
        m = e.matrix44()
        for inner in doc.blocks.get(e.dxf.name):
            layer = e.dxf.layer if inner.dxf.layer == "0" else inner.dxf.layer
            item = expect_line(doc, inner, layer, m.transform(inner.dxf.start),
                               m.transform(inner.dxf.end))
            if inner.dxf.color == 0:
                item["rgb"] = rgb_of(doc, e)
            out.append(item)
    return {"entities": out}


def write_paper(doc, msp):
    msp.add_line((0, 0), (1000, 0))
    paper = doc.layout()
    paper.add_line((0, 0), (200, 0))
    paper.add_text("Title", dxfattribs={"height": 5})
    paper.add_circle((10, 10), 5)
    frame = doc.blocks.new("Frame")
    frame.add_line((0, 0), (10, 10))
    paper.add_blockref("Frame", (0, 0))
    if doc.dxfversion > "AC1009":
        paper.add_ellipse((0, 0), (10, 0), 0.5)


def expect_paper(doc, msp):
    paper = sum(len(layout) for layout in doc.layouts if not layout.is_modelspace)
    return {"entities": [expect_line(doc, e) for e in msp], "skipped": {"paper space": paper}}


def write_widths(doc, msp):
    if doc.dxfversion > "AC1009":
        msp.add_lwpolyline([(0, 0), (1000, 0), (1000, 1000)], dxfattribs={"const_width": 50})
        msp.add_lwpolyline([(0, 2000), (1000, 2000)], format="xy")
    wide = msp.add_polyline2d([(0, 3000), (1000, 3000), (1000, 4000)], close=True)
    wide.vertices[1].dxf.start_width = 20
    wide.vertices[1].dxf.end_width = 40
    msp.add_polyline2d([(0, 5000), (1000, 5000)], dxfattribs={"default_start_width": 10,
                                                             "default_end_width": 10})
    msp.add_polyline2d([(0, 6000), (500, 6000)])


def expect_widths(doc, msp):
    out, wide = [], 0
    for e in msp:
        if e.dxftype() == "LWPOLYLINE":
            points = [(x, y, b) for x, y, b in e.get_points("xyb")]
            wide += any(w for _, _, s, t, _ in e.get_points("xyseb") for w in (s, t)) or \
                e.dxf.const_width != 0
        else:
            points = [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge) for v in e.vertices]
            wide += any(v.dxf.get("start_width", 0) or v.dxf.get("end_width", 0)
                        for v in e.vertices) or e.dxf.get("default_start_width", 0) != 0
        out.append(expect_polyline(doc, e, points))
    return {"entities": out, "altered": {"polyline width left out": wide} if wide else {}}


def write_long_lines(doc, msp):
    name = "Walls " + "w" * 9994
    doc.layers.add(name, color=1)
    msp.add_line((0, 0), (1000, 0), dxfattribs={"layer": name})
    msp.add_text("T" * 1500, dxfattribs={"height": 100, "insert": (0, 500)})
    if doc.dxfversion > "AC1009":
        msp.add_mtext("M" * 2000 + "\\PEnd", dxfattribs={"char_height": 100, "insert": (0, 900)})


def expect_long_lines(doc, msp):
    out = []
    for e in msp:
        if e.dxftype() == "LINE":
            out.append(expect_line(doc, e, e.dxf.layer[:255], rgb=rgb_of(doc, e)))
        elif e.dxftype() == "TEXT":
            out.append(expect_text(doc, e, e.dxf.text[:255]))
        else:
            out.append(expect_mtext(doc, e, ("M" * 2000 + "\nEnd")[:255]))
            out[-1]["pnt"] = expect_mtext(doc, e, "M" * 2000 + "\nEnd")["pnt"]
    cut = len(out) - 1
    return {"entities": out, "altered": {"text cut to 255 bytes": cut}}


CASES = {
    "texts": (write_texts, expect_texts),
    "mtexts": (write_mtexts, expect_mtexts),
    "attributes": (write_attributes, expect_attributes),
    "colours": (write_colours, expect_colours),
    "paper": (write_paper, expect_paper),
    "widths": (write_widths, expect_widths),
    "long_lines": (write_long_lines, expect_long_lines),
}


def case(name, version, path):
    global MM
    write, expect = CASES[name]
    doc = new_doc(version)
    write(doc, doc.modelspace())
    doc.saveas(path)
    doc = ezdxf.readfile(path)
    # R12 has no $INSUNITS: its files are read in inches.
    units = doc.header.get("$INSUNITS", 0)
    MM = 32 * INCHES_PER_UNIT[units] if units else 32
    result = {"skipped": {}, "altered": {},
              "units": {1: "inches", 4: "millimetres"}[units] if units else
              "inches (no $INSUNITS; no $MEASUREMENT)"}
    result.update(expect(doc, doc.modelspace()))
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    if sys.argv[1] == "case":
        case(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        {"write-plan": write_plan, "read": read, "read-flat": read_flat,
         "check": check}[sys.argv[1]](sys.argv[2])
