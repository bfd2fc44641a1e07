// The picture drawer that the pattern windows give the raster outputs: the
// powder diagram (kind 1) or the precession photograph (kind 2) of
// CurrentSet, drawn on a port at DrawingResolution.
#pragma once

#include "platform/drawing_port.h"

void DrawPatternOnPort(DrawingPort& port, int kind, int width, int height);
