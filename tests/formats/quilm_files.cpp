/*
 * Builds the input texts for the tests of a reader with two layouts, one of bare numbers in a
 * fixed order and one of keyword lines. Write turns a NumericFile into the first: it passes every
 * value through a Stream, which tracks where the reader will stand and so places line ends where
 * line reads begin. The counts and flags in the head decide which later sections are written, so
 * the order of the calls is the format itself. Values that tests don't look at come from a running
 * counter, so that a reader out of step picks up a recognisable wrong number.
 */
#include "tests/formats/quilm_files.h"

#include <cstdio>

namespace quilm_test {
namespace {

// Writes the stream as the reader's calls consume it. Numbers are written
// with a blank before each; a line is written where the reader's next line
// read begins: the rest of the current line after a number read without a
// trailing blank, the next line after one whose trailing blank swallowed the
// line end, or the next line after a line.
class Stream {
 public:
  // `trailing` says that the reader's format has a blank after the number. It writes nothing
  // itself and only tells the next Line where the reader will be.
  void Int(long v, bool trailing = false) { Put(std::to_string(v), trailing); }
  void Real(double v, bool trailing = false) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v);
    Put(text, trailing);
  }
  void Text(const std::string& v, bool trailing = false) { Put(v, trailing); }
  // A field of `width` characters (the reader's "%6d").
  void Wide(long v, int width) {
    char text[40];
    // Put adds its own blank, so Wide(1234, 6) writes that blank, two of padding and the four
    // digits.
    std::snprintf(text, sizeof text, "%*ld", width, v);
    Put(text, false);
  }
  // A whole line; `text` begins with no blank when a blank swallowed the
  // line end before it.
  void Line(const std::string& text) {
    // After Int(5, true), Line("abc") writes " 5", a line end and "abc", because the reader's
    // blank eats that line end. After Int(5) it writes " 5abc", and "abc" is the rest of the
    // number's line.
    if (at_ == At::Swallowed) out_ += "\n";
    out_ += text + "\n";
    at_ = At::LineStart;
    column_ = 0;
  }
  // Passed-over values, each different from the others.
  void SkipInts(int n, bool trailing = false) {
    for (int i = 0; i < n; ++i) Int(++skip_, trailing);
  }
  void SkipReals(int n, bool trailing = false) {
    // The half makes these differ from the integers: reading 1001.5 as an integer leaves ".5"
    // behind, and the next read fails.
    for (int i = 0; i < n; ++i) Real(0.5 + ++skip_, trailing);
  }
  long NextSkip() { return ++skip_; }
  const std::string& Out() const { return out_; }

 private:
  enum class At { LineStart, MidLine, Swallowed };
  void Put(const std::string& v, bool trailing) {
    // A line end before a number is white space like any other.
    if (column_ > 70) {
      out_ += "\n";
      column_ = 0;
    }
    out_ += " " + v;
    column_ += 1 + v.size();
    at_ = trailing ? At::Swallowed : At::MidLine;
  }
  std::string out_;
  At at_ = At::LineStart;
  std::size_t column_ = 0;
  long skip_ = 1000;
};

}  // namespace

// Two atoms that differ in every field. The first has six different terms, the second sets only
// terms[0], and the colours include -1 and values around 32768 and 65535.
std::vector<Atom> SampleAtoms() {
  Atom na;
  na.label = "Na1";
  na.type = 11;
  na.xyz[0] = 0.1, na.xyz[1] = 0.2, na.xyz[2] = 0.3;
  na.radius = 1.25;
  na.patterns[0] = 2, na.patterns[1] = 3, na.patterns[2] = 4;
  const int colours1[6] = {65535, 0, -1, 32768, 256, 511};
  for (int i = 0; i < 6; ++i) na.colours[i] = colours1[i];
  na.ortep = 8;
  const double u[6] = {0.011, 0.012, 0.013, 0.0014, 0.0015, 0.0016};
  for (int i = 0; i < 6; ++i) na.terms[i] = u[i];
  na.vectorFlag = 1;
  na.vector[0] = 0.5, na.vector[1] = 0.0, na.vector[2] = 1.0, na.vector[3] = 2.5;

  Atom cl;
  cl.label = "Chlorine";  // 8 characters: the label keeps 6
  cl.type = 17;
  cl.xyz[0] = 0.6, cl.xyz[1] = 0.45, cl.xyz[2] = 0.05;
  cl.radius = 1.8;
  cl.patterns[0] = 5, cl.patterns[1] = 6, cl.patterns[2] = 7;
  const int colours2[6] = {0, 12800, 25600, 51200, 65280, 100};
  for (int i = 0; i < 6; ++i) cl.colours[i] = colours2[i];
  cl.ortep = 6;
  cl.terms[0] = 1.75;
  cl.vectorFlag = 2;
  cl.vector[0] = 0.0, cl.vector[1] = 1.0, cl.vector[2] = 0.0, cl.vector[3] = 6.2;
  return {na, cl};
}

