// The PICT encoder and the recording port: PackBits as Apple documents it,
// the opcodes the recorder makes of the drawing calls, each state recorded
// only when it changed, and the texts in Mac Roman.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/pict_encoder.h"
#include "output/pict_recorder.h"
#include "tests/output/pict_parser.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every character 6 dots wide, lines 12 high; a turned text is a raster
// with its left column set.
class FixedTexts : public PictTextSource {
 public:
  void SetFont(const std::string& face, int size) override {
    faces.push_back(face);
    sizes.push_back(size);
  }
  // A fixed width per byte lets the tests work out where the pen stands after a text.
  int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int LineHeight() override { return 12; }
  // Width and height change places because the text is turned: 30 by 12 gives a raster of 16 by
  // 34. With just column 0 set, a set dot and an unset one lie side by side for the canvas checks.
  MonoRaster TurnedText(const std::string&, int width, int height, int) override {
    MonoRaster raster(height + 4, width + 4);
    for (int y = 0; y < raster.height; ++y) raster.Set(0, y);
    return raster;
  }
  std::vector<std::string> faces;
  std::vector<int> sizes;
};

// The opcodes in file order, the closing one included, so that one comparison covers both order
// and absence of extra opcodes.
std::vector<uint16_t> Codes(const pictparse::Picture& p) {
  std::vector<uint16_t> codes;
  for (const pictparse::Op& op : p.ops) codes.push_back(op.code);
  return codes;
}

