// The words of a CIF file (CIF 1.1 syntax): data names, values (bare,
// quoted or text fields), the reserved words data_, loop_, global_, save_,
// and the "#END" line that ends a block. Shared by the CIF reader and the
// writer's quoting rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class CifTokenKind {
  End,      // end of the input
  Tag,      // a data name: "_cell_length_a"
  Value,    // a value; `quoted` for '...', "..." and ;-text fields
  Loop,     // loop_
  Data,     // data_NAME: text holds NAME
  Global,   // global_
  Save,     // save_NAME or save_: text holds NAME (empty for the closing save_)
  Stop,     // a line that begins with "#END" (any case)
  Error,    // malformed input: the lexer's error text says what
};

struct CifToken {
  CifTokenKind kind = CifTokenKind::End;
  std::string_view text;  // points into the input
  bool quoted = false;
  int line = 0;           // 1-based line where the word starts
};

// A position in a CIF text held in memory whole.
struct CifLexer {
  std::string_view input;
  std::size_t pos = 0;
  int line = 1;
  std::string error;      // set with an Error token
};

// Longest line the reader takes (CIF 1.1 allows 2048 characters).
constexpr std::size_t kCifMaxLineLength = 2048;

void StartCifLexer(CifLexer& lexer, std::string_view input, std::size_t pos = 0, int line = 1);

// The next word. White space is blank, tab, line feed, carriage return,
// vertical tab and form feed. A quoted value ends at its own quote character
// followed by white space or the end of the line (so O5' and 'O'Brien' are
// read whole); a text field runs from ';' at the start of a line to the next
// line that begins with ';'. Bytes above 127 belong to the word they stand
// in. Comments run from '#' to the end of the line.
CifToken NextCifToken(CifLexer& lexer);

// Checks the raw bytes of a file: no NUL or other control characters than
// white space, no line longer than kCifMaxLineLength. Empty `error` when
// the text is acceptable; otherwise the line number is in `line`.
bool CheckCifBytes(std::string_view input, std::string& error, int& line);

// Whether `value` can be written bare (not a reserved word, no white space,
// does not begin with a quote, '_', '#', '$', ';', '[' or ']', not empty).
bool CifValueNeedsNoQuotes(std::string_view value);

// `value` as the writer puts it: bare when it can be, else between single
// quotes, double quotes, or as a text field, whichever CIF 1.1 allows.
std::string QuoteCifValue(std::string_view value);

// The grammar above the words: data blocks, items and loops (the data names,
// then row by row), one event at a time. Malformed structure (a data name without a value, a value without a
// data name, a loop without data names or values, a loop whose values do
// not fill its last row) is an Error event with the parser's error text.
enum class CifEventKind {
  End,        // end of the input
  Block,      // data_NAME: `name`, the block's first line in `line`
  Global,     // global_ (its content is passed over)
  Stop,       // a "#END" line
  Item,       // `tag` and `value`
  Loop,       // a loop's data names: `columns`; its rows follow
  Row,        // one row of the loop: `values`, as many as it has columns
  Error,      // `error` and `line` say what and where
};

struct CifParser {
  CifLexer lexer;
  CifToken pending;             // a word read ahead
  bool hasPending = false;
  bool inSaveFrame = false;
  bool inGlobal = false;
  bool afterStop = false;       // a "#END" line: nothing is read up to the next data_
  // The current event.
  std::string_view name;
  CifToken tag;
  CifToken value;
  std::vector<std::string_view> columns;
  std::vector<CifToken> values;
  bool inLoopRows = false;      // between a Loop event and the end of its rows
  std::size_t loopValues = 0;   // values of the loop so far
  int loopLine = 0;
  std::string error;
  int line = 0;
  std::size_t blockPos = 0;     // input position just after a data_ word
  int blockLine = 0;
};

void StartCifParser(CifParser& parser, std::string_view input, std::size_t pos = 0, int line = 1);
CifEventKind NextCifEvent(CifParser& parser);
