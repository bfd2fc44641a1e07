// Expanding the layers of a layered structure: one cell edge of the input
// structure is lengthened and the atoms of each layer moved toward the
// layer's middle plane, keeping their distance from it in angstrom. The
// dialog (resource "EXPAND") lives in transform/gui and is run through
// kExpandDialog.
#pragma once

#include <cstdint>
#include <string>

#include "app/base/dialog_registry.h"
#include "app/base/user_seam.h"

struct InputAtom;
struct StructureRecord;

constexpr const char* kExpandDialogName = "EXPAND";

// The expand settings, kept while the program runs (not persisted).
struct ExpandSettingsRecord {
  bool ExpandAtZero = true;   // gaps at 0, 1/n, ...; else half-way between them
  double Tolerance = 0.0001;  // fractional distance that counts as on a boundary
  double Factor = 2.0;        // applied to the cell edge
  int Axis = 2;               // 0 a, 1 b, 2 c
  int Planes = 1;             // layers per cell edge
};

extern ExpandSettingsRecord ExpandSettings;

constexpr kx::DialogKey<ExpandSettingsRecord> kExpandDialog{kExpandDialogName};

// The layer tables hold this many layers.
constexpr int kMaxLayers = 13;

struct LayerTable {
  int Count = 0;
  double Lower[kMaxLayers];
  double Upper[kMaxLayers];
  double Centre[kMaxLayers];
};

// The layers of the settings: n at zero, n + 1 half-way (the layer across the
// origin split in two). Count 0 when the number of planes does not fit.
LayerTable BuildLayerTable(const ExpandSettingsRecord& settings);

// The coordinate along the expanded axis after the expansion: reduced into
// the cell, then moved toward its layer's centre (an atom on a boundary
// stays).
double ExpandedCoordinate(const ExpandSettingsRecord& settings, const LayerTable& layers, double x);

// Expands the cell and the `count` atoms by the settings.
void ExpandLayers(const ExpandSettingsRecord& settings, StructureRecord& record, InputAtom* atoms,
                  int32_t count);

// Expands record 0 and the input atoms by ExpandSettings, whatever CurrentSet is.
void ExpandLayers();

// What OK says of settings that cannot be used, "" when they can: "Number of
// planes must be between 1 and 13" (12 half-way), "Expansion factor must be
// greater than 0".
std::string ExpandOkRefusal(const ExpandSettingsRecord& settings);

// Runs the dialog on ExpandSettings over `parent`; after OK stores them and
// expands the layers. True when the layers were expanded.
bool RunExpandLayers(kx::WindowHandle parent);