TEST(PackBitsTest, AppleExampleAndRunLimits) {
  // The example of Apple's PackBits note.
  const Bytes unpacked = {0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x00,
                          0x2A, 0x22, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  Bytes packed;
  PackBitsBytes(unpacked.data(), unpacked.size(), packed);
  // A count byte n from 0 to 127 precedes n + 1 literal bytes; a negative one precedes a byte
  // repeated 1 - n times. So FE AA is three AA, 02 announces the three bytes 80 00 2A, FD AA is
  // four AA, 03 announces four literals and F7 (-9) gives the last ten AA.
  EXPECT_EQ((Bytes{0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A, 0xFD, 0xAA, 0x03, 0x80, 0x00, 0x2A, 0x22,
                   0xF7, 0xAA}),
            packed);

  struct Case {
    const char* what;
    Bytes data;
    size_t packedSize;
  };
  Bytes alternating(300);
  for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = static_cast<uint8_t>(i % 2);
  Bytes ramp(129);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i);
  // Each run costs two bytes and each literal stretch one count byte more than its data, neither
  // covering more than 128 bytes. The 300 alternating bytes split into 128, 128 and 44, hence
  // three count bytes.
  const Case cases[] = {
      {"one byte", {7}, 2},
      {"128 equal: one run", Bytes(128, 5), 2},
      {"129 equal: a run and a single", Bytes(129, 5), 4},
      {"300 alternating: literals of 128", alternating, 300 + 3},
      {"129 distinct: 128 then 1", ramp, 129 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out, back;
    PackBitsBytes(c.data.data(), c.data.size(), out);
    EXPECT_EQ(c.packedSize, out.size());
    // Size alone does not prove the content, so the packed bytes are also unpacked and compared.
    ASSERT_TRUE(pictparse::UnpackBits(out.data(), out.size(), 1, c.data.size(), back));
    EXPECT_EQ(c.data, back);
  }

  // Words: a run is of whole 16-bit pixels, never of half of one.
  const Bytes words = {0x12, 0x12, 0x12, 0x12, 0x12, 0x34, 0x12, 0x34, 0x00, 0x01};
  Bytes out, back;
  // The length is 5 pixels, not 10 bytes. The data opens with five equal bytes 0x12, but the fifth
  // belongs to the pixel 0x1234: the runs are two of 0x1212 and two of 0x1234, then one literal
  // pixel.
  PackBitsWords(words.data(), 5, out);
  EXPECT_EQ((Bytes{0xFF, 0x12, 0x12, 0xFF, 0x12, 0x34, 0x00, 0x00, 0x01}), out);
  ASSERT_TRUE(pictparse::UnpackBits(out.data(), out.size(), 2, 5, back));
  EXPECT_EQ(words, back);
}

TEST(PictEncoderTest, HeaderAndFixedResolution) {
  PictEncoder encoder(600, 400, 300.0);
  const Bytes picture = encoder.Finish();
  // An empty picture: size 2, frame 8, version 4, header opcode with its data 26, end opcode 2.
  ASSERT_EQ(42u, picture.size());
  // The size comes first, then the frame as top, left, bottom, right: 0x0190 is 400 and 0x0258 is
  // 600. The resolution 300 stands twice as 16.16 fixed point, 0x012C0000.
  EXPECT_EQ((Bytes{0x00, 42, 0, 0, 0, 0, 0x01, 0x90, 0x02, 0x58, 0x00, 0x11, 0x02, 0xFF, 0x0C,
                   0x00, 0xFF, 0xFE, 0, 0, 0x01, 0x2C, 0, 0, 0x01, 0x2C, 0, 0}),
            Bytes(picture.begin(), picture.begin() + 28));
  EXPECT_EQ(0x00, picture[40]);
  EXPECT_EQ(0xFF, picture[41]);

  EXPECT_EQ(72 << 16, PictFixedResolution(72.0));
  // 150 is 0x96 and the half is 0x8000 in the lower 16 bits. Negative values become 0 and values
  // too large stop at the largest 32-bit signed number.
  EXPECT_EQ(0x00968000, PictFixedResolution(150.5));
  EXPECT_EQ(0, PictFixedResolution(-3.0));
  EXPECT_EQ(2147483647, PictFixedResolution(1e9));
}

TEST(PictEncoderTest, DirectBitsAtBothDepthsAndTheNarrowestRows) {
  struct Case {
    int width, depth;
  };
  // The widths lie around two limits of the format. Rows below 8 bytes are stored unpacked: 1
  // pixel at 32 bits has 4 bytes and 3 at 16 have 6, while 2 and 4 pixels reach 8. Rows above 250
  // bytes need a two-byte count: 70 pixels have 280 and 130 have 260.
  for (const Case c : {Case{1, 32}, Case{2, 32}, Case{3, 16}, Case{4, 16}, Case{70, 32}, Case{130, 16}}) {
    SCOPED_TRACE(std::to_string(c.width) + " px at " + std::to_string(c.depth));
    PictEncoder encoder(c.width, 3, 72.0);
    encoder.BeginDirectBits(c.width, 3, c.depth, PortRect{0, 0, c.width, 3});
    Bytes rows;
    for (int y = 0; y < 3; ++y) {
      Bytes row;
      for (int x = 0; x < c.width; ++x) {
        // All components are multiples of 8, also where x * 8 wraps round at 256, so five bits
        // hold them without loss.
        row.push_back(static_cast<uint8_t>(x * 8));
        row.push_back(static_cast<uint8_t>(y * 80));
        row.push_back(static_cast<uint8_t>(x < c.width / 2 ? 248 : 0));
      }
      // Rows go in from top to bottom, one call for each of the 3 announced to BeginDirectBits,
      // and EndDirectBits follows before Finish.
      encoder.DirectBitsRow(row.data());
      rows.insert(rows.end(), row.begin(), row.end());
    }
    encoder.EndDirectBits();
    const pictparse::Picture p = pictparse::Parse(encoder.Finish());
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(1u, p.OpsOf(kPictDirectBitsRect).size());
    const pictparse::Op& op = *p.OpsOf(kPictDirectBitsRect)[0];
    EXPECT_EQ(c.depth, op.depth);
    // Pack type 3 packs whole 16-bit pixels, type 4 packs each colour component of a row by
    // itself.
    EXPECT_EQ(c.depth == 16 ? 3 : 4, op.packType);
    if (c.depth == 16) {
      for (uint8_t& v : rows) v &= 0xF8;  // five bits a component
    }
    EXPECT_EQ(rows, p.canvas);
  }
  // A row must stay below 16384 bytes, as the top bits of the row bytes field are flags: 4095 * 4
  // is 16380 and 8191 * 2 is 16382.
  EXPECT_EQ(4095, PictEncoder::MaxDirectWidth(32));
  EXPECT_EQ(8191, PictEncoder::MaxDirectWidth(16));
}

TEST(PictEncoderTest, OneBitRasterWithWordCountsForWideRows) {
  // 2100 dots need 263 bytes a row, which passes 250 and so calls for two-byte row counts; 5 and
  // 100 dots stay below.
  for (const auto form : {PictEncoder::MonoForm::BitMap, PictEncoder::MonoForm::PixMap})
  for (int width : {5, 100, 2100}) {
    SCOPED_TRACE(width);
    MonoRaster raster(width, 4);
    for (int x = 0; x < width; x += 3) raster.Set(x, x % 4);
    PictEncoder encoder(width, 10, 72.0);
    // The raster is placed 6 rows down, so a copy that ignored its target would fail the canvas
    // check.
    encoder.PackBitsRect(raster, PortRect{0, 6, width, 10}, kPictSrcCopy, form);
    const pictparse::Picture p = pictparse::Parse(encoder.Finish());
    ASSERT_TRUE(p.ok) << p.error;
    const pictparse::Op& op = *p.OpsOf(kPictPackBitsRect).at(0);
    EXPECT_EQ(raster.rowBytes, op.rowBytes);
    EXPECT_EQ(form == PictEncoder::MonoForm::PixMap, op.pixMap);
    EXPECT_EQ(0, op.rowBytes % 2);
    // PortRect is left, top, right, bottom, but the parser's Rect is top, left, bottom, right.
    EXPECT_EQ((pictparse::Rect{6, 0, 10, width}), op.rect);
    for (int x = 0; x < width; ++x) {
      // Three bytes a pixel: column x is read in the row where Set would have put its dot, so
      // columns not divisible by 3 must be white.
      const uint8_t* q = p.canvas.data() + 3 * ((6 + x % 4) * width + x);
      EXPECT_EQ(x % 3 == 0 ? 0 : 255, q[0]) << x;
    }
  }
}

TEST(PictRecorderTest, DrawingCallsBecomeOpcodesAndStateIsRecordedOnChange) {
  PictEncoder encoder(200, 100, 72.0);
  FixedTexts texts;
  {
    PictRecorder port(encoder, texts);
    port.SetPenSize(1);  // as a fresh picture has it: nothing recorded
    port.SetColour(0, 0, 0);
    port.MoveTo(10, 20);
    port.LineTo(30, 20);
    port.LineTo(30, 40);  // from where the last ended
    port.SetPenSize(3);
    // The same size again must add no opcode; the list below has one PnSize.
    port.SetPenSize(3);
    port.MoveTo(0, 0);
    // The pen was moved away from the last line's end, so this is a full Line, not a LineFrom.
    port.LineTo(5, 5);
    port.SetColour(65535, 0, 0);
    port.SetFont("Helvetica", 14);
    port.MoveTo(50, 60);
    port.DrawText("2-theta");
    port.LineTo(90, 60);  // the pen after a text: a full Line
    // Only the size changes, so TxSize comes without FontName and TxFont; the empty face below
    // changes only the face, so there TxSize is absent.
    port.SetFont("Helvetica", 10);
    port.DrawText("x");
    port.SetFont("", 10);
    port.DrawText("y");
    port.DrawRotatedText("1 0 0", 100, 10, 30, 12, 10);
    port.FrameOval(PortRect{1, 2, 11, 12});
    port.PaintOval(PortRect{3, 4, 5, 6});
    port.EraseOval(PortRect{7, 8, 9, 10});
    port.EraseRect(PortRect{0, 0, 200, 100});
    EXPECT_EQ(42, port.TextWidth("1234567"));
    EXPECT_EQ(12, port.LineHeight());
  }
  const pictparse::Picture p = pictparse::Parse(encoder.Finish());
  ASSERT_TRUE(p.ok) << p.error;
  // MoveTo and the two measuring calls leave no opcode of their own.
  EXPECT_EQ((std::vector<uint16_t>{kPictLine, kPictLineFrom, kPictPnSize, kPictLine,
                                   kPictRGBFgCol, kPictFontName, kPictTxFont, kPictTxSize,
                                   kPictLongText, kPictLine, kPictTxSize, kPictLongText,
                                   kPictFontName, kPictTxFont, kPictLongText, kPictPackBitsRect,
                                   kPictFrameOval, kPictPaintOval, kPictEraseOval, kPictEraseRect,
                                   kPictOpEndPic}),
            Codes(p));
  const auto lines = p.OpsOf(kPictLine);
  EXPECT_EQ(10, lines[0]->x0);
  EXPECT_EQ(20, lines[0]->y0);
  EXPECT_EQ(30, lines[0]->x1);
  EXPECT_EQ(40, p.OpsOf(kPictLineFrom)[0]->y1);
  EXPECT_EQ(3, p.OpsOf(kPictPnSize)[0]->value);
  EXPECT_EQ(65535, p.OpsOf(kPictRGBFgCol)[0]->red);
  EXPECT_EQ(92, lines[2]->x0);  // 50 + 7 characters of 6
  const auto names = p.OpsOf(kPictFontName);
  EXPECT_EQ("Helvetica", names[0]->text);
  EXPECT_EQ("Times", names[1]->text);  // no face given: the roman default
  // Each face has a number of its own, which TxFont needs to tell them apart.
  EXPECT_NE(names[0]->value, names[1]->value);
  EXPECT_EQ(14, p.OpsOf(kPictTxSize)[0]->value);
  const auto texts_ = p.OpsOf(kPictLongText);
  EXPECT_EQ("2-theta", texts_[0]->text);
  EXPECT_EQ(50, texts_[0]->x1);
  EXPECT_EQ(60, texts_[0]->y1);
  EXPECT_EQ(90, texts_[1]->x1);  // the pen moved on by the line
  EXPECT_EQ(96, texts_[2]->x1);  // and by the text "x"
  // The turned label: a box of 16 x 34 at (100 + 16 / 4, 10 + 34 / 3), in
  // srcOr mode so that the white around it leaves the picture as it was.
  const pictparse::Op& label = *p.OpsOf(kPictPackBitsRect)[0];
  EXPECT_EQ((pictparse::Rect{21, 104, 55, 120}), label.rect);
  EXPECT_EQ(kPictSrcOr, label.mode);
  EXPECT_FALSE(label.pixMap);
  // Row 30 lies within the label's rows 21 to 54, and column 104 is its left column, the one
  // TurnedText sets.
  EXPECT_EQ(255, p.canvas[3 * (30 * 200 + 104)]);  // set in the colour: red
  EXPECT_EQ(0, p.canvas[3 * (30 * 200 + 104) + 1]);
  EXPECT_EQ(255, p.canvas[3 * (30 * 200 + 105) + 1]);  // unset: unchanged white
  EXPECT_EQ((pictparse::Rect{2, 1, 12, 11}), p.OpsOf(kPictFrameOval)[0]->rect);
}

TEST(PictRecorderTest, TextsAreMacRomanAndLongTextKeepsItsFirst255Bytes) {
  EXPECT_EQ("d 1.5", MacRomanText("d 1.5"));
  EXPECT_EQ("\x81 \xA1", MacRomanText("\xC3\x85 \xC2\xB0"));  // angstrom, degree
  EXPECT_EQ("2?", MacRomanText("2\xCE\xB8"));                 // theta: none in Mac Roman
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ("a?b", MacRomanText("a\xFF" "b"));                // not UTF-8

  PictEncoder encoder(100, 100, 72.0);
  // The text's length is stored in one byte, so 300 characters are cut to 255. The FontName after
  // it shows that the next opcode is still found where it belongs.
  encoder.LongText(1, 2, std::string(300, 'x'));
  encoder.FontName(1024, "Odd");
  const pictparse::Picture p = pictparse::Parse(encoder.Finish());
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(255u, p.OpsOf(kPictLongText)[0]->text.size());
  EXPECT_EQ("Odd", p.OpsOf(kPictFontName)[0]->text);
}

TEST(PictEncoderTest, CoordinatesAreHeldInSixteenBits) {
  PictEncoder encoder(100, 100, 72.0);
  // Values out of range stop at the limit instead of wrapping: keeping only the low 16 bits would
  // turn -100000 into 31072 and 40000 into -25536.
  encoder.Line(-100000, 5, 100000, 40000);
  const pictparse::Picture p = pictparse::Parse(encoder.Finish());
  ASSERT_TRUE(p.ok) << p.error;
  const pictparse::Op& line = *p.OpsOf(kPictLine)[0];
  EXPECT_EQ(-32768, line.x0);
  EXPECT_EQ(32767, line.x1);
  EXPECT_EQ(32767, line.y1);
}

}  // namespace
