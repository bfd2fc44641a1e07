/*
 * Carries one PNG export from start to finish: it settles the depth, plans the bands, allocates
 * the drawing world, asks for a file name, then draws band after band. A callback takes each
 * band's rows as RGB and hands them to the PNG writer. Steps that can fail come in order of cost
 * to the user, and each failure returns false after giving up what was acquired so far.
 */
#include "output/png_raster_output.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/base/file_dialogs.h"
#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "output/output_state.h"
#include "output/png_writer.h"
#include "platform/file_type.h"

namespace {

void ShowError(const std::string& text) {
  kx::Message(text, "Error", kx::MessageStyle::Ok, kx::MessageIcon::Error);
}

// Closes the file once and gives it its type and creator.
void CloseAndType(FILE*& file, const std::string& path, bool& ok) {
  if (file == nullptr) return;
  // Flushing first makes errors in still buffered data show up before the stream is closed. `ok`
  // can be lowered here but is not raised, so an earlier failure stands.
  if (std::fflush(file) != 0 || std::ferror(file)) ok = false;
  if (std::fclose(file) != 0) ok = false;
  file = nullptr;
  SetFileTypeCreator(0, "PNGf", "ttxt", path.c_str());
}

}  // namespace

bool WritePngRaster(int kind, double width, double height, int bitsPerPixel,
                    const PngRasterSources& sources) {
  GraphicsOutputSettings& o = OutputSettings;
  int bits = bitsPerPixel;
  if (bits != 1 && bits != 8 && bits != 16) bits = 24;
  o.RasterBitsPerPixel = bits;

  // Bands for a 24-bit file are planned at 32 bits per pixel; the file itself still gets 24.
  BandPlan plan = PlanBands(width, height, bits == 24 ? 32 : bits, o.MaximumMemoryKB);
  if (plan.width < 1 || plan.height < 1) {
    ShowError("The frame must be at least one dot across and down");
    return false;
  }
  // Allocating before the dialog means that a failure here leaves no file created or overwritten.
  std::unique_ptr<BandWorld> world =
      AllocateBandWorld(plan, o.MonochromeDrawing != 0, sources.worlds);
  if (!world) return false;

  std::string path;
  if (!ChooseFileName(1, "Write a .PNG Raster File", "png", "PNG files", path)) {
    kx::Message("Failed to open file", "Message");
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    ShowError("Error in fopen");
    return false;
  }
  bool ok = true;
  const int bands = BandCount(plan.height, plan.rows);
  // fopen has already created the file by now, so a refusal must still close it.
  if (bands > 1 &&
      kx::Message("Writing raster file - will use " + std::to_string(bands) + " bands", "",
                  kx::MessageStyle::OkCancel) != kx::Answer::Ok) {
    CloseAndType(file, path, ok);
    return false;
  }

  SetBusyCursor(1);
  PngRasterWriter writer;
  if (!writer.Begin(file, plan.width, plan.height, bits, o.RasterResolution,
                    std::string(),
                    ProgramState.ProductIdentity[kVersionText])) {
    ShowError("PNG initialization failed - file aborted");
    CloseAndType(file, path, ok);
    SetBusyCursor(0);
    o.OutputPath = kPathScreen;
    return false;
  }
  // One row at three bytes per dot, whatever the file's depth; the writer does the reduction.
  std::vector<uint8_t> rgb(static_cast<size_t>(plan.width) * 3);
  const bool drawn = DrawInBands(plan, *world, kind, sources.drawer, kPathRasterBands,
                                 [&](BandWorld& band, int top, int bottom) {
                                   // Both `top` and `bottom` belong to the band, and rows count
                                   // from the band's own top: 100 to 199 reads rows 0 to 99.
                                   for (int row = 0; row <= bottom - top; ++row) {
                                     band.ReadRow(row, rgb.data());
                                     if (!writer.WriteRow(rgb.data())) return false;
                                   }
                                   return true;
                                 });
  // The stream is ended only after complete drawing, and before the file is closed, since Finish
  // still writes to it.
  ok = drawn && writer.Finish();
  CloseAndType(file, path, ok);
  world.reset();
  SetBusyCursor(0);
  o.OutputPath = kPathScreen;
  if (!ok) ShowError("PNG write failed - file incomplete");
  return ok;
}
