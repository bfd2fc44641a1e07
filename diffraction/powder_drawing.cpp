/*
 * Draws a powder diagram to a screen port or as PostScript, and turns a pointer position back into
 * 2-theta, d-spacing and intensity. One drawing routine computes the layout, sums the reflections
 * into a sampled profile, then draws curve or bars, index labels, axis and texts through a Target
 * that hides the output kind. The layout is stored per structure in PowderPlotGeometry, which the
 * readout later inverts. Both sides take their angle range from PowderDrawingLimits and must keep
 * doing so, or the readout would drift from the picture.
 */
#include "diffraction/powder_drawing.h"

#include "diffraction/pattern_target.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "model/pattern_settings.h"
#include "model/reflections.h"
#include "model/structure.h"
#include "output/postscript_emitter.h"
#include "platform/drawing_port.h"

namespace {

using pattern::FieldText;
using pattern::Format;
using pattern::Rnd;
using pattern::Target;

double DegToRad() {
  const double r = ProgramState.MathConstants.DegToRad;
  // The literal takes over when the stored constant is zero, negative or not a number, so callers
  // can divide by the result.
  return r > 0.0 ? r : 3.1415927 / 180.0;
}

}  // namespace

// Yields a range inside 0 to 180 degrees and about 0.1 wide or more. The negated comparisons also
// catch values that are not numbers. The order matters: with 200 and 0 the maximum first becomes
// 80, the minimum drops to 179.9, and the last step lifts the maximum to 180.
PowderDrawingRange PowderDrawingLimits(double twoThetaMin, double twoThetaMax) {
  PowderDrawingRange r{twoThetaMin, twoThetaMax};
  if (r.max == 0.0) r.max = 80.0;
  if (!(r.min >= 0.0)) r.min = 0.0;
  if (r.min > 179.9) r.min = 179.9;
  if (!(r.max <= 180.0)) r.max = 180.0;
  if (!(r.max >= r.min + 0.1)) r.max = r.min + 0.1;
  return r;
}

