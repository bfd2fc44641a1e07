// The pattern pictures as the EPS writer draws them: kind 1 the powder
// diagram, kind 2 the precession photograph of CurrentSet, at the dots of
// PostScriptResolution.
#pragma once

class PostScriptEmitter;

void DrawPatternEpsPicture(PostScriptEmitter& emitter, int kind, int width, int height);
