/*
 * Turns CIF text into words and the words into events, and chooses how a value is written.
 * NextCifToken moves a single position through the input; NextCifEvent draws words from it, with
 * at most one read ahead, and groups them into blocks, items, loops and rows. The matching start
 * function must run first. Token and event texts are views into the input, so the input has to
 * stay in memory and unchanged while they are used. CheckCifBytes works apart from this state, on
 * raw bytes that need not be split into words yet.
 */
#include "formats/cif_lexer.h"

#include <cstdio>

namespace {

bool IsCifSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

bool AtLineStart(const CifLexer& lx, std::size_t pos) {
  return pos == 0 || IsLineEnd(lx.input[pos - 1]);
}

// Steps over one line end (CR, LF, CR LF) at pos and counts the line.
void PassLineEnd(CifLexer& lx) {
  const std::string_view in = lx.input;
  // CR LF counts as one line. At any other character, or at the end of the input, nothing moves,
  // so callers need not test first.
  if (lx.pos < in.size() && in[lx.pos] == '\r') {
    ++lx.pos;
    if (lx.pos < in.size() && in[lx.pos] == '\n') ++lx.pos;
    ++lx.line;
  } else if (lx.pos < in.size() && in[lx.pos] == '\n') {
    ++lx.pos;
    ++lx.line;
  }
}

// The position jumps to the end of the input, so a further call gives End rather than words from
// the middle of a broken value. The line is passed in because lx.line may already have moved on
// inside a text field.
CifToken Fail(CifLexer& lx, int line, const char* what) {
  lx.error = what;
  CifToken t;
  t.kind = CifTokenKind::Error;
  t.line = line;
  lx.pos = lx.input.size();
  return t;
}

}  // namespace

namespace {

// Changes ASCII letters only, whatever the locale; bytes above 127 stay as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Only `text` is lowered, so a prefix holding a capital letter would not match that letter.
bool CifStartsNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (Lower(text[i]) != lowerPrefix[i]) return false;
  return true;
}

bool CifEqualNoCase(std::string_view text, std::string_view lowerName) {
  return text.size() == lowerName.size() && CifStartsNoCase(text, lowerName);
}

