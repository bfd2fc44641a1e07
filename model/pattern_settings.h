// Settings of the powder and precession patterns, kept by the data file and
// the settings archive. Plain global records, one per subsystem.
#pragma once

#include <cstdint>

#include "app/base/font_record.h"

struct PowderSettingsRecord {
  int32_t PowderOutputType;
  int32_t PowderGraphType;
  int32_t PowderRadiation;
  int32_t PowderRadiationMode;
  double PowderFwhm;
  double PowderTwoThetaMin;
  double PowderTwoThetaMax;
  double PowderVerticalScale;
  double PowderWavelengths[4];
  int32_t PowderWavelengthCount;     // wavelengths in use: 1, or 2 with a second line
  double PowderSecondLineRatio;      // intensity of the second line against the first
  double PowderNeutronWavelength;    // angstrom; not kept in the data file
  double PowderXrayWavelength;
  double PowderBetaIntensity;
  double PowderLineWidth;
  int32_t PowderScaling;
  double PowderDegreesPerInch;
  int32_t PowderIndexGraph;
  double PowderMaxIntensity;
};

struct PrecessionSettingsRecord {
  double PrecessionAngle;
  double PrecessionFixedFactor;
  double PrecessionFilmDistance;
  double PrecessionWavelength;
  int32_t PrecessionRadiation;
  int32_t PrecessionFitInWindow;
  int32_t PrecessionHorizontalAxis;
  int32_t PrecessionOtherAxis;
  int32_t PrecessionThirdAxis;
  int32_t PrecessionLevel;
  double PrecessionIntensityFactor;
  int32_t PrecessionShowGrid;
  int32_t PrecessionLorentzPolarization;
  int32_t PrecessionShowExtinctions;
};

// What both patterns share.
struct PatternSettingsRecord {
  double DefaultTemperatureFactor;
  int32_t LastPatternType;
  FontRecord DiffractionFont;
};

// Where the last powder drawing of a structure put its plot, for the
// pointer readout of its window: zero until the first drawing.
struct PowderPlotGeometryRecord {
  int32_t OriginX;            // x of 2-theta minimum, device units
  double DotsPerDegree;       // device units per degree of 2-theta
  int32_t BaselineY;          // y of the baseline
  double FullScaleHeight;     // device units of the full-scale intensity
};

// What the last precession drawing of a structure used to map a click to
// its reflection: zero until the first drawing.
struct PrecessionGeometryRecord {
  double Scale;               // S, device units per reciprocal angstrom
  double HorizontalStep;      // a* of the horizontal axis
  double OtherAcross;         // cos(kappa) a* of the other axis
  double OtherUp;             // sin(kappa) a* of the other axis
  double TwoSinMu;
  double SinMu2MinusU2;       // sin^2(mu) - u^2
  double SinMu;
  double RadiusSquared;       // R^2 of the recorded circle
  int32_t CentreX;
  int32_t CentreY;
};

extern PowderSettingsRecord PowderSettings;
extern PrecessionSettingsRecord PrecessionSettings;
extern PatternSettingsRecord PatternSettings;
// One per structure set (0 input, 1 transformed).
extern PowderPlotGeometryRecord PowderPlotGeometry[2];
extern PrecessionGeometryRecord PrecessionGeometry[2];
