#include "model/sg_symbols.h"

#include <cctype>
#include <cstring>
#include <string>

#include "model/sg_error.h"

const SettingSymbolEntry SettingSymbols[kSettingSymbolCount] = {
    {"abc", "abc"}, {"ba-c", "ba-c"}, {"cab", "cab"}, {"-cba", "-cba"}, {"bca", "bca"},
    {"a-cb", "a-cb"}, {"bac", "ba-c"}, {"cba", "-cba"}, {"acb", "a-cb"}, {"-b", "-b"},
    {"b-", "-b"},   {"bb", "-b"},     {"bb", "-b"},   {"-c", "-c"},     {"c-", "-c"},
    {"bc", "-c"},   {"cb", "-c"},     {"-a", "-a"},   {"a-", "-a"},     {"ba", "-a"},
    {"ab", "-a"},   {"b", "b"},       {"c", "c"},     {"a", "a"},
};

namespace {

constexpr size_t kMaxNameLength = 20;
constexpr size_t kMaxExtensionLength = 5;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool Skipped(char c) { return c == '_' || IsSpace(c); }

// Applies one code character; false when `c` is none.
bool ApplyCodeCharacter(char c, SettingRequest* request) {
  switch (c) {
    case '1':
    case '2':
      request->OriginCode = c;
      request->CellCode = c;
      return true;
    case '3':
      request->CellCode = c;
      return true;
    case 'S':
    case 's':
      request->OriginCode = '1';
      return true;
    case 'Z':
    case 'z':
      request->OriginCode = '2';
      return true;
    case 'H':
    case 'h':
      request->AxesCode = 'H';
      return true;
    case 'R':
    case 'r':
      request->AxesCode = 'R';
      return true;
    default:
      return false;
  }
}

// Matches the first vocabulary word that is a prefix of `text` (any case);
// returns its length, 0 when none.
size_t MatchSettingSymbol(const char* text, SettingRequest* request) {
  for (const SettingSymbolEntry& entry : SettingSymbols) {
    size_t n = std::strlen(entry.Symbol);
    size_t i = 0;
    while (i < n && text[i] != '\0' && Lower(text[i]) == entry.Symbol[i]) ++i;
    if (i == n) {
      request->SettingSymbol = entry.Canonical;
      return n;
    }
  }
  return 0;
}

// Copies [begin, end) without blanks and '_' into `out`; false when more
// than `limit` characters remain.
bool CopyCompact(const char* begin, const char* end, size_t limit, std::string* out) {
  out->clear();
  for (const char* p = begin; p != end; ++p) {
    if (Skipped(*p)) continue;
    if (out->size() == limit) return false;
    out->push_back(*p);
  }
  return true;
}

// The number of a Schoenflies symbol (1..230), 0 when the name is none.
// A '^' of the table stands for any one character that is neither a letter
// nor a digit.
int SchoenfliesNumber(const std::string& name) {
  for (int number = 1; number <= 230; ++number) {
    const char* s = SchoenfliesSymbols[number];
    size_t i = 0;
    for (; s[i] != '\0' && i < name.size(); ++i) {
      char c = name[i];
      if (s[i] == '^') {
        if (IsAlpha(c) || IsDigit(c)) break;
      } else if (Lower(s[i]) != Lower(c)) {
        break;
      }
    }
    if (s[i] == '\0' && i == name.size()) return number;
  }
  return 0;
}

// Compares a compacted label alternative with a compacted name, ignoring
// case. A bar of the label ("-3") may be written in the name as "-3" or
// "b3", or after the digit as "3-" or "3b", and for the cubic groups may be
// left out ("3").
bool MatchFrom(const std::string& label, size_t li, const std::string& name, size_t ni, bool cubic) {
  while (li < label.size()) {
    if (label[li] == '-' && li + 1 < label.size() && IsDigit(label[li + 1])) {
      char digit = label[li + 1];
      if (ni < name.size() && (name[ni] == '-' || Lower(name[ni]) == 'b') && ni + 1 < name.size() &&
          name[ni + 1] == digit && MatchFrom(label, li + 2, name, ni + 2, cubic))
        return true;
      if (ni + 1 < name.size() && name[ni] == digit && (name[ni + 1] == '-' || Lower(name[ni + 1]) == 'b') &&
          MatchFrom(label, li + 2, name, ni + 2, cubic))
        return true;
      if (cubic && ni < name.size() && name[ni] == digit && MatchFrom(label, li + 2, name, ni + 1, cubic))
        return true;
      return false;
    }
    if (ni >= name.size() || Lower(label[li]) != Lower(name[ni])) return false;
    ++li;
    ++ni;
  }
  return ni == name.size();
}

// Which alternative of the row's label the name matches: 1 (short symbol),
// 2 (full symbol) or 0. The third alternative is never compared.
int MatchLabel(const TabSgNameRow& row, const std::string& name) {
  const char* p = row.SgLabels;
  bool cubic = row.SgNumber >= 195 && row.SgNumber <= 230;
  for (int alternative = 1; alternative <= 2 && *p != '\0'; ++alternative) {
    std::string label;
    for (; *p != '\0' && *p != '='; ++p)
      if (!Skipped(*p)) label.push_back(*p);
    if (MatchFrom(label, 0, name, 0, cubic)) return alternative;
    if (*p == '=') ++p;
  }
  return 0;
}

enum class FoundBy { Number, ShortSymbol, FullSymbol };

// What the caller asked for, after the name and the extension are merged.
struct Query {
  std::string name;        // H-M name (when number is 0)
  int number = 0;          // known number, or 0
  SettingRequest request;  // merged request
  bool nameGaveOrigin = false;
  char volume = 'A';
};

bool HasThreeAlternatives(const TabSgNameRow& row) {
  const char* first = std::strchr(row.SgLabels, '=');
  return first && std::strchr(first + 1, '=');
}

bool AcceptMonoclinic(const Query& q, const TabSgNameRow& row, const SettingRequest& own, FoundBy found) {
  const SettingRequest& req = q.request;
  if (q.nameGaveOrigin || req.AxesCode != ' ' || std::strlen(req.SettingSymbol) >= 3) return false;
  bool noSetting = req.SettingSymbol[0] == '\0';
  if (found == FoundBy::Number && q.volume == 'I' && noSetting) {
    if ((std::strcmp(own.SettingSymbol, "c") == 0 || std::strcmp(own.SettingSymbol, "-c") == 0) &&
        own.CellCode == ' ')
      return req.CellCode == ' ' || req.CellCode == '1';
    if (HasThreeAlternatives(row))
      return req.CellCode == ' ' || req.CellCode == own.CellCode;
    return false;
  }
  const char* wanted = req.SettingSymbol;
  if (noSetting) {
    switch (found) {
      case FoundBy::Number:
        wanted = "b";
        break;
      case FoundBy::ShortSymbol:
        wanted = (q.volume == 'A' || own.CellCode != ' ') ? "b" : "c";
        break;
      case FoundBy::FullSymbol:
        wanted = own.SettingSymbol;
        break;
    }
  }
  if (std::strcmp(own.SettingSymbol, wanted) != 0) return false;
  char cell = req.CellCode;
  if (cell == ' ' && own.CellCode == '1') cell = '1';
  return (cell == ' ' && found == FoundBy::FullSymbol) || own.CellCode == cell ||
         (own.CellCode == ' ' && cell == '1');
}

bool AcceptOther(const Query& q, const SettingRequest& own, FoundBy found) {
  const SettingRequest& req = q.request;
  if (own.AxesCode == ' ') {
    if (req.AxesCode != ' ') return false;
    switch (req.OriginCode) {
      case ' ':
        if (own.OriginCode != '2' && own.OriginCode != ' ') return false;
        break;
      case '1':
        if (own.OriginCode != '1' && own.OriginCode != ' ') return false;
        break;
      default:
        if (own.OriginCode != '2') return false;
        break;
    }
    if (req.SettingSymbol[0] == '\0') return found != FoundBy::Number || own.SettingSymbol[0] == '\0';
    if (std::strcmp(req.SettingSymbol, own.SettingSymbol) == 0) return true;
    return std::strcmp(req.SettingSymbol, "abc") == 0 && own.SettingSymbol[0] == '\0';
  }
  if (req.OriginCode != ' ' || req.CellCode != ' ' || req.SettingSymbol[0] != '\0') return false;
  if (req.AxesCode != ' ') return req.AxesCode == own.AxesCode;
  return own.AxesCode == (q.volume == 'I' ? 'R' : 'H');
}

// One pass over the table; `belowNumber` limits the rows scanned.
const TabSgNameRow* Scan(const Query& q, int belowNumber, bool* corrupt) {
  for (const TabSgNameRow* row = TabSgName; row->HallSymbol != nullptr; ++row) {
    if (row->SgNumber >= belowNumber) break;
    FoundBy found;
    if (q.number != 0) {
      if (row->SgNumber != q.number) continue;
      found = FoundBy::Number;
    } else {
      int alternative = MatchLabel(*row, q.name);
      if (alternative == 0) continue;
      found = alternative == 1 ? FoundBy::ShortSymbol : FoundBy::FullSymbol;
    }
    SettingRequest own;
    if (ParseSettingExtension(row->Extension, &own) != 0) {
      *corrupt = true;
      return nullptr;
    }
    bool monoclinic = row->SgNumber >= 3 && row->SgNumber <= 15;
    if (monoclinic ? AcceptMonoclinic(q, *row, own, found) : AcceptOther(q, own, found)) return row;
  }
  return nullptr;
}

// The forms of today's tables and files in those of the table of settings:
// "2(1)" for the screw axis 21; "H -3" for R -3 on hexagonal axes; the words
// "{hexagonal axes}" and "{rhombohedral axes}" after a symbol for ":H" and
// ":R". Anything else is left as it stands.
std::string TodaysSymbolForms(const char* symbol) {
  std::string text(symbol);
  char axes = ' ';
  const std::size_t open = text.find('{');
  if (open != std::string::npos) {
    const std::size_t close = text.find('}', open);
    std::string words = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    for (char& c : words) c = Lower(c);
    if (words.find("rhombohedral") != std::string::npos) axes = 'R';
    else if (words.find("hexagonal") != std::string::npos) axes = 'H';
    if (axes != ' ') text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  // 2(1), 6(3): the screw axis without its brackets.
  for (std::size_t i = 1; i + 2 < text.size(); ++i) {
    if (text[i] == '(' && IsDigit(text[i - 1]) && IsDigit(text[i + 1]) && text[i + 2] == ')') {
      text.erase(i + 2, 1);
      text.erase(i, 1);
    }
  }
  // H as the lattice letter: the rhombohedral lattice on hexagonal axes.
  std::size_t first = 0;
  while (first < text.size() && Skipped(text[first])) ++first;
  if (first < text.size() && Lower(text[first]) == 'h' &&
      (first + 1 >= text.size() || !IsAlpha(text[first + 1]))) {
    text[first] = 'R';
    if (axes == 'R') return symbol;  // the two forms disagree: left to fail
    axes = 'H';
  }
  if (axes != ' ') {
    if (text.find(':') == std::string::npos) text += ':';
    text += axes;
  }
  return text;
}

// The older names of the groups whose symbols now carry the double glide
// 'e' (C m c e for C m c a, ...), setting by setting; where one 'e' name
// stands for two settings, the first of them.
const char* OlderNameOfEGlide(const std::string& name) {
  static const char* const kNames[][2] = {
      {"Aem2", "Abm2"}, {"Bme2", "Bma2"}, {"B2em", "B2cm"}, {"C2me", "C2mb"}, {"Cm2e", "Cm2a"},
      {"Ae2m", "Ac2m"}, {"Aea2", "Aba2"}, {"Bbe2", "Bba2"}, {"B2eb", "B2cb"}, {"C2ce", "C2cb"},
      {"Cc2e", "Cc2a"}, {"Ae2a", "Ac2a"}, {"Cmce", "Cmca"}, {"Ccme", "Ccmb"}, {"Aema", "Abma"},
      {"Aeam", "Acam"}, {"Bbem", "Bbcm"}, {"Bmeb", "Bmab"}, {"Cmme", "Cmma"}, {"Aemm", "Abmm"},
      {"Bmem", "Bmcm"}, {"Ccce", "Ccca"}, {"Aeaa", "Abaa"}, {"Bbeb", "Bbcb"}};
  // A full symbol (C 2/m 2/c 21/e) is compared by its short form.
  std::string shortName;
  for (std::size_t i = 0; i < name.size(); ++i) {
    std::size_t j = i;
    while (j < name.size() && IsDigit(name[j])) ++j;
    if (j > i && j < name.size() && name[j] == '/') {
      i = j;
      continue;
    }
    shortName.push_back(name[i]);
  }
  for (const auto& pair : kNames) {
    if (shortName.size() != std::strlen(pair[0])) continue;
    bool same = true;
    for (std::size_t i = 0; i < shortName.size() && same; ++i) same = Lower(shortName[i]) == Lower(pair[0][i]);
    if (same) return pair[1];
  }
  return nullptr;
}

}  // namespace

int ParseSettingExtension(const char* text, SettingRequest* request) {
  *request = SettingRequest{};
  if (text == nullptr) return -1;
  const char* p = text;
  if (ApplyCodeCharacter(*p, request)) {
    ++p;
    p += MatchSettingSymbol(p, request);
  } else {
    p += MatchSettingSymbol(p, request);
    if (ApplyCodeCharacter(*p, request)) ++p;
  }
  return *p == '\0' ? 0 : -1;
}

void AppendSettingCode(char axis, const char* shortSymbol, std::string* out) {
  out->clear();
  if (shortSymbol == nullptr || shortSymbol[0] == '\0') return;
  const char* rest = shortSymbol + 1;
  out->push_back(shortSymbol[0]);
  if (axis == 'a') {
    out->append(rest);
    out->append("11");
  } else if (axis == 'c') {
    out->append("11");
    out->append(rest);
  } else {
    out->push_back('1');
    out->append(rest);
    out->push_back('1');
  }
}

const TabSgNameRow* LookupSpaceGroupName(const char* symbol, int volume) {
  Query q;
  switch (volume) {
    case 0:
    case ' ':
    case 'A':
    case 'a':
      q.volume = 'A';
      break;
    case '1':
    case 'I':
    case 'i':
      q.volume = 'I';
      break;
    default:
      return nullptr;
  }
  if (symbol == nullptr) return nullptr;
  const std::string todays = TodaysSymbolForms(symbol);
  symbol = todays.c_str();

  const char* end = symbol + std::strlen(symbol);
  const char* colon = std::strchr(symbol, ':');
  std::string extension;
  if (!CopyCompact(symbol, colon ? colon : end, kMaxNameLength, &q.name) || q.name.empty()) return nullptr;
  if (colon && !CopyCompact(colon + 1, end, kMaxExtensionLength, &extension)) return nullptr;

  char nameOrigin = ' ', nameAxes = ' ';
  if (q.name.size() >= 2) {
    switch (q.name.back()) {
      case 'S': case 's': nameOrigin = '1'; break;
      case 'Z': case 'z': nameOrigin = '2'; break;
      case 'H': case 'h': nameAxes = 'H'; break;
      case 'R': case 'r': nameAxes = 'R'; break;
      default: break;
    }
    if (nameOrigin != ' ' || nameAxes != ' ') q.name.pop_back();
  }
  q.nameGaveOrigin = nameOrigin != ' ';
  if (const char* older = OlderNameOfEGlide(q.name)) q.name = older;

  if (IsAlpha(q.name[0])) {
    q.number = SchoenfliesNumber(q.name);
  } else {
    int number = 0;
    for (char c : q.name) {
      if (!IsDigit(c)) return nullptr;
      number = number * 10 + (c - '0');
      if (number > 230) return nullptr;
    }
    if (number < 1) return nullptr;
    q.number = number;
  }

  if (ParseSettingExtension(extension.c_str(), &q.request) != 0) return nullptr;
  SettingRequest& req = q.request;
  if (nameOrigin != ' ') {
    if (req.OriginCode != ' ' && req.OriginCode != nameOrigin) return nullptr;
    req.OriginCode = nameOrigin;
  }
  if (nameAxes != ' ') {
    if (req.AxesCode != ' ' && req.AxesCode != nameAxes) return nullptr;
    req.AxesCode = nameAxes;
  }
  if (req.OriginCode != ' ' && req.AxesCode != ' ') return nullptr;

  bool corrupt = false;
  const TabSgNameRow* row = Scan(q, 231, &corrupt);
  if (row == nullptr && !corrupt && q.number == 0 && std::strlen(req.SettingSymbol) <= 2) {
    // Monoclinic names written short: try the full symbols of the unique axes.
    const std::string shortName = q.name;
    bool noSetting = req.SettingSymbol[0] == '\0';
    char firstAxis = q.volume == 'I' ? 'c' : 'b';
    for (const char* s = req.SettingSymbol; *s != '\0'; ++s)
      if (IsAlpha(*s)) {
        firstAxis = *s;
        break;
      }
    struct Attempt { bool use; char axis; std::string base; };
    Attempt attempts[3] = {
        {true, firstAxis, shortName},
        {noSetting, firstAxis == 'b' ? 'c' : 'b', shortName},
        {false, 0, std::string()},
    };
    if (noSetting && shortName.size() >= 2) {
      char last = Lower(shortName.back());
      if (last == 'a' || last == 'b' || last == 'c')
        attempts[2] = {true, last, shortName.substr(0, shortName.size() - 1)};
    }
    for (const Attempt& attempt : attempts) {
      if (!attempt.use) continue;
      std::string rewritten;
      AppendSettingCode(attempt.axis, attempt.base.c_str(), &rewritten);
      if (rewritten.size() > kMaxNameLength) continue;
      q.name = rewritten;
      row = Scan(q, 16, &corrupt);
      if (row != nullptr || corrupt) break;
    }
  }
  if (corrupt) {
    SetSgError("Internal Error: Corrupt TabSgName");
    return nullptr;
  }
  return row;
}
