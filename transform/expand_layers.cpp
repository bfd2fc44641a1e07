/*
 * Lengthens one cell edge of the input structure and rescales the coordinates along it layer by
 * layer. BuildLayerTable divides the edge into layers, and ExpandedCoordinate moves a coordinate
 * within the layer that holds it. Cell and atoms are changed in place, so a second OK expands
 * again: an edge of 10 at factor 2 becomes 20, then 40.
 */
#include "transform/expand_layers.h"

#include <cmath>

#include "model/structure.h"

ExpandSettingsRecord ExpandSettings;

namespace {

// Half-way gaps take one table entry more than there are planes, so 12 planes fill all 13.
int MaxPlanes(const ExpandSettingsRecord& settings) {
  return settings.ExpandAtZero ? kMaxLayers : kMaxLayers - 1;
}

// x brought to 0 <= x <= 0.999999 as by whole steps of 1.
double Reduce(double x) {
  // Infinity would never leave the loops below, and the floor step spares a huge value its
  // millions of turns.
  if (!std::isfinite(x)) return x;
  if (std::fabs(x) > 1e6) x -= std::floor(x);
  while (x < 0.0) x += 1.0;
  while (x > 0.999999) x -= 1.0;
  return x;
}

}  // namespace

LayerTable BuildLayerTable(const ExpandSettingsRecord& settings) {
  LayerTable table;
  const int n = settings.Planes;
  if (n < 1 || n > MaxPlanes(settings)) return table;
  if (settings.ExpandAtZero) {
    for (int i = 0; i < n; ++i) {
      table.Lower[i] = static_cast<double>(i) / n;
      table.Upper[i] = static_cast<double>(i + 1) / n;
      table.Centre[i] = static_cast<double>(2 * i + 1) / (2.0 * n);
    }
    table.Count = n;
  } else {
    // With n = 2 the layers are 0 to 0.25 about 0, 0.25 to 0.75 about 0.5, and 0.75 to 1 about 1.
    table.Lower[0] = 0.0;
    table.Upper[0] = 1.0 / (2.0 * n);
    table.Centre[0] = 0.0;
    for (int i = 1; i < n; ++i) {
      table.Lower[i] = static_cast<double>(2 * i - 1) / (2.0 * n);
      table.Upper[i] = static_cast<double>(2 * i + 1) / (2.0 * n);
      table.Centre[i] = static_cast<double>(i) / n;
    }
    table.Lower[n] = static_cast<double>(2 * n - 1) / (2.0 * n);
    table.Upper[n] = 1.0;
    table.Centre[n] = 1.0;
    table.Count = n + 1;
  }
  return table;
}

double ExpandedCoordinate(const ExpandSettingsRecord& settings, const LayerTable& layers, double x) {
  x = Reduce(x);
  const double tol = settings.Tolerance;
  for (int i = 0; i < layers.Count; ++i) {
    if (x < layers.Lower[i] - tol) continue;
    if (x < layers.Lower[i] + tol) return x;  // on a boundary
    if (x > layers.Upper[i] - tol) continue;
    // In a layer from 0 to 1 with factor 2, x = 0.3 gives 0.5 - 0.2 / 2 = 0.4. On an edge of 10
    // the atom was 2 from the centre, and on the new edge of 20 it still is.
    return layers.Centre[i] - (layers.Centre[i] - x) / settings.Factor;
  }
  return x;
}

void ExpandLayers(const ExpandSettingsRecord& settings, StructureRecord& record, InputAtom* atoms,
                  int32_t count) {
  // Written as a negated test so that a NaN factor is turned away too.
  if (settings.Axis < 0 || settings.Axis > 2 || !(settings.Factor > 0.0)) return;
  const LayerTable layers = BuildLayerTable(settings);
  if (layers.Count == 0) return;
  record.Cell[settings.Axis] *= settings.Factor;
  for (int32_t k = 0; atoms && k < count; ++k) {
    double& x = atoms[k].Position[settings.Axis];
    x = ExpandedCoordinate(settings, layers, x);
  }
}

void ExpandLayers() {
  ExpandLayers(ExpandSettings, Structures[0], inat[0], ModelState.InputAtomCount);
}

std::string ExpandOkRefusal(const ExpandSettingsRecord& settings) {
  const int most = MaxPlanes(settings);
  if (settings.Planes < 1 || settings.Planes > most)
    return "Number of planes must be between 1 and " + std::to_string(most);
  if (!(settings.Factor > 0.0)) return "Expansion factor must be greater than 0";
  return "";
}

bool RunExpandLayers(kx::WindowHandle parent) {
  ExpandSettingsRecord members = ExpandSettings;
  if (kx::RunDialog(kExpandDialog, members, parent, 0) != 1) return false;
  ExpandSettings = members;
  ExpandLayers();
  return true;
}
