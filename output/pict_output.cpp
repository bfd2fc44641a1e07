/*
 * Turns the current pattern picture into a PICT, either as recorded drawing opcodes or as bitmap
 * copies made band by band, and delivers it to a file or the clipboard. Both writers check the
 * frame, open the destination, encode the whole picture in memory and only then hand it over. They
 * share the global output settings: OutputPath names the picture path while drawing and returns to
 * the screen afterwards. Once the busy cursor is on, each way out must close the file and switch
 * the cursor off.
 */
#include "output/pict_output.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/base/file_dialogs.h"
#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "output/output_state.h"
#include "platform/file_type.h"

namespace {

void ShowError(const std::string& text) {
  kx::Message(text, "Error", kx::MessageStyle::Ok, kx::MessageIcon::Error);
}

// The frame as the bands round it; refused when the picture cannot hold it.
bool FrameInDots(double width, double height, int& W, int& H) {
  W = BandPixels(width);
  H = BandPixels(height);
  if (W < 1 || H < 1) {
    ShowError("The frame must be at least one dot across and down");
    return false;
  }
  if (W > kPictMaxDots || H > kPictMaxDots) {
    ShowError("The frame must be at most 32767 dots across and down");
    return false;
  }
  return true;
}

// The clipboard needs no file, so `file` keeps its null handle there. For a file, a cancelled
// dialog counts as a failed open too.
bool OpenForDestination(int destination, PictFile& file) {
  if (destination != kPictToFile) return true;
  if (OpenPictOutputFile(file) != 0) {
    ShowError("Metafile open failed");
    return false;
  }
  return true;
}

// Does nothing without an open file, so the writers can call it for the clipboard as well.
// Clearing the handle makes a second call harmless.
void ClosePictFile(PictFile& file) {
  if (file.file == nullptr) return;
  std::fclose(file.file);
  file.file = nullptr;
}

bool HandOver(const std::vector<uint8_t>& picture, int W, int H, PictFile& file, int destination,
              const PictSources& sources) {
  if (WritePict(picture, W, H, file, destination, sources.clipboard) != 0) {
    ShowError("WritePict failed");
    return false;
  }
  return true;
}

// One band of a bitmap picture: rows `top` to `bottom` of the world, copied
// onto the same rows of the picture, in pieces no wider than a pixel image
// can be. The copy covers its band exactly, so the picture keeps the one
// clip of the whole frame: readers such as ImageMagick take every clip
// region for the picture's new extent.
void RecordBand(PictEncoder& encoder, BandWorld& world, int W, int top, int bottom, int depth,
                std::vector<uint8_t>& rgb) {
  // `bottom` is the last row of the band, inclusive, while a PortRect ends one past it, hence the
  // + 1 in the destinations. ReadRow counts rows from the top of the band, not of the picture.
  const int rows = bottom - top + 1;
  if (depth == 1) {
    MonoRaster raster(W, rows);
    for (int y = 0; y < rows; ++y) {
      world.ReadRow(y, rgb.data());
      for (int x = 0; x < W; ++x) {
        if (IsInk(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2])) raster.Set(x, y);
      }
    }
    encoder.PackBitsRect(raster, PortRect{0, top, W, bottom + 1}, kPictSrcCopy,
                         PictEncoder::MonoForm::PixMap);
    return;
  }
  // At depth 32 a frame 10000 dots wide is copied in pieces of 4095, 4095 and 1810. Each piece
  // reads the band's rows again, since a copy must have all its rows before the next one begins.
  const int piece = PictEncoder::MaxDirectWidth(depth);
  for (int left = 0; left < W; left += piece) {
    const int across = std::min(piece, W - left);
    encoder.BeginDirectBits(across, rows, depth, PortRect{left, top, left + across, bottom + 1});
    for (int y = 0; y < rows; ++y) {
      world.ReadRow(y, rgb.data());
      encoder.DirectBitsRow(rgb.data() + 3 * static_cast<size_t>(left));
    }
    encoder.EndDirectBits();
  }
}

}  // namespace

int OpenPictOutputFile(PictFile& out) {
  std::string path;
  if (!NavSaveFile("Write a PICT File", ProgramState.DialogPath, "untitled.pict", path)) {
    kx::Message("Failed to open file", "Message");
    return -1;
  }
  // An earlier file of the name goes; anything else (a device, a folder)
  // is never removed.
  struct stat status;
  // lstat looks at a symbolic link itself rather than its target, so a link is not a regular file
  // here and stays in place.
  if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) std::remove(path.c_str());
  // Cleared so that an old error is not reported as this one; -1 stands in when fopen sets none,
  // keeping the result non-zero.
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return errno != 0 ? errno : -1;
  SetFileTypeCreator(0, "PICT", "ttxt", path.c_str());
  // `out` is filled only on success, so after a failure the caller's handle is still null.
  out.file = file;
  out.path = path;
  return 0;
}