int DrawPowderPattern(DrawingPort* port, PostScriptEmitter* emitter, int width, int height,
                      int postscript, double dpi, int top) {
  GraphicsOutputSettings& out = OutputSettings;
  PowderSettingsRecord& p = PowderSettings;
  const int set = ModelState.CurrentSet == 1 ? 1 : 0;

  // 1. An output keeps the screen's geometry: only what the drawing writes
  // is put back.
  const bool anyOutput = out.OutputPath != 0;
  const PowderPlotGeometryRecord savedGeometry = PowderPlotGeometry[set];

  // 2. PostScript mode, and its landscape turn.
  const bool P = pattern::PostScriptMode(postscript, emitter);
  // PostScript needs no port. With neither target there is nothing to draw, and the return value
  // is the same 1 as after a full drawing.
  if (!P && port == nullptr) return 1;
  if (!(dpi > 0.0) || !std::isfinite(dpi)) dpi = 72.0;
  int W = width;
  int H = height;
  const bool rotated = P && out.EpsPortrait == 0;
  // The layout is computed on the turned page. With width 600 and height 800, W is 800 and H is
  // 600, and Target writes the point (100, 50) as (550, 100).
  if (rotated) {
    W = height;
    H = width;
  }
  Target t{P ? nullptr : port, P ? emitter : nullptr, rotated, H};

  // 3. Font size.
  FontRecord& font = PatternSettings.DiffractionFont;
  // The replacement is written back to the shared settings. Negative sizes from -3 to -200 are
  // kept, and only their magnitude is used below.
  if (font.Size > 200 || font.Size < -200 || (font.Size > -3 && font.Size < 3)) font.Size = 10;
  const double s = std::abs(static_cast<double>(font.Size));
  const int L = std::abs(static_cast<int>(s * dpi / 72.0));
  const std::string face = FieldText(font.FaceName);

  int B = 0;
  int R = 0;
  int labelSize = 0;
  double psFontScale = out.PostScriptFontScale;
  if (!std::isfinite(psFontScale)) psFontScale = 1.0;
  const std::string psFont = FieldText(out.PostScriptFontName);
  int colour1[3] = {65535, 0, 0};
  if (!P) {
    // 4. Pen, fonts, colours of the screen and the bitmaps.
    int pen = 1;
    // The line width is in inches: 0.01 at 300 dpi gives 3.5, cut to 3 dots. Very thin lines and
    // low resolutions fall back to one dot.
    if (p.PowderLineWidth >= 0.0001 && dpi >= 36.0) {
      pen = static_cast<int>(std::min(p.PowderLineWidth * dpi + 0.5, 1000.0));
    }
    port->SetPenSize(std::max(1, pen));
    const int D = Rnd(s * dpi / 72.0);
    port->SetFont(face, D);
    labelSize = 4 * D / 5;
    if (out.MonochromeDrawing == 1) colour1[0] = 0;
    B = D / 2;
    R = 0;
  } else {
    // 5. The PostScript font of the labels.
    const double Fp = s * 0.8 * dpi / 72.0 * psFontScale;
    emitter->ComposeLine("/%s findfont %f scalefont setfont", psFont.c_str(), Fp);
    emitter->EmitPostScriptLine();
    B = Rnd(Fp / 3.0);
    R = Rnd(3.0 * Fp);
  }

  // 6. The stored defaults, then the limits the arithmetic can take.
  if (p.PowderTwoThetaMax == 0.0) p.PowderTwoThetaMax = 80.0;
  if (p.PowderFwhm == 0.0) p.PowderFwhm = 0.2;
  const PowderDrawingRange range = PowderDrawingLimits(p.PowderTwoThetaMin, p.PowderTwoThetaMax);
  const double tmin = range.min;
  const double tmax = range.max;
  double fwhm = std::abs(p.PowderFwhm);
  if (!std::isfinite(fwhm)) fwhm = 0.2;
  double vscale = p.PowderVerticalScale;
  if (!std::isfinite(vscale)) vscale = 1.0;
  // The floor keeps the later division by vscale finite for a zero or negative setting.
  vscale = std::max(vscale, 0.02);

  // 7. Geometry.
  const int C = static_cast<int>(0.2 * dpi + 0.4999);
  const int T = static_cast<int>(0.1 * dpi + 0.4999);
  const int x0 = static_cast<int>(0.3 * dpi + 0.4999) + 10;
  const int F = top + C + 2 * (L / 2) + 3 * L;
  const int yb = top + H - C - L / 2 - (L / 2 + 10) - L;
  const double Hf = (yb - F) * 0.45 * 2;
  // Dots per degree. By default the range fills the width between the margins: 800 dots over 80
  // degrees give 10. A fixed scale ignores the width, so the plot may run past it.
  double k = (W - 2 * x0) / (tmax - tmin);
  if (p.PowderScaling == 1 && p.PowderDegreesPerInch > 0.0) k = dpi / p.PowderDegreesPerInch;
  if (!std::isfinite(k)) k = 0.0;
  // Stored before anything is plotted; PowderPointerReadout undoes exactly this mapping.
  PowderPlotGeometry[set] = {x0, k, yb, Hf};
  // Number of 0.1-degree steps: 0 to 80 gives 800 steps and 801 samples. The minimum range width
  // guarantees at least one step.
  const int n = static_cast<int>((tmax - tmin) / 0.1 + 0.4999);

  // 8. The profile: each line adds itself over its +-5 sigma of steps.
  const int count = std::clamp(ModelState.ReflectionCounts[set], 0, kMaxReflections);
  const PowderReflection* list = PowderReflections[set];
  const int lines = p.PowderWavelengthCount == 2 ? 2 : 1;
  // 2.3548 is the ratio of full width at half maximum to sigma for a Gaussian, so a width of 0.2
  // gives a sigma of about 0.085.
  const double sigma = fwhm / 2.3548;
  std::vector<double> profile(static_cast<size_t>(n) + 1, 0.0);
  for (int r = 0; r < count; ++r) {
    for (int w = 0; w < lines; ++w) {
      const double centre = list[r].TwoTheta[w];
      const double intensity = list[r].Intensity[w];
      if (!std::isfinite(centre) || !std::isfinite(intensity)) continue;
      // The bounds stay doubles until they are clipped to 0..n, so a line far outside the range
      // cannot overflow the conversion to int. For a line at 20 degrees with tmin 0 and width 0.2,
      // steps 196 to 204 are filled.
      const double first = std::ceil((centre - 5.0 * sigma - tmin) / 0.1);
      const double last = std::floor((centre + 5.0 * sigma - tmin) / 0.1);
      if (last < 0.0 || first > n) continue;
      for (int i = static_cast<int>(std::max(first, 0.0)); i <= std::min(last, double(n)); ++i) {
        const double u = (tmin + 0.1 * i - centre) / sigma;
        if (u * u <= 25.0) profile[i] += intensity * std::exp(-0.5 * u * u);
      }
    }
  }
  double ymax = 0.0;
  for (double y : profile) ymax = std::max(ymax, y);

  // 9.
  if (P) {
    emitter->EmitSetLineWidth(std::max(1.0, dpi * p.PowderLineWidth));
    emitter->EmitSetGray(0.0);
    emitter->EmitNewPath();
  }

  // 10. A zero profile leaves the frame only.
  if (ymax >= 1e-7) {
    // G is the profile value drawn at full height. With a vertical scale of 2 it is half the
    // maximum, so the peaks above it are cut flat; with 0.5 the highest peak reaches half height.
    const double G = ymax / vscale;
    // 11. The curve.
    if (p.PowderGraphType == 1) {
      if (!P) port->SetColour(0, 0, 0);
      for (int i = 0; i <= n; ++i) {
        const int x = x0 + Rnd(0.1 * i * k);
        const int y = yb - Rnd(Hf * std::min(G, profile[i]) / G);
        if (i == 0) {
          t.Move(x, y);
        } else {
          t.Line(x, y);
        }
      }
      if (P) emitter->EmitStroke();
    }
    // 12. Bars, or the ticks of the lines under the curve; the second
    // wavelength first.
    for (int w = lines - 1; w >= 0; --w) {
      if (!P) {
        if (w == 1) {
          port->SetColour(colour1[0], colour1[1], colour1[2]);
        } else {
          port->SetColour(0, 0, 0);
        }
      } else if (w == 1) {
        if (out.EpsBlackAndWhite) {
          emitter->EmitPostScriptLine("[3] 0 setdash");
          emitter->EmitSetGray(0.0);
        } else {
          emitter->PostScriptColour[0] = 1.0;
          emitter->PostScriptColour[1] = 0.0;
          emitter->PostScriptColour[2] = 0.0;
          emitter->EmitSetRgbColor();
        }
      } else {
        emitter->EmitSetGray(0.0);
        emitter->EmitPostScriptLine("[] 0 setdash");
      }
      for (int r = 0; r < count; ++r) {
        const double tt = list[r].TwoTheta[w];
        // Written so that an angle that is not a number fails the test and is skipped.
        if (!(tt >= tmin && tt <= tmax)) continue;
        const int x = x0 + Rnd((tt - tmin) * k);
        if (p.PowderGraphType == 0) {
          t.Segment(x, yb, x, yb - Rnd(list[r].Intensity[w] * Hf / ymax));
        } else {
          t.Segment(x, yb, x, yb + T / 2);
        }
      }
    }
    // 13. Index labels of the first wavelength, stacked where they crowd.
    if (p.PowderIndexGraph) {
      if (!P) port->SetColour(0, 0, 0);
      int S = 0;
      int lastX = -10;
      for (int r = 0; r < count; ++r) {
        const double tt = list[r].TwoTheta[0];
        if (!(tt >= tmin && tt <= tmax)) continue;
        const int x = x0 + Rnd((tt - tmin) * k);
        // lastX moves only when a new stack starts, so crowding is measured from the first label
        // of a stack. With B at 5, labels at 100 and 103 share a stack and 106 starts another. A
        // line to the left of lastX also joins the stack, so the scheme suits a list in ascending
        // 2-theta.
        if (x - lastX > B) {
          lastX = x;
          S = 0;
        }
        double v = std::max(0.0, std::min(G, list[r].Intensity[0]));
        if (p.PowderRadiationMode == 1) v *= 1.5;
        const int y = yb - Rnd(Hf * v / G) - B - S;
        const std::string text = Format("%d %d %d", list[r].H, list[r].K, list[r].L);
        if (!P) {
          const int tw = port->TextWidth(text);
          port->DrawRotatedText(text, x + B - 4 * L / 3, y - (3 * tw) / 2, tw, L, labelSize);
          S += 2 * B;
        } else {
          S += B + R;
          t.Move(x + B, y);
          // An index label runs up the page. The upright page needs a quarter turn for that, while
          // on the landscape page plain text already runs that way. The second half of each form
          // undoes the first, leaving the coordinate system as it was.
          t.Show({"1 -1 scale 90 rotate (", ") show -90 rotate 1 -1 scale "},
                 {"1 -1 scale (", ") show 1 -1 scale "}, text);
        }
      }
    }
  }

  // 14. The axis font and pen.
  if (P) {
    emitter->ComposeLine("/%s findfont %f scalefont setfont", psFont.c_str(),
                         s * dpi / 72.0 * psFontScale);
    emitter->EmitPostScriptLine();
    emitter->EmitSetGray(0.0);
    emitter->EmitPostScriptLine("[] 0 setdash");
  } else {
    port->SetColour(0, 0, 0);
  }

  // 15, 16. Ticks at every degree, labels at every tenth.
  const int labelY = top + H - (L / 2 + 10);
  for (int j = 0; j <= 179; ++j) {
    // A range starting at 5.5 gets its first tick at 6. The slack of 0.1 in the next test keeps a
    // tick that falls on the upper end.
    if (j < tmin) continue;
    if (j > tmax + 0.1) break;
    const int x = x0 + Rnd((j - tmin) * k);
    const int length = j % 10 == 0 ? T : T / 2;
    // The upper ticks point down and the lower ones up, both into the frame.
    t.Segment(x, F - C, x, F - C + length);
    t.Segment(x, yb + C, x, yb + C - length);
    if (j % 10 != 0) continue;
    const std::string label = Format("%d", j);
    if (!P) {
      port->MoveTo(x - port->TextWidth(label) / 4, labelY);
      port->DrawText(label);
    } else if (!rotated) {
      emitter->ComposeLine("(%s) %d %d lab", label.c_str(), labelY, x);
      emitter->EmitPostScriptLine();
    } else {
      // This is labelY after the landscape turn: H - (top + H - (L / 2 + 10)) leaves (L / 2 + 10)
      // - top.
      emitter->ComposeLine("(%s) %d %d lab", label.c_str(), (L / 2 + 10) - top, x);
      emitter->EmitPostScriptLine();
    }
  }

  // 17. The frame's top and bottom.
  const int Wp = Rnd(n * 0.1 * k + 1);
  t.Segment(x0, F - C, x0 + Wp, F - C);
  t.Segment(x0, yb + C, x0 + Wp, yb + C);

  // 18. The texts.
  const StructureRecord& rec = Structures[set];
  std::string texts[3];
  texts[0] = FieldText(ModelState.Title);
  if (lines == 2) {
    texts[1] = Format("Lambda(1): %8.5f  Lambda(2): %8.5f  Magnif: %5.1f  FWHM: %6.3f",
                      p.PowderWavelengths[0], p.PowderWavelengths[1], p.PowderVerticalScale,
                      p.PowderFwhm);
  } else {
    texts[1] = Format("Lambda: %8.5f  Magnif: %5.1f  FWHM: %6.3f", p.PowderWavelengths[0],
                      p.PowderVerticalScale, p.PowderFwhm);
  }
  // The cell angles are held in radians and divided by this factor to print degrees.
  const double r = DegToRad();
  texts[2] = Format("Space grp: %s  Direct cell: %9.4f %9.4f %9.4f %7.2f %7.2f %7.2f",
                    FieldText(rec.HMSymbol).c_str(), rec.Cell[0], rec.Cell[1], rec.Cell[2],
                    rec.Cell[3] / r, rec.Cell[4] / r, rec.Cell[5] / r);
  int y = P ? top + L / 2 + static_cast<int>(0.1 * dpi) : top + L / 2 + L;
  for (const std::string& text : texts) {
    t.TextLine(x0, y, text);
    y += L;
  }

  // 19.
  if (anyOutput) PowderPlotGeometry[set] = savedGeometry;
  return 1;
}

