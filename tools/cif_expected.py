#!/usr/bin/python3
"""Writes tests/fixtures/cif/expected.txt: what the CIF fixtures hold, as read
by gemmi (Debian's python3-gemmi), for the reader tests to compare with.

Run with Debian's interpreter: /usr/bin/python3 tools/cif_expected.py

For every fixture (and chosen block) the file holds, one record per line:
  file NAME BLOCKNUMBER BLOCKCOUNT   the fixture, the 1-based block read, blocks
  cell a b c alpha beta gamma        (cartesian 1 1 1 90 90 90 for mmCIF)
  cartesian 0|1
  opsgroup N / symgroup N            the full group (N operators follow, one
  op TRIPLET                         a line) from the file's operators, and from
                                     the symbols (Hall, else H-M, else number);
                                     N is 0 when there is nothing to build from
  symalt N                           for an H-M symbol without origin choice,
                                     the group of origin choice 2 (0 when none)
  site LABEL x y z occupancy isokind isovalue   isokind 10 U, 6 B, -1 none
  aniso LABEL u11 u22 u33 u12 u13 u23
  end
"""
import os
import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', 'tests', 'fixtures', 'cif')

# Fixture, block number (1-based, position in the file).
CASES = [
    ('cod_1006141_lamno3.cif', 1),
    ('cod_1502689_aluminium.cif', 1),
    ('cod_1513252_batio3.cif', 1),
    ('cod_2100202_caffeine.cif', 1),
    ('cod_2102763_li4si2d.cif', 1),
    ('cod_2104737_silicon.cif', 1),
    ('cod_2201530_paracetamol_methanol.cif', 1),
    ('cod_7103910_paracetamol.cif', 1),
    ('cod_9008522_zinc.cif', 1),
    ('cod_9009086_anatase.cif', 1),
    ('cod_9013104_silicon.cif', 1),
    ('derived_caffeine_rhombohedral.cif', 1),
    ('derived_paracetamol_unique_c.cif', 1),
    ('derived_lamno3_hall_only.cif', 1),
    ('derived_zinc_no_symbol.cif', 1),
    ('derived_paracetamol_hm_only.cif', 1),
    ('iotbx_cu3182sup1.cif', 1),
    ('smtbx_thpp.cif', 1),
    ('openbabel_hashizume.cif', 3),
    ('openbabel_hashizume.cif', 16),
    ('pdb_1a8o.cif', 1),
]


def value(block, tags):
    for t in tags:
        v = block.find_value(t)
        if v is not None and v not in ('?', '.'):
            return gemmi.cif.as_string(v)
    return ''


def number(text, default=0.0):
    if text in ('', '?', '.'):
        return default
    return gemmi.cif.as_number(text)


def closure(ops):
    group = {}
    for op in ops:
        op = op.wrap()
        group[op.triplet()] = op
    grew = True
    while grew:
        grew = False
        for a in list(group.values()):
            for b in list(group.values()):
                c = (a * b).wrap()
                if c.triplet() not in group:
                    group[c.triplet()] = c
                    grew = True
        if len(group) > 192:
            raise ValueError('not a group')
    return sorted(group)


def alternative_group(block):
    """The other origin choice of an H-M symbol that names none: the table
    of settings may take either as the default."""
    hall = value(block, ['_space_group_name_Hall', '_symmetry_space_group_name_Hall',
                         '_space_group.name_Hall', '_symmetry.space_group_name_Hall'])
    hm = value(block, ['_space_group_name_H-M_alt', '_symmetry_space_group_name_H-M',
                       '_space_group.name_H-M_alt', '_symmetry.space_group_name_H-M'])
    if hall:
        try:
            gemmi.symops_from_hall(hall)
            return []  # the Hall symbol decides
        except RuntimeError:
            pass
    if not hm or ':' in hm:
        return []
    try:
        sg = gemmi.find_spacegroup_by_name(hm + ':2')
    except Exception:
        return []
    if sg is None or sg.ext != '2':
        return []
    return closure(list(sg.operations()))


def symbol_group(block):
    hall = value(block, ['_space_group_name_Hall', '_symmetry_space_group_name_Hall',
                         '_space_group.name_Hall', '_symmetry.space_group_name_Hall'])
    hm = value(block, ['_space_group_name_H-M_alt', '_symmetry_space_group_name_H-M',
                       '_space_group.name_H-M_alt', '_symmetry.space_group_name_H-M'])
    num = value(block, ['_space_group_IT_number', '_symmetry_Int_Tables_number',
                        '_space_group.IT_number', '_symmetry.Int_Tables_number'])
    if hall:
        try:
            return closure(list(gemmi.symops_from_hall(hall)))
        except RuntimeError:
            pass  # an unreadable Hall symbol: the H-M symbol, then the number
    if hm:
        sg = gemmi.find_spacegroup_by_name(hm)
        return closure(list(sg.operations()))
    if num:
        return closure(list(gemmi.find_spacegroup_by_number(int(number(num))).operations()))
    return []


