#!/usr/bin/python3
"""Reads a DXF file with ezdxf, as a CAD user's program would, and prints what it found as JSON.

Usage: ezdxf_check.py FILE [PICTURE.png]

The file is read by ezdxf's recovering reader and checked by its auditor; the answer holds the
DXF version, the auditor's errors and fixes, the layer table, and per entity of the model space
its kind, layer, colour and geometry (polyline vertices with their elevation and thickness,
circle centres and radii, text insertion points and values, line ends). With a picture name the
model space is also drawn to that PNG by ezdxf's drawing add-on on matplotlib, and the answer
counts its inked pixels.
"""

import json
import sys

import ezdxf
from ezdxf import recover


def point(p):
    return [float(p[0]), float(p[1]), float(p[2]) if len(p) > 2 else 0.0]


def describe(e):
    kind = e.dxftype()
    d = {"kind": kind, "layer": e.dxf.layer, "color": e.dxf.get("color", 256)}
    if kind == "POLYLINE":
        d["closed"] = bool(e.is_closed)
        d["is3d"] = bool(e.is_3d_polyline)
        d["elevation"] = float(e.dxf.get("elevation", (0, 0, 0))[2])
        d["thickness"] = float(e.dxf.get("thickness", 0))
        d["points"] = [point(v.dxf.location) for v in e.vertices]
    elif kind == "LWPOLYLINE":
        d["closed"] = bool(e.closed)
        d["points"] = [[x, y, 0.0] for x, y in e.get_points("xy")]
    elif kind == "CIRCLE":
        d["points"] = [point(e.dxf.center)]
        d["radius"] = float(e.dxf.radius)
    elif kind == "TEXT":
        d["points"] = [point(e.dxf.insert)]
        d["text"] = e.dxf.text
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


def main():
    doc, auditor = recover.readfile(sys.argv[1])
    second = doc.audit()
    answer = {
        "version": doc.dxfversion,
        "encoding": doc.encoding,
        "errors": [str(e.message) for e in auditor.errors] + [str(e.message) for e in second.errors],
        "fixes": [str(f.message) for f in auditor.fixes],
        "layers": [layer.dxf.name for layer in doc.layers],
        "entities": [describe(e) for e in doc.modelspace()],
    }
    if len(sys.argv) > 2:
        answer["inked"] = render(doc, sys.argv[2])
    json.dump(answer, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
