#include "model/sg_error.h"

const char* SgLastError = nullptr;

void SetSgError(const char* text) {
  if (SgLastError == nullptr) SgLastError = text;
}
