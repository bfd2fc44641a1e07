/*
 * Picks a face to draw with by sorting the stored name into a kind and trying that kind's
 * substitutes in order. Names are compared in lower case, mostly by their beginning, so "Courier
 * New" counts as a courier face. The caller supplies the installed test, which keeps this code
 * free of any GUI library.
 */
#include "app/base/font_faces.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative char values, which bytes above
  // 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool StartsWithAny(const std::string& lowered, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& p) { return lowered.rfind(p, 0) == 0; });
}

}  // namespace

FaceKind KindOfFace(const std::string& face) {
  const std::string f = Lower(face);
  static const std::vector<std::string> fixed = {"monaco", "courier", "menlo", "andale mono",
                                                  "lucida console", "lucida sans typewriter",
                                                  "consolas", "monospace", "fixed"};
  static const std::vector<std::string> serif = {"times", "new york", "palatino", "georgia",
                                                  "bookman", "new century schoolbook",
                                                  "century", "garamond", "serif"};
  // Fixed width is tested first, and "mono" may stand anywhere, so "DejaVu Sans Mono" is found
  // without its own entry. "Sans Serif" does not begin with "serif" and so falls through to
  // SansSerif.
  if (StartsWithAny(f, fixed) || f.find("mono") != std::string::npos) return FaceKind::FixedWidth;
  if (StartsWithAny(f, serif)) return FaceKind::Serif;
  return FaceKind::SansSerif;
}

std::string DrawingFace(const std::string& stored,
                        const std::function<bool(const std::string&)>& isInstalled) {
  if (!stored.empty() && isInstalled(stored)) return stored;
  static const std::vector<std::string> fixed = {"DejaVu Sans Mono", "Liberation Mono",
                                                  "Courier New", "Monospace"};
  static const std::vector<std::string> courierLike = {"Liberation Mono", "Courier New",
                                                        "DejaVu Sans Mono", "Monospace"};
  static const std::vector<std::string> serif = {"Liberation Serif", "Times New Roman",
                                                  "DejaVu Serif", "Serif"};
  static const std::vector<std::string> sans = {"DejaVu Sans", "Liberation Sans", "Arial", "Sans"};
  const FaceKind kind = KindOfFace(stored);
  const std::vector<std::string>* choices = &sans;
  if (kind == FaceKind::FixedWidth) {
    // The order of substitutes differs: "Courier" tries Liberation Mono first, while "Monaco"
    // tries DejaVu Sans Mono first.
    choices = Lower(stored).rfind("courier", 0) == 0 ? &courierLike : &fixed;
  } else if (kind == FaceKind::Serif) {
    choices = &serif;
  }
  for (const std::string& face : *choices) {
    if (isInstalled(face)) return face;
  }
  // Returned even if isInstalled refused it, so each list must end with the generic name of its
  // kind.
  return choices->back();
}