// Inverts the drawing's mapping. With origin 32, 10 dots per degree and a range from 0, x = 232
// reads 20 degrees, and a wavelength of 1.54 then gives d = 0.77 / sin(10 degrees), about 4.434.
// With the baseline at 500 and a full height of 400, y = 300 reads 50.
std::string PowderPointerReadout(int set, int x, int y) {
  const PowderPlotGeometryRecord& g = PowderPlotGeometry[set == 1 ? 1 : 0];
  // A zero scale or height means there is no plot to invert; the empty string tells the caller to
  // leave its text alone.
  if (g.DotsPerDegree == 0.0 || g.FullScaleHeight == 0.0) return std::string();
  const PowderSettingsRecord& p = PowderSettings;
  const PowderDrawingRange range = PowderDrawingLimits(p.PowderTwoThetaMin, p.PowderTwoThetaMax);
  double twoTheta = (x - g.OriginX) / g.DotsPerDegree + range.min;
  double d = 0.0;
  // Near zero the sine would make d enormous, so angles under 0.1, including those left of the
  // origin, read as 0 with d = 0.
  if (twoTheta >= 0.1) {
    const double sine = std::sin(0.5 * twoTheta * DegToRad());
    if (sine > 0.0 && p.PowderWavelengths[0] > 0.0) d = (p.PowderWavelengths[0] / 2.0) / sine;
  } else {
    twoTheta = 0.0;
  }
  double intensity = -(y - g.BaselineY) / g.FullScaleHeight * 100.0;
  // Points above the full height read 100 and points below the baseline read 0; the value is a
  // percentage of plot height.
  intensity = std::clamp(intensity, 0.0, 100.0);
  return Format("2-theta:%7.2f  d-spacing:%8.4f  Intensity: %5.1f", twoTheta, d, intensity);
}