std::string Write(const NumericFile& f) {
  Stream s;
  const double v = f.version;
  const int a1 = static_cast<int>(f.atoms.size());
  const int a7 = static_cast<int>(f.operatorLines.size());
  s.Line("QMUNIV");
  s.Line(f.title);
  s.Real(v, true);
  // Adds 1 to the one count that `raised` selects, while the sections below still follow the true
  // count. With raised 0 and a2 = 3 the head says 4 and three records follow.
  auto stated = [&f](long count, int which) { return f.raised == which ? count + 1 : count; };
  // The first element is a filler, so that a[1] to a[9] carry their own numbers. The second and
  // the eighth come from the lists and can't be raised.
  const long a[10] = {0,          a1,         stated(f.a2, 0), stated(f.a3, 1), stated(f.a4, 2),
                      stated(f.a5, 3), stated(f.a6, 4), a7, stated(f.a8, 5), stated(f.a9, 6)};
  for (int i = 1; i <= 9; ++i) s.Int(a[i], true);
  // B, C, D, E, F: the named ones given, the others values of their own.
  auto row = [&s](std::vector<std::pair<int, long>> named) {
    // Positions count from 1. The counter moves on for named positions too, so naming one more
    // does not change the others' values, which lie between 200 and 249.
    for (int i = 1; i <= 10; ++i) {
      long value = 200 + s.NextSkip() % 50;  // a flag-like value that no test reads
      for (const auto& n : named)
        if (n.first == i) value = n.second;
      s.Int(value, true);
    }
  };
  row({{5, stated(f.b5, 7)}, {10, stated(f.b10, 8)}});
  row({{2, f.crystalSystem}, {3, f.c3}, {5, f.kind}, {7, f.rhombohedral}});
  row({{4, f.d4}, {5, f.d5}});
  row({{8, f.e8}});
  row({{5, f.f5}, {6, f.f6}});
  // The rows above hold the values as given, but the sections below follow the adjusted ones: a
  // kind of 9 is written as 9 and laid out as 0.
  const int kind = f.kind >= 0 && f.kind <= 7 ? f.kind : 0;
  const int d4 = f.d4 >= 3 ? 2 : f.d4;
  // lastStep ends the text at the close of a section. This and the later returns give files that
  // stop early but are whole up to there.
  if (f.lastStep < 11) return s.Out();
  for (int i = 0; i < 3; ++i) s.SkipReals(3, true);
  for (int i = 0; i < 6; ++i) s.SkipReals(5);
  for (int i = 0; i < 3; ++i) s.SkipInts(6, true);
  s.Int(f.centre, true);
  s.Int(f.centring, true);
  for (double c : f.cell) s.Real(c);
  // The cell's numbers have no trailing blank, so this text continues their line and needs its own
  // leading blank to stay apart from the last of them.
  s.Line(" the rest of the cell line");
  // The prefix has 12 characters, which puts the lattice letter at the 13th and the symbol from
  // the 15th on.
  std::string symbolLine = "symbol line ";
  symbolLine += f.latticeLetter;
  symbolLine += " " + f.hm;
  s.Line(symbolLine);
  s.Line(f.symmetryFile);
  for (const std::string& line : f.operatorLines) s.Line(line);
  if (f.lastStep < 20) return s.Out();
  if (f.e8 == 2) s.Line("a line of the drawing program");
  s.SkipInts(f.a9, true);
  for (int m : f.molecule) s.Int(m, true);
  s.SkipInts(12, true);
  if (kind == 3) {
    s.SkipInts(6, true);
    s.SkipReals(5);
  }
  for (int i = 0; i < f.a6; ++i) s.SkipInts(5, true);
  for (int i = 0; i < f.a5; ++i) {
    s.SkipInts(4, true);
    s.SkipReals(1, true);
  }
  // With d4 zero the records are left out even if the head states a count for them.
  if (d4 != 0 && f.a4 != 0) {
    for (int i = 0; i < f.a4; ++i) {
      s.SkipInts(4, true);
      s.SkipReals(1, true);
    }
  }
  if (f.lastStep < 28) return s.Out();
  // Either of the two low bits is enough: 5 has factors, 4 has none.
  const bool factors = (f.f6 & 3) != 0;
  for (const Atom& at : f.atoms) {
    s.Text(at.label);
    s.SkipInts(1);
    s.Int(at.type);
    for (double x : at.xyz) s.Real(x);
    s.Real(at.radius);
    for (int p : at.patterns) s.Int(p);
    for (int c : at.colours) s.Int(c);
    if (v > 4.8101) s.SkipReals(1, true);
    if (v > 4.9401) {
      s.Wide(s.NextSkip() % 100000, 6);
      s.Wide(s.NextSkip() % 100000, 6);
      s.SkipReals(1);
    }
    // One value for each a5 record and one more for kind 3: a5 = 2 gives three.
    if (f.c3 != 0) s.SkipReals(f.a5 + (kind == 3 ? 1 : 0));
    if (factors && f.b5 <= 1) {
      // With f5 set, twelve passed-over values stand in place of the atom's ortep and terms, which
      // then don't get into the file.
      if (f.f5 != 0) {
        s.SkipReals(12);
      } else {
        s.Int(at.ortep, true);
        for (double t : at.terms) s.Real(t);
      }
    }
  }
  if (f.lastStep < 29) return s.Out();
  for (int i = 0; i < f.a3; ++i) {
    s.SkipInts(2);
    s.SkipInts(8);
    s.SkipReals(1);
    s.SkipInts(3);
    s.SkipInts(6, true);
    if (v > 4.8101) s.SkipReals(1, true);
    // The limit is lower than the one for atoms: version 4.93 has these fields here but not in the
    // atom records.
    if (v > 4.9201) {
      s.Wide(s.NextSkip() % 100000, 6);
      s.Wide(s.NextSkip() % 100000, 6);
      s.SkipReals(1);
    }
  }
  for (int i = 0; i < f.a2; ++i) {
    s.SkipInts(1, true);
    s.SkipInts(2, true);
    s.SkipReals(3, true);
    s.SkipInts(3, true);
    s.SkipInts(6, true);
    if (v > 4.8101) {
      s.SkipInts(1);
      s.SkipReals(1, true);
    }
  }
  s.SkipReals(18);
  if (kind == 6 && f.f5 != 0) s.SkipReals(9);
  for (int i = 0; i < f.b10; ++i) s.SkipInts(v >= 4.099 ? 3 : 2);
  if (kind == 6) {
    s.Line(" rest of a line");
    for (int i = 0; i < f.b5; ++i) {
      // On the first pass the stream is at a line start. On later ones it follows numbers with a
      // trailing blank, and Line adds the line end that they need.
      s.Line("a molecule line");
      s.SkipInts(2, true);
      s.SkipReals(36, true);
    }
  }
  if (f.lastStep < 35) return s.Out();
  s.Int(stated(f.t, 9));
  s.SkipInts(f.t, true);
  s.SkipInts(11, true);
  s.SkipReals(2);
  s.SkipInts(6);
  s.Line(" the rest of a line");
  s.Line("a line");
  s.SkipInts(2);
  // Versions below 4.499 end here whatever lastStep says, so they carry neither hall nor
  // numberText.
  if (v < 4.499 || f.lastStep < 37) return s.Out();
  s.Int(stated(f.p, 10));
  s.SkipReals(f.p);
  s.Int(stated(f.q, 11));
  s.SkipReals(f.q);
  s.Line(" the rest of a line");
  s.Line(f.hall);
  s.Line(f.numberText);
  if (f.lastStep < 40) return s.Out();
  // The first and fourth are fillers from 2 to 8. A braced list is evaluated from left to right,
  // so the counter's order is fixed.
  const long u[5] = {s.NextSkip() % 7 + 2, f.u2, f.u3, s.NextSkip() % 7 + 2, f.u5};
  for (long x : u) s.Int(x, true);
  if (f.u2 != 0) {
    s.SkipInts(18);
    s.SkipInts(5);
    s.SkipReals(2);
    s.SkipInts(6);
    s.SkipInts(f.a8);
  }
  // The place of the vector flags depends on the version: up to 4.701 they stand only in the u3
  // records below, from 4.799 only in this list, and in between, as for 4.75, in both.
  if (v > 4.701 && (f.u2 != 0 || f.u5 != 0))
    for (const Atom& at : f.atoms) s.Int(at.vectorFlag);
  if (f.u3 != 0) {
    s.SkipInts(4, true);
    s.SkipReals(4, true);
    s.SkipInts(6);
    for (const Atom& at : f.atoms) {
      s.SkipInts(1);
      if (v < 4.799) s.Int(at.vectorFlag);
      for (double x : at.vector) s.Real(x, true);
    }
  }
  s.Line("");
  return s.Out();
}

// The first word differs from Write's "QMUNIV" only by the final 2. Each keyword is padded to 7
// characters, so the values start in column 8. The atom repeats the label and type of the first
// sample atom, and its first four colours.
std::string KeywordSample() {
  return "QMUNIV2\n"
         "TITL   Rock salt\n"
         "GNFP1  5.64 5.64 5.64 90 90 90\n"
         "CSPGP  F m -3 m\n"
         "ATBAS1 Na1 11 0.0 0.0 0.0 1.0 0.0\n"
         "ATBAS2 1 2 3 0 0 0 0.0 65535 0 -1 32768 0 0\n";
}

}  // namespace quilm_test
