#!/usr/bin/python3
"""Describes the first layer of a GIS file as GDAL's own command-line tool ogrinfo reports it.

Usage: ogrinfo_layer.py FILE

Prints JSON: the layer's extent [xmin, ymin, xmax, ymax] (none for a layer without one), the
kind of its coordinate reference system ("GEOGCRS" for degrees, "PROJCRS" for a projection in
metres, "" for none) and the system's name, its geometry type as ogrinfo names it ("Polygon",
"Unknown (any)") and its number of features.
"""

import json
import re
import subprocess
import sys


def main():
    out = subprocess.run(["ogrinfo", "-so", "-al", sys.argv[1]], check=True, capture_output=True,
                         text=True).stdout
    extent = re.search(r"Extent: \(([-\d.]+), ([-\d.]+)\) - \(([-\d.]+), ([-\d.]+)\)", out)
    crs = re.search(r"^(GEOGCRS|PROJCRS|GEOGCS|PROJCS)\[\"([^\"]*)\"", out, re.MULTILINE)
    geometry = re.search(r"^Geometry: (.*)$", out, re.MULTILINE)
    count = re.search(r"^Feature Count: (\d+)$", out, re.MULTILINE)
    json.dump({
        "extent": [float(v) for v in extent.groups()] if extent else None,
        "crs_kind": crs.group(1) if crs else "",
        "crs_name": crs.group(2) if crs else "",
        "geometry": geometry.group(1).strip() if geometry else "",
        "features": int(count.group(1)) if count else 0,
    }, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
