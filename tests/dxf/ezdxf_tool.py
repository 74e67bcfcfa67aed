#!/usr/bin/python3
"""An independent DXF reader and writer for the DXF tests, over ezdxf.

  ezdxf_tool.py write-plan OUT   writes the reference plan (mm, layers, bulges, blocks, texts)
  ezdxf_tool.py read IN          prints the layers and model-space entities of IN as JSON
  ezdxf_tool.py read-flat IN     the same with block inserts exploded by ezdxf and every
                                 coordinate converted to inches
  ezdxf_tool.py check IN         audits IN and prints the audit's errors, the header's extents,
                                 the active viewport, the STANDARD style's font and the kinds of
                                 the model-space entities in file order
"""
import json
import sys

import ezdxf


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


if __name__ == "__main__":
    {"write-plan": write_plan, "read": read, "read-flat": read_flat,
     "check": check}[sys.argv[1]](sys.argv[2])
