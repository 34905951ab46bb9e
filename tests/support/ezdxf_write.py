#!/usr/bin/python3
"""Writes a test drawing with ezdxf, as another CAD program would write it.

Usage: ezdxf_write.py DRAWING VERSION FILE

VERSION is an ezdxf release name (R12, R2000, R2018). DRAWING names one of the drawings below;
each is written in every release with the entities that release has (a release 12 file holds its
outlines as POLYLINE entities, the later ones as LWPOLYLINE).

curves  circles and arcs, outlines and lines with bulged segments, and the block «КОЛОДЕЦ» (a
        circle, an arc and a bulged outline on layer "0") inserted as drawn, scaled by 2, turned by
        90 degrees, mirrored, and nested in the block «ПАРА».
relief  a grid of 4 by 4 nodes 20 m apart as 3D faces on the layer «РЕЛЬЕФ», the nodes 2 to 6 m
        high, on the layer «ЗДАНИЯ» a closed outline ending in a half circle (a bulge of 1), and on
        the layer «ОБОЗНАЧЕНИЯ» a well (a circle of 1.5 m at (50, 50)), its name (a text at
        (44, 53)) and a spot height off the grid (a point at (75, -8, 3)).
faces   the 3D faces of «relief» alone.
empty   a drawing with no entity at all.
"""

import sys

import ezdxf


def outline(msp, points, close, layer, plain):
    """A plan outline of (x, y, bulge) points."""
    attribs = {"layer": layer}
    if plain:
        return msp.add_polyline2d(points, format="xyb", close=close, dxfattribs=attribs)
    return msp.add_lwpolyline(points, format="xyb", close=close, dxfattribs=attribs)


def curves(doc, plain):
    for name, colour in (("Окружности", 1), ("Контуры", 5), ("Колодцы", 3)):
        doc.layers.new(name, dxfattribs={"color": colour})
    well = doc.blocks.new("КОЛОДЕЦ", base_point=(1, 1))
    well.add_circle((1, 1), 2, dxfattribs={"layer": "0"})
    well.add_arc((1, 1), 3, 30, 150, dxfattribs={"layer": "0"})
    outline(well, [(0, 0, 0.5), (2, 0, 0), (2, 2, -0.4142135623730950), (0, 2, 0)], True, "0", plain)
    pair = doc.blocks.new("ПАРА", base_point=(0, 0))
    pair.add_blockref("КОЛОДЕЦ", (0, 0), dxfattribs={"layer": "0"})
    pair.add_blockref("КОЛОДЕЦ", (10, 0), dxfattribs={"layer": "0", "rotation": 45})

    msp = doc.modelspace()
    msp.add_circle((50, 50), 10, dxfattribs={"layer": "Окружности"})
    msp.add_circle((80, 40), 0.5, dxfattribs={"layer": "Окружности"})
    msp.add_arc((120, 50), 15, 0, 90, dxfattribs={"layer": "Окружности"})
    msp.add_arc((150, 50), 8, 300, 60, dxfattribs={"layer": "Окружности"})
    # A building ending in a half circle, a closed outline whose closing segment is bulged, and an
    # open line with a bend either way.
    outline(msp, [(20, 100, 0), (60, 100, 1), (60, 120, 0), (20, 120, 0)], True, "Контуры", plain)
    outline(msp, [(100, 100, 0), (130, 100, 0), (130, 130, -0.25)], True, "Контуры", plain)
    outline(msp, [(150, 100, 0.3), (170, 110, -2), (190, 100, 0)], False, "Контуры", plain)
    msp.add_blockref("КОЛОДЕЦ", (220, 40), dxfattribs={"layer": "Колодцы"})
    msp.add_blockref("КОЛОДЕЦ", (240, 40), dxfattribs={"layer": "Колодцы", "xscale": 2, "yscale": 2})
    msp.add_blockref("КОЛОДЕЦ", (260, 40), dxfattribs={"layer": "Колодцы", "rotation": 90})
    msp.add_blockref("КОЛОДЕЦ", (280, 40), dxfattribs={"layer": "Колодцы", "xscale": -1})
    msp.add_blockref("ПАРА", (220, 80), dxfattribs={"layer": "Колодцы", "rotation": 30})


def faces(doc, plain):
    doc.layers.new("РЕЛЬЕФ", dxfattribs={"color": 8})
    msp = doc.modelspace()
    heights = [[2, 3, 4, 5], [3, 4, 5, 6], [2, 4, 4, 3], [2, 2, 3, 4]]

    def node(i, j):
        return (20.0 * i, 20.0 * j, float(heights[j][i]))

    for j in range(3):
        for i in range(3):
            a, b, c, d = node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)
            msp.add_3dface([a, b, c, c], dxfattribs={"layer": "РЕЛЬЕФ"})
            msp.add_3dface([a, c, d, d], dxfattribs={"layer": "РЕЛЬЕФ"})


def relief(doc, plain):
    for name, colour in (("ЗДАНИЯ", 1), ("ОБОЗНАЧЕНИЯ", 5)):
        doc.layers.new(name, dxfattribs={"color": colour})
    faces(doc, plain)
    msp = doc.modelspace()
    outline(msp, [(12, 12, 0), (36, 12, 1), (36, 28, 0), (12, 28, 0)], True, "ЗДАНИЯ", plain)
    msp.add_circle((50, 50), 1.5, dxfattribs={"layer": "ОБОЗНАЧЕНИЯ"})
    msp.add_text("Колодец", dxfattribs={"layer": "ОБОЗНАЧЕНИЯ", "height": 1.5, "insert": (44, 53)})
    msp.add_point((75, -8, 3), dxfattribs={"layer": "ОБОЗНАЧЕНИЯ"})


def empty(doc, plain):
    pass


DRAWINGS = {"curves": curves, "relief": relief, "faces": faces, "empty": empty}


def main():
    drawing, version, file = sys.argv[1:4]
    doc = ezdxf.new(version)
    plain = version == "R12"
    # Releases before 2007 keep their texts in the code page of the drawing: a Russian one.
    single_byte = doc.dxfversion < "AC1021"
    if single_byte:
        doc.encoding = "cp1251"
        doc.header["$DWGCODEPAGE"] = "ANSI_1251"
    DRAWINGS[drawing](doc, plain)
    if single_byte:
        doc.saveas(file, encoding="cp1251")
    else:
        doc.saveas(file)


if __name__ == "__main__":
    main()
