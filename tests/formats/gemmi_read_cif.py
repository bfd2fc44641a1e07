#!/usr/bin/python3
"""Reads a CIF file with gemmi and prints its cell, the full group of its
operators (op), of its Hall symbol (hallop) and of its H-M symbol (hmop),
and its sites, for the writer tests. Exit status 1 on any error."""
import sys
import gemmi


def closure(ops):
    group = {op.wrap().triplet(): op.wrap() for op in ops}
    grew = True
    while grew:
        grew = False
        for a in list(group.values()):
            for b in list(group.values()):
                c = (a * b).wrap()
                if c.triplet() not in group:
                    group[c.triplet()] = c
                    grew = True
    return sorted(group)


try:
    doc = gemmi.cif.read(sys.argv[1])
    block = doc.sole_block()
    st = gemmi.make_small_structure_from_block(block)
    c = st.cell
    print('cell %.6f %.6f %.6f %.6f %.6f %.6f' % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma))
    ops = [gemmi.Op(gemmi.cif.as_string(v)) for v in block.find_loop('_symmetry_equiv_pos_as_xyz')]
    for t in closure(ops):
        print('op ' + t)
    hall = gemmi.cif.as_string(block.find_value('_symmetry_space_group_name_Hall') or '?')
    if hall not in ('', '?'):
        for t in closure(list(gemmi.symops_from_hall(hall))):
            print('hallop ' + t)
    hm = gemmi.cif.as_string(block.find_value('_symmetry_space_group_name_H-M') or '?')
    if hm not in ('', '?'):
        sg = gemmi.find_spacegroup_by_name(hm)
        if sg is None:
            raise ValueError('H-M symbol unknown to gemmi: ' + hm)
        for t in closure(list(sg.operations())):
            print('hmop ' + t)
    for s in st.sites:
        print('site %s %.6f %.6f %.6f %.6f %.6f %s' % (s.label, s.fract.x, s.fract.y, s.fract.z,
                                                      s.occ, s.u_iso, s.type_symbol))
        if s.aniso.nonzero():
            a = s.aniso
            print('aniso %s %.6f %.6f %.6f %.6f %.6f %.6f' % (s.label, a.u11, a.u22, a.u33,
                                                             a.u12, a.u13, a.u23))
except Exception as e:
    print('error', e)
    sys.exit(1)
