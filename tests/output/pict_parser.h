// A reader of the PICT pictures the program writes, for the tests: checks
// the version 2 header, walks every opcode up to OpEndPic (refusing an
// opcode it does not know, data that runs past the end or an odd opcode
// offset), keeps what each opcode holds, and paints the bit copies onto a
// white canvas of the frame's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictparse {

// The members stand in the order the file stores them: top, left, bottom, right. Right and bottom
// lie outside the rectangle, so its width is right - left.
struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Rect& o) const {
    return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
  }
};

// One struct serves every opcode. Only the fields that the opcode's case in Reader::Parse fills
// carry data; the others keep their defaults, so look at code first.
struct Op {
  uint16_t code = 0;
  size_t offset = 0;      // from the picture's first byte
  Rect rect;              // ClipRgn, EraseRect, the ovals; the destination of a copy
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Line (x0, y0 -> x1, y1), LineFrom / text (x1, y1)
  int value = 0;          // TxFont, TxSize, font number of FontName; pen width
  int red = 0, green = 0, blue = 0;
  std::string text;       // LongText, FontName
  // Bit copies.
  int depth = 0;          // 1 (PackBitsRect) or the pixel size of DirectBitsRect
  // Filled by DirectBits only. Bits1 reads the pack type of its pixel map into a local, so here it
  // stays 0.
  int packType = 0;
  // The row length in bytes before packing, with the two top flag bits masked off.
  int rowBytes = 0;
  int mode = 0;
  int components = 0;
  bool pixMap = false;    // a 1-bit copy of a pixel map (with its colour table)
  // The defaults serve a copy without a colour table; the table of a pixel map overwrites them.
  uint8_t colours[2][3] = {{255, 255, 255}, {0, 0, 0}};  // of a 1-bit copy's 0 and 1
  Rect bounds, source;
  std::vector<uint8_t> pixels;  // unpacked rows: RGB triples; for 1 bit one byte a pixel (1 = set)
};

// Test ok before using the rest: after a failure, ops and canvas still hold what was read and
// painted up to that point.
struct Picture {
  bool ok = false;
  std::string error;
  // Holds just the low 16 bits of the picture's length: for 70000 bytes it must be 70000 - 65536 =
  // 4464.
  int sizeField = 0;
  Rect frame;
  int version = 0;
  int32_t hRes = 0, vRes = 0;
  Rect sourceRect;
  std::vector<Op> ops;
  // The bit copies painted in order on white: RGB, frame width x height.
  std::vector<uint8_t> canvas;
  int width = 0, height = 0;

  // The pointers lead into ops, so they hold only while this Picture lives and ops is unchanged.
  // Do not call it on a temporary and keep the result.
  std::vector<const Op*> OpsOf(uint16_t code) const {
    std::vector<const Op*> out;
    for (const Op& op : ops)
      if (op.code == code) out.push_back(&op);
    return out;
  }
};

// The unpacked bytes of a PackBits run of `units` units of `unit` bytes,
// or false when the data does not hold them exactly.
inline bool UnpackBits(const uint8_t* data, size_t size, size_t unit, size_t units,
                       std::vector<uint8_t>& out) {
  out.clear();
  size_t i = 0;
  while (out.size() < units * unit) {
    if (i >= size) return false;
    // The control byte is signed: 0 to 127 means n + 1 literal units follow, -127 to -1 means the
    // next unit repeats 1 - n times, and -128 does nothing. With a unit of 2, the bytes FE 12 34
    // give n = -2 and so 12 34 three times, six bytes.
    const int n = static_cast<int8_t>(data[i++]);
    if (n >= 0) {
      const size_t bytes = static_cast<size_t>(n + 1) * unit;
      if (i + bytes > size) return false;
      out.insert(out.end(), data + i, data + i + bytes);
      i += bytes;
    } else if (n != -128) {
      if (i + unit > size) return false;
      for (int k = 0; k < 1 - n; ++k) out.insert(out.end(), data + i, data + i + unit);
      i += unit;
    }
  }
  // The last run may overshoot the wanted length, or packed bytes may be left over; both count as
  // bad data.
  return i == size && out.size() == units * unit;
}

