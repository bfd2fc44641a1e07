// The plotter descriptions of the data file PPLOT in the program folder: one
// record of five lines per plotter (HPGL plotter, Apple 410, Comrex), read
// into the pen-plotter fields of the output settings.
#pragma once

#include <cstdio>

#include "app/base/output_settings.h"

enum PlotterKindCode {
  kPlotterHpgl = 0,
  kPlotterApple410 = 1,
  kPlotterComrex = 2,
  kPlotterOther = 3,
  kPlotterNone = 4,
};

// Reads the record of `kind` (0..2) from PPLOT into `settings`, each field
// as it is read: a word is read whole and cut to its field. False at a
// record cut short or a read that converts nothing; the fields read before
// keep their new values.
bool ReadPlotterRecord(std::FILE* file, int kind, GraphicsOutputSettings& settings);

// "Get Data...": takes the kind chosen in the settings dialog. Nothing when
// it is the current kind; "No plotter" sets the type to 0; else the record
// is read from PPLOT ("Error opening PPLOT", "Error reading PPLOT", caption
// "Error"; "Other - name:" has no record).
void ReadPlotterData(int chosenKind);

// The kind that the settings name: 4 without a plotter type, else from the
// plotter's name ("HP7475A" and "HPGL" 0, "APPLE410" 1, "COMREX" 2, any
// other 3).
int PlotterKindOfSettings(const GraphicsOutputSettings& settings);

// The pen-plot writer, handed the frame in plotter units: it writes
// nothing in this program.
void WritePenPlot(double first, double second, double third, double fourth);
