// File type and creator codes of written files. Linux keeps no such codes;
// they are stored as the extended attributes "user.kelvrix.type" and
// "user.kelvrix.creator" where the file system allows.
#pragma once

// Gives the file at `path` the four-character `type` and `creator` codes.
// Failures (no file, a file system without extended attributes) are
// ignored. The first argument is not used.
void SetFileTypeCreator(int ignored, const char* type, const char* creator, const char* path);
