/*
 * Picks the pattern drawing by kind and sends it to the PostScript emitter, with a null port; an
 * unknown kind returns without making any drawing call.
 */
#include "diffraction/eps_picture.h"

#include "app/base/output_settings.h"
#include "diffraction/powder_drawing.h"
#include "diffraction/precession_drawing.h"
#include "output/eps_writer.h"

void DrawPatternEpsPicture(PostScriptEmitter& emitter, int kind, int width, int height) {
  const double dpi = OutputSettings.PostScriptResolution;
  if (kind == kEpsPowderPicture) {
    DrawPowderPattern(nullptr, &emitter, width, height, 1, dpi, 0);
  } else if (kind == kEpsPrecessionPicture) {
    DrawPrecessionPattern(nullptr, &emitter, width, height, 1, dpi, 0);
  }
}
