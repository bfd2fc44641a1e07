#!/usr/bin/python3
"""Makes the derived_*.cif fixtures of tests/fixtures/cif from the real files
beside them: two other settings by python3-cctbx (Debian's package) and
three files with symmetry lines taken out. Run with Debian's interpreter:

    /usr/bin/python3 tools/cif_derive_fixtures.py

then tools/cif_expected.py for the expected values.
"""
import os

import iotbx.cif
from cctbx import sgtbx

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', 'tests', 'fixtures', 'cif')


def path(name):
    return os.path.join(FIXTURES, name)


def load(name):
    return list(iotbx.cif.reader(file_path=path(name)).build_crystal_structures().values())[0]


def write(xs, name, block):
    cif = iotbx.cif.model.cif()
    cif[block] = xs.as_cif_block()
    with open(path(name), 'w') as f:
        f.write(str(cif))


def without_lines(source, target, drop):
    """`source` without the lines whose stripped text is in `drop`, and
    without the operator loop when 'operators' is in `drop`."""
    out, skipping = [], False
    for line in open(path(source)).read().split('\n'):
        text = line.strip()
        if skipping:
            if text.startswith('_') or text.startswith('loop_') or not text:
                skipping = False
            else:
                continue
        if 'operators' in drop and text == '_symmetry_equiv_pos_as_xyz' and out and \
                out[-1].strip() == 'loop_':
            out.pop()
            skipping = True
            continue
        if any(text.startswith(d) for d in drop if d != 'operators'):
            continue
        out.append(line)
    with open(path(target), 'w') as f:
        f.write('\n'.join(out))


def main():
    caffeine = load('cod_2100202_caffeine.cif')
    write(caffeine.change_basis(caffeine.change_of_basis_op_to_primitive_setting()),
          'derived_caffeine_rhombohedral.cif', 'caffeine_rhombohedral_axes')
    paracetamol = load('cod_7103910_paracetamol.cif')
    write(paracetamol.change_basis(sgtbx.change_of_basis_op('c,a,b')),
          'derived_paracetamol_unique_c.cif', 'paracetamol_unique_axis_c')
    without_lines('cod_1006141_lamno3.cif', 'derived_lamno3_hall_only.cif',
                  ['_space_group_IT_number', '_symmetry_Int_Tables_number',
                   '_symmetry_space_group_name_H-M', 'operators'])
    without_lines('cod_9008522_zinc.cif', 'derived_zinc_no_symbol.cif',
                  ['_symmetry_space_group_name_H-M'])
    without_lines('cod_7103910_paracetamol.cif', 'derived_paracetamol_hm_only.cif',
                  ['_symmetry_space_group_name_Hall', 'operators'])


if __name__ == '__main__':
    main()