// A cursor, at_, moves over borrowed bytes that must outlive the reader. Each read helper checks
// the bytes left before it moves and returns false when they run out, so reads chain with && and
// stop at the first failure. Parse does not rewind the cursor, so use a new Reader for each
// picture.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  Picture Parse() {
    Picture p;
    if (!Word(p.sizeField) || !ReadRect(p.frame)) return Fail(p, "short header");
    int op = 0, v2 = 0, headerOp = 0, reserved = 0;
    if (!Word(op) || op != 0x0011 || !Word(v2) || v2 != 0x02FF) return Fail(p, "not version 2");
    if (!Word(headerOp) || headerOp != 0x0C00) return Fail(p, "no header opcode");
    if (!Word(p.version) || !Word(reserved) || !Long(p.hRes) || !Long(p.vRes) ||
        !ReadRect(p.sourceRect) || !Skip(4)) {
      return Fail(p, "short extended header");
    }
    // Word yields 0 to 65535; the cast restores the sign, so 0xFFFE becomes -2.
    p.version = static_cast<int16_t>(p.version);
    p.width = p.frame.right - p.frame.left;
    p.height = p.frame.bottom - p.frame.top;
    if (p.width < 1 || p.height < 1) return Fail(p, "empty frame");
    // The canvas needs its full size before the loop, since Put writes straight into it.
    p.canvas.assign(static_cast<size_t>(p.width) * p.height * 3, 255);
    // The foreground colour in force, black until opcode 0x001A changes it. It lives outside the
    // loop because a later 1-bit copy in mode 1 paints with it.
    int fr = 0, fg = 0, fb = 0;
    while (true) {
      // Opcodes start on even offsets. Cases whose data can have an odd length call Align, and
      // this check catches a picture whose padding is missing.
      if (at_ % 2 != 0) return Fail(p, "odd opcode offset");
      Op o;
      o.offset = at_;
      int code = 0;
      if (!Word(code)) return Fail(p, "no OpEndPic");
      o.code = static_cast<uint16_t>(code);
      if (code == 0x00FF) {
        // The end opcode is kept too, so ops of a good picture is never empty and ends with
        // 0x00FF.
        p.ops.push_back(o);
        break;
      }
      bool read = true;
      switch (code) {
        case 0x0001: {
          int rgnSize = 0;
          // The region size counts its own two bytes: 2 + 8 for the rectangle = 10. A larger
          // region, one that is not a plain rectangle, is refused.
          read = Word(rgnSize) && rgnSize == 10 && ReadRect(o.rect);
          break;
        }
        case 0x0003:
        case 0x000D:
          read = Word(o.value);
          break;
        case 0x0007:
          // The pen size is stored height first, so the width lands in x1 and is copied to value.
          // The comma expression ends in true so that a width of 0 does not count as a failed
          // read.
          read = Point(o.x1, o.y1) && (o.value = o.x1, true);
          break;
        case 0x001A:
          read = Word(o.red) && Word(o.green) && Word(o.blue);
          // Colour parts are 16 bits wide; the high byte gives the 8-bit value, 0xFFFF becoming
          // 255.
          fr = o.red >> 8;
          fg = o.green >> 8;
          fb = o.blue >> 8;
          break;
        case 0x0020:
          read = Point(o.x0, o.y0) && Point(o.x1, o.y1);
          break;
        case 0x0021:
          read = Point(o.x1, o.y1);
          break;
        case 0x0028: {
          int count = 0;
          read = Point(o.x1, o.y1) && Byte(count) && Text(count, o.text) && Align();
          break;
        }
        case 0x002C: {
          int length = 0, nameLength = 0;
          // The length leaves out its own two bytes: 2 for the font number, 1 for the count and
          // the name. "Geneva" gives 9, which makes 11 bytes of data, so Align then takes one pad
          // byte.
          read = Word(length) && Word(o.value) && Byte(nameLength) && length == 3 + nameLength &&
                 Text(nameLength, o.text) && Align();
          break;
        }
        case 0x0032:
        case 0x0050:
        case 0x0051:
        case 0x0052:
          read = ReadRect(o.rect);
          break;
        case 0x0098:
          read = Bits1(o) && Align();
          // Painting happens while reading, with the colour in force at this opcode, and must come
          // before o is moved into ops.
          if (read) Paint1(p, o, fr, fg, fb);
          break;
        case 0x009A:
          read = DirectBits(o) && Align();
          if (read) PaintDirect(p, o);
          break;
        default:
          return Fail(p, "unknown opcode " + std::to_string(code) + " at " + std::to_string(o.offset));
      }
      if (!read) return Fail(p, "bad data of opcode " + std::to_string(code) + " at " +
                                    std::to_string(o.offset));
      p.ops.push_back(std::move(o));
    }
    if (at_ != size_) return Fail(p, "bytes after OpEndPic");
    // Compared modulo 65536, as the field has only 16 bits.
    if (static_cast<size_t>(p.sizeField) != (size_ & 0xFFFF)) return Fail(p, "size field");
    p.ok = true;
    return p;
  }

 private:
  static Picture Fail(Picture& p, const std::string& why) {
    p.ok = false;
    p.error = why;
    return p;
  }
  bool Skip(size_t n) {
    if (at_ + n > size_) return false;
    at_ += n;
    return true;
  }
  bool Byte(int& v) {
    if (at_ + 1 > size_) return false;
    v = data_[at_++];
    return true;
  }
  bool Word(int& v) {
    if (at_ + 2 > size_) return false;
    // Numbers are stored high byte first, whatever the byte order of the machine.
    v = (data_[at_] << 8) | data_[at_ + 1];
    at_ += 2;
    return true;
  }
  bool Signed(int& v) {
    if (!Word(v)) return false;
    v = static_cast<int16_t>(v);
    return true;
  }
  bool Long(int32_t& v) {
    int hi = 0, lo = 0;
    if (!Word(hi) || !Word(lo)) return false;
    // Joined as unsigned, so a high half of 0x8000 or more is not shifted into the sign of an int.
    v = static_cast<int32_t>((static_cast<uint32_t>(hi) << 16) | static_cast<uint32_t>(lo));
    return true;
  }
  // The file stores the vertical coordinate first, hence y before x.
  bool Point(int& x, int& y) { return Signed(y) && Signed(x); }
  bool ReadRect(Rect& r) { return Signed(r.top) && Signed(r.left) && Signed(r.bottom) && Signed(r.right); }
  bool Text(int count, std::string& out) {
    if (at_ + count > size_) return false;
    out.assign(reinterpret_cast<const char*>(data_ + at_), static_cast<size_t>(count));
    at_ += count;
    return true;
  }
  // Takes nothing at an even offset. At an odd one it takes a single byte, which must be 0.
  bool Align() {
    if (at_ % 2 == 0) return true;
    int pad = 0;
    return Byte(pad) && pad == 0;
  }
  // One packed row of `rowBytes`, unpacked into `units` units of `unit` bytes.
  bool Row(int rowBytes, size_t unit, size_t units, std::vector<uint8_t>& out) {
    // Rows shorter than 8 bytes are stored as they are, with no count before them; unit and units
    // play no part then.
    if (rowBytes < 8) {
      if (at_ + rowBytes > size_) return false;
      out.assign(data_ + at_, data_ + at_ + rowBytes);
      at_ += rowBytes;
      return true;
    }
    int count = 0;
    // The packed length takes one byte, or two when rowBytes is above 250.
    if (!(rowBytes > 250 ? Word(count) : Byte(count))) return false;
    if (at_ + count > size_) return false;
    const bool ok = UnpackBits(data_ + at_, static_cast<size_t>(count), unit, units, out);
    at_ += count;
    return ok;
  }
  bool Bits1(Op& o) {
    // Bit 0x8000 marks a pixel map, so 0x8004 means a pixel map with rows of 4 bytes. Bit 0x4000
    // or an odd row length is refused.
    if (!Word(o.rowBytes) || (o.rowBytes & 0x4000) != 0 || o.rowBytes % 2 != 0) return false;
    o.pixMap = (o.rowBytes & 0x8000) != 0;
    o.rowBytes &= 0x3FFF;
    if (!ReadRect(o.bounds)) return false;
    if (o.pixMap) {
      int version = 0, packType = 0, pixelType = 0, pixelSize = 0, cmpCount = 0, cmpSize = 0;
      int flags = 0, ctSize = 0;
      int32_t packSize = 0, hRes = 0, vRes = 0, planeBytes = 0, table = 0, reserved = 0, seed = 0;
      if (!Word(version) || !Word(packType) || !Long(packSize) || !Long(hRes) || !Long(vRes) ||
          !Word(pixelType) || !Word(pixelSize) || !Word(cmpCount) || !Word(cmpSize) ||
          !Long(planeBytes) || !Long(table) || !Long(reserved) || !Long(seed) || !Word(flags) ||
          !Word(ctSize)) {
        return false;
      }
      // ctSize is the number of colour table entries less one, so 1 announces the two entries read
      // below.
      if (pixelType != 0 || pixelSize != 1 || cmpCount != 1 || cmpSize != 1 || ctSize != 1) return false;
      for (int i = 0; i < 2; ++i) {
        int value = 0, r = 0, g = 0, b = 0;
        // Each entry names the pixel value it belongs to, so the entries may come in either order.
        // Refusing values above 1 keeps the index inside colours.
        if (!Word(value) || !Word(r) || !Word(g) || !Word(b) || value > 1) return false;
        o.colours[value][0] = static_cast<uint8_t>(r >> 8);
        o.colours[value][1] = static_cast<uint8_t>(g >> 8);
        o.colours[value][2] = static_cast<uint8_t>(b >> 8);
      }
    }
    if (!ReadRect(o.source) || !ReadRect(o.rect) || !Word(o.mode)) return false;
    o.depth = 1;
    const int w = o.bounds.right - o.bounds.left, h = o.bounds.bottom - o.bounds.top;
    // The row must have a bit for every pixel, or row[x / 8] below would run past its end.
    if (w < 1 || h < 1 || o.rowBytes * 8 < w) return false;
    std::vector<uint8_t> row;
    for (int y = 0; y < h; ++y) {
      if (!Row(o.rowBytes, 1, static_cast<size_t>(o.rowBytes), row)) return false;
      // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
      for (int x = 0; x < w; ++x) o.pixels.push_back((row[x / 8] >> (7 - x % 8)) & 1);
    }
    return true;
  }
  bool DirectBits(Op& o) {
    int32_t baseAddr = 0, packSize = 0, hRes = 0, vRes = 0, planeBytes = 0, table = 0, reserved = 0;
    int version = 0, pixelType = 0, cmpSize = 0;
    if (!Long(baseAddr) || baseAddr != 0xFF || !Word(o.rowBytes) || (o.rowBytes & 0x8000) == 0)
      return false;
    o.rowBytes &= 0x3FFF;
    if (!ReadRect(o.bounds) || !Word(version) || !Word(o.packType) || !Long(packSize) ||
        !Long(hRes) || !Long(vRes) || !Word(pixelType) || !Word(o.depth) ||
        !Word(o.components) || !Word(cmpSize) || !Long(planeBytes) || !Long(table) ||
        !Long(reserved) || !ReadRect(o.source) || !ReadRect(o.rect) || !Word(o.mode)) {
      return false;
    }
    const int w = o.bounds.right - o.bounds.left, h = o.bounds.bottom - o.bounds.top;
    if (pixelType != 16 || o.components != 3 || w < 1 || h < 1) return false;
    // The row length must match the width exactly, because the loop below asks Row for w units of
    // two bytes.
    if (o.depth == 16 && (o.packType != 3 || cmpSize != 5 || o.rowBytes != 2 * w)) return false;
    // The row length counts four bytes a pixel, though a packed row holds just three planes of w
    // bytes.
    if (o.depth == 32 && (o.packType != 4 || cmpSize != 8 || o.rowBytes != 4 * w)) return false;
    if (o.depth != 16 && o.depth != 32) return false;
    std::vector<uint8_t> row;
    for (int y = 0; y < h; ++y) {
      if (o.depth == 16) {
        if (!Row(o.rowBytes, 2, static_cast<size_t>(w), row)) return false;
        for (int x = 0; x < w; ++x) {
          const int v = (row[2 * x] << 8) | row[2 * x + 1];
          // Five bits are moved up without filling the low three, so full intensity 31 becomes
          // 248, not 255.
          o.pixels.push_back(static_cast<uint8_t>(((v >> 10) & 31) << 3));
          o.pixels.push_back(static_cast<uint8_t>(((v >> 5) & 31) << 3));
          o.pixels.push_back(static_cast<uint8_t>((v & 31) << 3));
        }
      } else if (o.rowBytes < 8) {
        // Here rowBytes is 4 * w and below 8, so w is 1. The row is unpacked and not split into
        // planes; its first byte is skipped and the next three are red, green and blue.
        if (!Row(o.rowBytes, 1, 0, row)) return false;
        for (int x = 0; x < w; ++x) o.pixels.insert(o.pixels.end(), row.begin() + 4 * x + 1, row.begin() + 4 * x + 4);
      } else {
        // The row holds all reds, then all greens, then all blues. For w = 2, pixel 1 takes bytes
        // 1, 3 and 5.
        if (!Row(o.rowBytes, 1, static_cast<size_t>(3 * w), row)) return false;
        for (int x = 0; x < w; ++x) {
          o.pixels.push_back(row[x]);
          o.pixels.push_back(row[w + x]);
          o.pixels.push_back(row[2 * w + x]);
        }
      }
    }
    return true;
  }
  static void Put(Picture& p, int x, int y, int r, int g, int b) {
    // Pixels outside the canvas are dropped and do not fail the picture.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    uint8_t* q = p.canvas.data() + 3 * (static_cast<size_t>(y) * p.width + x);
    q[0] = static_cast<uint8_t>(r);
    q[1] = static_cast<uint8_t>(g);
    q[2] = static_cast<uint8_t>(b);
  }
  static void Paint1(Picture& p, const Op& o, int r, int g, int b) {
    const int w = o.bounds.right - o.bounds.left, h = o.bounds.bottom - o.bounds.top;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool set = o.pixels[static_cast<size_t>(y) * w + x] != 0;
        // Mode 1 paints just the set bits, in the foreground colour, and leaves the canvas under
        // the others. In other modes both values paint, with the copy's own two colours.
        if (o.mode == 1) {
          if (set) Put(p, o.rect.left + x, o.rect.top + y, r, g, b);
        } else {
          const uint8_t* c = o.colours[set ? 1 : 0];
          Put(p, o.rect.left + x, o.rect.top + y, c[0], c[1], c[2]);
        }
      }
  }
  static void PaintDirect(Picture& p, const Op& o) {
    const int w = o.bounds.right - o.bounds.left, h = o.bounds.bottom - o.bounds.top;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* q = o.pixels.data() + 3 * (static_cast<size_t>(y) * w + x);
        // Pixels go one to one from the top left of rect; nothing is scaled to its size.
        Put(p, o.rect.left + x, o.rect.top + y, q[0], q[1], q[2]);
      }
  }

  const uint8_t* data_;
  size_t size_;
  // Never exceeds size_: each helper checks before it moves.
  size_t at_ = 0;
};

// The picture of `bytes` (without the file's 512-byte header).
inline Picture Parse(const std::vector<uint8_t>& bytes) {
  // The Picture holds its own copies, so bytes need only last through this call.
  return Reader(bytes.data(), bytes.size()).Parse();
}
inline Picture Parse(const std::string& bytes) {
  return Reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).Parse();
}

}  // namespace pictparse
