#!/usr/bin/python3
"""Reads a DXF file with ezdxf, as a CAD user's program would, and prints what it found as JSON.

Usage: ezdxf_check.py [--expand] FILE [PICTURE.png]

The file is read by ezdxf's recovering reader and checked by its auditor; the answer holds the
DXF version, the auditor's errors and fixes, the layer table with each layer's colour, the
screen colours ezdxf gives the colour indexes 1 to 255, and per entity of the model space
its kind, layer, colour and geometry (polyline vertices with their elevation and thickness and,
per segment, the arc its bulge makes; circle centres and radii; arcs with their angles; text
insertion points, values, heights and rotations with the corners of the box ezdxf measures
for the text in its font; line ends; points; the corners of 3D faces), all in world coordinates,
and the drawing's extents as its header gives them. With --expand every block insert is replaced
by the entities ezdxf places for it, inserts in blocks too. With a picture name the model space is
also drawn to that PNG by ezdxf's drawing add-on on matplotlib, and the answer counts its inked
pixels.
"""

import json
import logging
import math
import sys

import ezdxf
from ezdxf import disassemble, recover
from ezdxf.math import bulge_to_arc


def point(p):
    return [float(p[0]), float(p[1]), float(p[2]) if len(p) > 2 else 0.0]


def bulged_segments(d, closed, points, bulges, extrusion_z):
    """The vertices in world coordinates and, per segment, the arc of its bulge as ezdxf makes it
    (centre x, centre y, radius, start and end angle in degrees, anticlockwise), or None. A
    polyline seen from below (a mirrored block) bends the other way in world coordinates."""
    d["points"] = points
    d["bulges"] = [b if extrusion_z > 0 else -b for b in bulges]
    arcs = []
    count = len(points) if closed else len(points) - 1
    for k in range(count):
        b = d["bulges"][k]
        p, q = points[k], points[(k + 1) % len(points)]
        if b == 0:
            arcs.append(None)
            continue
        centre, start, end, radius = bulge_to_arc(p[:2], q[:2], b)
        arcs.append([centre.x, centre.y, radius, math.degrees(start), math.degrees(end)])
    d["arcs"] = arcs


def describe(e):
    kind = e.dxftype()
    d = {"kind": kind, "layer": e.dxf.layer, "color": e.dxf.get("color", 256)}
    if kind == "POLYLINE":
        d["closed"] = bool(e.is_closed)
        d["is3d"] = bool(e.is_3d_polyline)
        d["elevation"] = float(e.dxf.get("elevation", (0, 0, 0))[2])
        d["thickness"] = float(e.dxf.get("thickness", 0))
        if e.is_2d_polyline:
            ocs = e.ocs()
            points = [point(ocs.to_wcs(v.dxf.location)) for v in e.vertices]
            bulges = [float(v.dxf.get("bulge", 0)) for v in e.vertices]
            bulged_segments(d, d["closed"], points, bulges, e.dxf.get("extrusion", (0, 0, 1))[2])
        else:
            d["points"] = [point(v.dxf.location) for v in e.vertices]
    elif kind == "LWPOLYLINE":
        d["closed"] = bool(e.closed)
        ocs = e.ocs()
        elevation = float(e.dxf.get("elevation", 0))
        points = [point(ocs.to_wcs((x, y, elevation))) for x, y, _ in e.get_points("xyb")]
        bulges = [float(b) for _, _, b in e.get_points("xyb")]
        bulged_segments(d, d["closed"], points, bulges, e.dxf.get("extrusion", (0, 0, 1))[2])
    elif kind == "CIRCLE":
        d["points"] = [point(e.ocs().to_wcs(e.dxf.center))]
        d["radius"] = float(e.dxf.radius)
    elif kind == "ARC":
        # Anticlockwise in world coordinates: an arc seen from below runs from its end.
        start, end = e.start_point, e.end_point
        if e.dxf.get("extrusion", (0, 0, 1))[2] < 0:
            start, end = end, start
        centre = e.ocs().to_wcs(e.dxf.center)
        d["points"] = [point(centre), point(start), point(end)]
        d["radius"] = float(e.dxf.radius)
        d["start"] = math.degrees(math.atan2(start[1] - centre[1], start[0] - centre[0]))
        d["end"] = math.degrees(math.atan2(end[1] - centre[1], end[0] - centre[0]))
    elif kind == "3DFACE":
        d["points"] = [point(v) for v in e.wcs_vertices()]
    elif kind == "POINT":
        d["points"] = [point(e.dxf.location)]
    elif kind == "TEXT":
        d["points"] = [point(e.dxf.insert)]
        d["text"] = e.dxf.text
        d["height"] = float(e.dxf.get("height", 1))
        d["rotation"] = float(e.dxf.get("rotation", 0))
        # The outline ezdxf measures for the text in the font it draws it with, closed: the
        # first corner again at the end.
        d["box"] = [point(v) for v in disassemble.make_primitive(e).vertices()]
    elif kind == "LINE":
        d["points"] = [point(e.dxf.start), point(e.dxf.end)]
    return d


def render(doc, picture):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    fig = plt.figure(figsize=(8, 8))
    ax = fig.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
    fig.savefig(picture, dpi=100, facecolor="white")
    # The pixels drawn on: those that differ from the background of the model space, which the
    # add-on paints all over (its corner is never drawn on).
    image = plt.imread(picture)[:, :, :3]
    background = image[0, 0]
    return int((abs(image - background).max(axis=2) > 0.1).sum())


def expanded(entities, layer=None):
    """The entities with every insert replaced by what ezdxf places for it; an entity of a block on
    layer "0" lands on the layer of its insert."""
    for e in entities:
        if layer is not None and e.dxf.layer == "0":
            e.dxf.layer = layer
        if e.dxftype() == "INSERT":
            yield from expanded(e.virtual_entities(), e.dxf.layer)
        else:
            yield e


def main():
    # The text boxes are measured in a font that stands in for the drawing's: matplotlib's
    # notice of the font it did not find is no error of the file.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    args = sys.argv[1:]
    expand = "--expand" in args
    args = [a for a in args if a != "--expand"]
    doc, auditor = recover.readfile(args[0])
    second = doc.audit()
    entities = expanded(doc.modelspace()) if expand else doc.modelspace()
    answer = {
        "version": doc.dxfversion,
        "encoding": doc.encoding,
        "errors": [str(e.message) for e in auditor.errors] + [str(e.message) for e in second.errors],
        "fixes": [str(f.message) for f in auditor.fixes],
        "layers": [layer.dxf.name for layer in doc.layers],
        "extents": [point(doc.header.get("$EXTMIN", (0, 0, 0))), point(doc.header.get("$EXTMAX", (0, 0, 0)))],
        "layer_colors": {layer.dxf.name: layer.dxf.get("color", 7) for layer in doc.layers},
        "rgb": {str(aci): list(ezdxf.colors.aci2rgb(aci)) for aci in range(1, 256)},
        "entities": [describe(e) for e in entities],
    }
    if len(args) > 1:
        answer["inked"] = render(doc, args[1])
    json.dump(answer, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
