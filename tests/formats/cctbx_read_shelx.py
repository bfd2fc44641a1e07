#!/usr/bin/python3
"""Reads a SHELX file with cctbx (iotbx.shelx, python3-cctbx) and prints its
cell, every operator of its space group and its sites, for the writer tests:

  cell a b c alpha beta gamma
  op <x,y,z form>            (one line per operator of the whole group)
  site <label> x y z <occupancy> <scattering type>

The occupancy is cctbx's, with the site-symmetry factor of the file's site
occupation factor divided out. Exit status 1 on any error."""
import sys

from cctbx import xray

try:
    xs = xray.structure.from_shelx(filename=sys.argv[1])
    print('cell ' + ' '.join('%.6f' % v for v in xs.unit_cell().parameters()))
    for op in xs.space_group().all_ops():
        print('op ' + op.mod_positive().as_xyz())
    for sc in xs.scatterers():
        print('site %s %.6f %.6f %.6f %.8f %s' % ((sc.label,) + tuple(sc.site) +
                                                 (sc.occupancy, sc.scattering_type)))
except Exception as e:
    print('error', e)
    sys.exit(1)