int WritePict(const std::vector<uint8_t>& picture, int width, int height, PictFile& file,
              int destination, const PictClipboard& clipboard) {
  if (destination == kPictToFile) {
    if (file.file == nullptr) return -1;
    static const uint8_t zeros[kPictFileHeaderBytes] = {};
    errno = 0;
    // Flushing here brings out errors of data still in the buffer while they can be reported;
    // ClosePictFile ignores the result of fclose.
    if (std::fwrite(zeros, 1, sizeof zeros, file.file) != sizeof zeros ||
        std::fwrite(picture.data(), 1, picture.size(), file.file) != picture.size() ||
        std::fflush(file.file) != 0) {
      return errno != 0 ? errno : -1;
    }
    return 0;
  }
  // An empty clipboard function is skipped like one that returns false, and HandOver then counts
  // the output as written.
  if (clipboard && clipboard(picture, width, height)) {
    kx::Message("The drawing is now in the Clipboard - view with the Edit menu in the Finder",
                "Message");
  }
  return 0;
}

bool WriteVectorPict(int kind, int destination, double width, double height,
                     const PictSources& sources) {
  GraphicsOutputSettings& o = OutputSettings;
  int W = 0, H = 0;
  // The frame is checked before the file dialog, so a refused frame neither asks for a name nor
  // replaces a file.
  if (!FrameInDots(width, height, W, H) || sources.text == nullptr) return false;
  PictFile file;
  if (!OpenForDestination(destination, file)) return false;
  SetBusyCursor(1);
  const PortRect frame{0, 0, W, H};
  PictEncoder encoder(W, H, o.PictResolution);
  encoder.ClipRect(frame);
  o.OutputPath = kPathPictPicture;
  {
    // The inner block ends the recorder before Finish moves the encoder's bytes away.
    PictRecorder recorder(encoder, *sources.text);
    DrawOutputPicture(recorder, sources.drawer, kind, W, H, frame);
  }
  const std::vector<uint8_t> picture = encoder.Finish();
  const bool written = HandOver(picture, W, H, file, destination, sources);
  ClosePictFile(file);
  SetBusyCursor(0);
  o.OutputPath = kPathScreen;
  return written;
}

bool WriteRasterPict(int kind, int destination, float width, float height, int depth,
                     const PictSources& sources) {
  GraphicsOutputSettings& o = OutputSettings;
  // Set before any check, so it stays 24 even when the frame is refused or the dialog cancelled.
  o.RasterBitsPerPixel = 24;
  // Any other depth becomes 32, so the band plan and the encoder work with the same value.
  if (depth != 1 && depth != 16) depth = 32;
  int W = 0, H = 0;
  if (!FrameInDots(width, height, W, H)) return false;
  PictFile file;
  if (!OpenForDestination(destination, file)) return false;
  SetBusyCursor(1);
  BandPlan plan = PlanBands(width, height, depth, o.MaximumMemoryKB);
  std::unique_ptr<BandWorld> world =
      AllocateBandWorld(plan, o.MonochromeDrawing != 0, sources.worlds);
  if (!world) {
    ClosePictFile(file);
    SetBusyCursor(0);
    return false;
  }
  PictEncoder encoder(W, H, o.PictResolution);
  encoder.ClipRect(PortRect{0, 0, W, H});
  // One full row of RGB triples, reused for every band. RecordBand needs the whole width even when
  // it copies only a piece.
  std::vector<uint8_t> rgb(static_cast<size_t>(W) * 3);
  DrawInBands(plan, *world, kind, sources.drawer, kPathPictPicture,
              [&](BandWorld& band, int top, int bottom) {
                RecordBand(encoder, band, W, top, bottom, depth, rgb);
                return true;
              });
  // Frees the band raster before the finished picture is handed over, as the clipboard may need
  // memory for a bitmap of its own.
  world.reset();
  const std::vector<uint8_t> picture = encoder.Finish();
  // The clipboard's bitmap is drawn for the picture too.
  o.OutputPath = kPathPictPicture;
  const bool written = HandOver(picture, W, H, file, destination, sources);
  ClosePictFile(file);
  SetBusyCursor(0);
  o.OutputPath = kPathScreen;
  return written;
}