// A start other than 0 resumes inside a text; `line` must then be the line of that position, since
// counting goes on from it.
void StartCifLexer(CifLexer& lexer, std::string_view input, std::size_t pos, int line) {
  lexer.input = input;
  // The byte-order mark that some editors put before UTF-8 text.
  if (pos == 0 && input.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  lexer.pos = pos;
  lexer.line = line;
  lexer.error.clear();
}

CifToken NextCifToken(CifLexer& lx) {
  const std::string_view in = lx.input;
  const std::size_t n = in.size();
  for (;;) {
    // White space and comments.
    while (lx.pos < n && IsCifSpace(in[lx.pos])) {
      if (IsLineEnd(in[lx.pos]))
        PassLineEnd(lx);
      else
        ++lx.pos;
    }
    // A fresh token has the kind End, and the position stays put, so repeated calls keep giving
    // End.
    if (lx.pos >= n) {
      CifToken t;
      t.line = lx.line;
      return t;
    }
    if (in[lx.pos] != '#') break;
    // "#END" first on a line ends the block (leading blanks allowed).
    std::size_t b = lx.pos;
    while (b > 0 && (in[b - 1] == ' ' || in[b - 1] == '\t')) --b;
    // Looking back over blanks tells a "#END" that opens its line from one behind a value, which
    // is an ordinary comment. Only the four characters are compared.
    if (AtLineStart(lx, b) && CifStartsNoCase(in.substr(lx.pos), "#end")) {
      CifToken t;
      t.kind = CifTokenKind::Stop;
      t.line = lx.line;
      t.text = in.substr(lx.pos, 4);
      while (lx.pos < n && !IsLineEnd(in[lx.pos])) ++lx.pos;
      return t;
    }
    while (lx.pos < n && !IsLineEnd(in[lx.pos])) ++lx.pos;
  }

  CifToken t;
  t.line = lx.line;
  const char c = in[lx.pos];

  // Text field: ';' first on a line, up to the next line that begins with ';'.
  if (c == ';' && AtLineStart(lx, lx.pos)) {
    // The text starts right after the ';' and stops before the line end that precedes the closing
    // ';': the lines ";ab", "cd", ";" give "ab", a line end and "cd".
    const std::size_t start = lx.pos + 1;
    std::size_t p = start;
    for (;;) {
      while (p < n && !IsLineEnd(in[p])) ++p;
      if (p >= n) return Fail(lx, t.line, "unterminated text field");
      const std::size_t lineEnd = p;
      // PassLineEnd works on lx.pos, so the local position is handed over and fetched back; this
      // keeps lx.line right across a field of many lines.
      lx.pos = p;
      PassLineEnd(lx);
      p = lx.pos;
      if (p < n && in[p] == ';') {
        t.kind = CifTokenKind::Value;
        t.quoted = true;
        t.text = in.substr(start, lineEnd - start);
        lx.pos = p + 1;
        return t;
      }
    }
  }

  // Quoted value: closes at its quote followed by white space or the end.
  if (c == '\'' || c == '"') {
    const std::size_t start = lx.pos + 1;
    std::size_t p = start;
    for (;;) {
      if (p >= n || IsLineEnd(in[p])) return Fail(lx, t.line, "unterminated quoted value");
      // A quote inside a word does not close the value: in 'O'Brien' the second quote is followed
      // by B and is kept as text. In 'a' b' the value is just a, and b' becomes the next word.
      if (in[p] == c && (p + 1 >= n || IsCifSpace(in[p + 1]))) break;
      ++p;
    }
    t.kind = CifTokenKind::Value;
    t.quoted = true;
    t.text = in.substr(start, p - start);
    lx.pos = p + 1;
    return t;
  }

  // A bare word.
  const std::size_t start = lx.pos;
  while (lx.pos < n && !IsCifSpace(in[lx.pos])) ++lx.pos;
  const std::string_view word = in.substr(start, lx.pos - start);
  t.text = word;
  // The tests run on the whole word. "data_" and "save_" may carry a name, which is cut off after
  // five characters, while "loop_" and "global_" must stand alone: "loop_1" is a plain value.
  if (word[0] == '_') {
    t.kind = CifTokenKind::Tag;
  } else if (CifStartsNoCase(word, "data_")) {
    t.kind = CifTokenKind::Data;
    t.text = word.substr(5);
  } else if (word.size() == 5 && CifStartsNoCase(word, "loop_")) {
    t.kind = CifTokenKind::Loop;
  } else if (word.size() == 7 && CifStartsNoCase(word, "global_")) {
    t.kind = CifTokenKind::Global;
  } else if (CifStartsNoCase(word, "save_")) {
    t.kind = CifTokenKind::Save;
    t.text = word.substr(5);
  } else {
    t.kind = CifTokenKind::Value;
  }
  return t;
}

// Lines are counted from 1 at the start of `input`, so a caller that checks a file piece by piece
// must add the lines before the piece.
bool CheckCifBytes(std::string_view input, std::string& error, int& line) {
  error.clear();
  line = 1;
  const char* p = input.data();
  const std::size_t n = input.size();
  std::size_t lineLength = 0;
  auto tooLong = [&error] {
    char text[96];
    std::snprintf(text, sizeof text, "a line longer than %d characters",
                  static_cast<int>(kCifMaxLineLength));
    error = text;
    return false;
  };
  for (std::size_t i = 0; i < n;) {
    // A run of printable bytes (and bytes above 127) at once.
    std::size_t j = i;
    while (j < n && static_cast<unsigned char>(p[j]) >= 32) ++j;
    // Length is counted in bytes, without the line end; 2048 pass and 2049 are refused.
    lineLength += j - i;
    if (lineLength > kCifMaxLineLength) return tooLong();
    if (j == n) break;
    const unsigned char c = static_cast<unsigned char>(p[j]);
    i = j + 1;
    if (c == '\n' || c == '\r') {
      // The LF of a CR LF pair is taken along, or the pair would count as two lines.
      if (c == '\r' && i < n && p[i] == '\n') ++i;
      ++line;
      lineLength = 0;
      continue;
    }
    // Tab, vertical tab and form feed are the remaining control characters allowed; each adds one
    // to the line length.
    if (c != '\t' && c != '\v' && c != '\f') {
      error = "the file holds bytes that are not text";
      return false;
    }
    if (++lineLength > kCifMaxLineLength) return tooLong();
  }
  return true;
}

bool CifValueNeedsNoQuotes(std::string_view value) {
  if (value.empty()) return false;
  const char c = value[0];
  if (c == '\'' || c == '"' || c == '_' || c == '#' || c == '$' || c == ';' || c == '[' ||
      c == ']')
    return false;
  for (char ch : value)
    if (IsCifSpace(ch)) return false;
  if (CifStartsNoCase(value, "data_") || CifStartsNoCase(value, "save_")) return false;
  // These words are reserved only when they stand alone, which matches the length tests in
  // NextCifToken, so "loop_1" may be written bare.
  if ((value.size() == 5 && CifStartsNoCase(value, "loop_")) ||
      (value.size() == 5 && CifStartsNoCase(value, "stop_")) ||
      (value.size() == 7 && CifStartsNoCase(value, "global_")))
    return false;
  return true;
}

std::string QuoteCifValue(std::string_view value) {
  if (CifValueNeedsNoQuotes(value)) return std::string(value);
  bool lineEnd = false;
  for (char ch : value)
    if (IsLineEnd(ch)) lineEnd = true;
  // A quote closes only when white space follows it.
  auto fits = [&](char q) {
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
      if (value[i] == q && IsCifSpace(value[i + 1])) return false;
    return value.empty() || value.back() != q;
  };
  // A quoted value may not run over a line end, so text with one goes straight to the text field.
  // An empty value ends up here as two single quotes.
  if (!lineEnd && fits('\'')) return "'" + std::string(value) + "'";
  if (!lineEnd && fits('"')) return "\"" + std::string(value) + "\"";
  // The leading line end puts the ';' first on its line, which is what makes it a text field.
  // Nothing follows the closing ';', so the caller must add white space before the next word.
  return "\n;" + std::string(value) + "\n;";
}

namespace {

// The word pushed back comes first; the lexer already stands behind it.
CifToken NextWord(CifParser& p) {
  if (p.hasPending) {
    p.hasPending = false;
    return p.pending;
  }
  return NextCifToken(p.lexer);
}

// There is room for one word only: a second push before NextWord would overwrite the first.
void PushBack(CifParser& p, const CifToken& t) {
  p.pending = t;
  p.hasPending = true;
}

CifEventKind ParserError(CifParser& p, int line, const std::string& what) {
  p.error = what;
  p.line = line;
  return CifEventKind::Error;
}

}  // namespace

// Clears afterStop, so a caller that wants the text before the first data_ line skipped must set
// it after this call.
void StartCifParser(CifParser& parser, std::string_view input, std::size_t pos, int line) {
  StartCifLexer(parser.lexer, input, pos, line);
  parser.hasPending = false;
  parser.inSaveFrame = false;
  parser.inGlobal = false;
  parser.afterStop = false;
  parser.inLoopRows = false;
  parser.loopValues = 0;
  parser.columns.clear();
  parser.values.clear();
  parser.error.clear();
}

// Moves the lexer to the next line that begins with "data_" (leading blanks
// allowed), or to the end.
void SkipToNextBlock(CifParser& p) {
  // The stretch is searched line by line without forming words, so malformed text in it raises no
  // error.
  CifLexer& lx = p.lexer;
  const std::string_view in = lx.input;
  while (lx.pos < in.size()) {
    std::size_t b = lx.pos;
    while (b < in.size() && (in[b] == ' ' || in[b] == '\t')) ++b;
    if (CifStartsNoCase(in.substr(b), "data_")) {
      lx.pos = b;
      return;
    }
    while (lx.pos < in.size() && !IsLineEnd(in[lx.pos])) ++lx.pos;
    PassLineEnd(lx);
  }
}

CifEventKind NextCifEvent(CifParser& p) {
  if (p.afterStop) {
    p.afterStop = false;
    // A word read ahead would come from before the skip.
    p.hasPending = false;
    SkipToNextBlock(p);
  }
  while (p.inLoopRows) {
    CifToken w = NextWord(p);
    if (w.kind == CifTokenKind::Value) {
      // The finished row is cleared only when the next value arrives, so the caller can use
      // `values` after a Row event until it asks for the next event.
      if (p.values.size() == p.columns.size()) p.values.clear();
      p.values.push_back(w);
      ++p.loopValues;
      if (p.values.size() < p.columns.size()) continue;
      if (p.inSaveFrame || p.inGlobal) continue;
      p.line = w.line;
      return CifEventKind::Row;
    }
    // Any word other than a value ends the loop; its count is checked now, and the word itself is
    // put back for the part below.
    p.inLoopRows = false;
    if (w.kind == CifTokenKind::Error) return ParserError(p, w.line, p.lexer.error);
    if (p.loopValues == 0) {
      if (w.kind == CifTokenKind::End) return ParserError(p, p.loopLine, "unterminated loop");
      return ParserError(p, p.loopLine, "a loop without values");
    }
    // Seven values under three names leave one over, which is an error, though two full rows have
    // been handed out by then. The divisor is not zero, because a loop without names is refused
    // when it opens.
    if (p.loopValues % p.columns.size() != 0) {
      char text[128];
      std::snprintf(text, sizeof text, "a loop of %zu data names with %zu values", p.columns.size(),
                    p.loopValues);
      return ParserError(p, p.loopLine, text);
    }
    PushBack(p, w);
  }
  for (;;) {
    CifToken t = NextWord(p);
    p.line = t.line;
    switch (t.kind) {
      case CifTokenKind::End:
        return CifEventKind::End;
      case CifTokenKind::Error:
        return ParserError(p, t.line, p.lexer.error);
      case CifTokenKind::Stop:
        p.afterStop = true;
        return CifEventKind::Stop;
      case CifTokenKind::Data:
        p.inSaveFrame = false;
        p.inGlobal = false;
        p.name = t.text;
        // The lexer stands just after the data_ word even if that word was pushed back, since no
        // more than one word is read ahead. Position and line together can restart a parser inside
        // this block.
        p.blockPos = p.lexer.pos;
        p.blockLine = p.lexer.line;
        return CifEventKind::Block;
      case CifTokenKind::Global:
        p.inSaveFrame = false;
        p.inGlobal = true;
        return CifEventKind::Global;
      case CifTokenKind::Save:
        // A name opens a save frame and the bare word closes it; neither gives an event.
        p.inSaveFrame = !t.text.empty();
        continue;
      case CifTokenKind::Value:
        return ParserError(p, t.line, "a value without a data name");
      case CifTokenKind::Tag: {
        CifToken v = NextWord(p);
        if (v.kind == CifTokenKind::Error) return ParserError(p, v.line, p.lexer.error);
        // The error points at the data name's line, not at the word found in place of the value.
        if (v.kind != CifTokenKind::Value)
          return ParserError(p, t.line, "no value for " + std::string(t.text));
        // The value has been checked for by now, so an item left out here must still be well
        // formed.
        if (p.inSaveFrame || p.inGlobal) continue;
        p.tag = t;
        p.value = v;
        return CifEventKind::Item;
      }
      case CifTokenKind::Loop: {
        p.loopLine = t.line;
        p.columns.clear();
        p.values.clear();
        p.loopValues = 0;
        CifToken w = NextWord(p);
        while (w.kind == CifTokenKind::Tag) {
          p.columns.push_back(w.text);
          w = NextWord(p);
        }
        if (p.columns.empty()) {
          if (w.kind == CifTokenKind::Error) return ParserError(p, w.line, p.lexer.error);
          return ParserError(p, p.loopLine, "loop_ without data names");
        }
        // The word that ended the names is usually the first value. If it is an Error token, the
        // row part finds it again and reports it.
        PushBack(p, w);
        p.inLoopRows = true;
        if (p.inSaveFrame || p.inGlobal) continue;
        p.line = p.loopLine;
        return CifEventKind::Loop;
      }
    }
  }
}