def table(block, prefix, names):
    t = block.find(prefix, names)
    return t


def small_sites(block):
    """Sites of an _atom_site loop, with the rules of the format's reader:
    a row of disorder group 2 or more is not an atom of the structure."""
    out = []
    cols = ['label', '?type_symbol', 'fract_x', 'fract_y', 'fract_z', '?occupancy',
            '?U_iso_or_equiv', '?B_iso_or_equiv', '?disorder_group']
    t = block.find('_atom_site_', cols)
    for row in t:
        group = row[8] if row.has(8) else '.'
        if not group.startswith('.') and int(number(group.split('(')[0])) > 1:
            continue
        occ = number(row[5], 1.0) if row.has(5) else 1.0
        kind, iso = -1, 0.0
        if row.has(7) and row[7] not in ('?', '.'):
            kind, iso = 6, number(row[7])
        elif row.has(6) and row[6] not in ('?', '.'):
            kind, iso = 10, number(row[6])
        out.append((gemmi.cif.as_string(row[0]), number(row[2]), number(row[3]),
                    number(row[4]), occ, kind, iso))
    return out


def small_aniso(block):
    t = block.find('_atom_site_aniso_', ['label', 'U_11', 'U_22', 'U_33', 'U_12', 'U_13', 'U_23'])
    return [(gemmi.cif.as_string(r[0]),) + tuple(number(r[i]) for i in range(1, 7)) for r in t]


def macro_sites(block):
    t = block.find('_atom_site.', ['label_atom_id', 'Cartn_x', 'Cartn_y', 'Cartn_z',
                                   '?occupancy', '?B_iso_or_equiv'])
    out = []
    for r in t:
        occ = number(r[4], 1.0) if r.has(4) else 1.0
        kind, iso = (6, number(r[5])) if r.has(5) and r[5] not in ('?', '.') else (-1, 0.0)
        out.append((gemmi.cif.as_string(r[0]), number(r[1]), number(r[2]), number(r[3]),
                     occ, kind, iso))
    return out


def main():
    lines = ['# Generated by tools/cif_expected.py from gemmi ' + gemmi.__version__ +
             '; do not edit.']
    for name, blockno in CASES:
        doc = gemmi.cif.read(os.path.join(FIXTURES, name))
        block = doc[blockno - 1]
        lines.append('file %s %d %d' % (name, blockno, len(doc)))
        cartesian = block.find_value('_atom_site.Cartn_x') is not None or \
            len(block.find('_atom_site.', ['Cartn_x'])) > 0
        if cartesian:
            lines.append('cell 1 1 1 90 90 90')
        else:
            cell = [number(value(block, ['_cell_length_' + k, '_cell.length_' + k]))
                    for k in 'abc']
            cell += [number(value(block, ['_cell_angle_' + k, '_cell.angle_' + k]))
                     for k in ('alpha', 'beta', 'gamma')]
            lines.append('cell ' + ' '.join('%.6f' % v for v in cell))
        lines.append('cartesian %d' % (1 if cartesian else 0))
        fileops = []
        for tag in ('_symmetry_equiv_pos_as_xyz', '_space_group_symop_operation_xyz',
                    '_space_group_symop.operation_xyz'):
            fileops += [gemmi.Op(gemmi.cif.as_string(v)) for v in block.find_loop(tag)]
            v = block.find_value(tag)
            if v is not None:
                fileops.append(gemmi.Op(gemmi.cif.as_string(v)))
        ops = closure(fileops) if fileops else []
        lines.append('opsgroup %d' % len(ops))
        lines += ['op ' + t for t in ops]
        sym = symbol_group(block)
        lines.append('symgroup %d' % len(sym))
        lines += ['op ' + t for t in sym]
        alt = alternative_group(block)
        lines.append('symalt %d' % len(alt))
        lines += ['op ' + t for t in alt]
        sites = macro_sites(block) if cartesian else small_sites(block)
        for s in sites:
            lines.append('site %s %.6f %.6f %.6f %.6f %d %.6f' % s)
        if not cartesian:
            for a in small_aniso(block):
                lines.append('aniso %s %.6f %.6f %.6f %.6f %.6f %.6f' % a)
        lines.append('end')
    with open(os.path.join(FIXTURES, 'expected.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
