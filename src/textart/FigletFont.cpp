#include "textart/FigletFont.h"

#include "core/Utf8Decode.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace figlet {
namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r'; }

std::u32string decode(std::string_view line, bool asUtf8) {
  std::u32string out;
  out.reserve(line.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(line.data());
  const auto n = std::ptrdiff_t(line.size());
  for (std::ptrdiff_t i = 0; i < n;) {
    char32_t cp = s[i];
    const int len = asUtf8 && cp >= 0x80 ? utf8::decodeAt(s, n, i, cp) : 1;
    out.push_back(cp);
    i += len > 0 ? len : 1;
  }
  return out;
}

// The file's lines, without their line ends.
std::vector<std::string_view> linesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  lines.reserve(std::size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// A character's row without its end marks: trailing blanks go, then every
// copy of the last character left. As in figlet, a NUL ends the row.
std::u32string rowOf(std::u32string row) {
  if (const std::size_t nul = row.find(U'\0'); nul != std::u32string::npos) row.resize(nul);
  while (!row.empty() && isBlank(row.back())) row.pop_back();
  // The end mark is whatever character comes last, so each row may use its own: "/_\@@" leaves
  // "/_\". A row of nothing but marks becomes empty and is padded later by read.
  if (!row.empty()) {
    const char32_t mark = row.back();
    while (!row.empty() && row.back() == mark) row.pop_back();
  }
  return row;
}

// Base 0 lets strtol take decimal, 0x hexadecimal and leading-zero octal: "0x41 A" gives 65 with 4
// characters used. It fails when there is no number or the number overflows a long. The copy is
// needed because a string_view need not end in NUL.
bool parseNumber(std::string_view text, long& value, std::size_t& used) {
  const std::string s(text);
  errno = 0;
  char* end = nullptr;
  value = std::strtol(s.c_str(), &end, 0);
  used = std::size_t(end - s.c_str());
  return end != s.c_str() && errno == 0;
}

// The order matters: after | come the pairs in rising rank, and the hierarchy rule in smush slices
// this string by position.
constexpr std::u32string_view kBrackets = U"|/\\[]{}()<>";

bool among(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Lays characters one after another into the rows of a line.
class Line {
 public:
  explicit Line(const Font& font)
      : font_(font), rows_(std::size_t(font.height)), edges_(rows_.size(), -1), nuls_(rows_.size(), kNone) {}

  void add(const Rows& ch) {
    width_ = ch.empty() ? 0 : int(ch[0].size());
    const int amount = smushAmount(ch);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      const std::u32string& piece = r < ch.size() ? ch[r] : std::u32string();
      std::u32string& row = rows_[r];
      if (font_.rightToLeft) {
        std::u32string joined = piece;
        for (int k = 0; k < amount; ++k) {
          const std::size_t at = std::size_t(width_ - amount + k);
          if (at < joined.size()) joined[at] = smush(joined[at], charAt(row, k));
        }
        cutAtNothing(joined);
        if (std::size_t(amount) < row.size()) joined += row.substr(std::size_t(amount));
        row = std::move(joined);
      } else {
        // Columns that would fall before the start of the line are lost.
        const int length = int(row.size());
        for (int k = 0; k < amount && k < int(piece.size()); ++k) {
          const int at = length - amount + k;
          if (at >= 0) row[std::size_t(at)] = smush(row[std::size_t(at)], piece[std::size_t(k)]);
        }
        // Only the columns smushed and a nul the row already held may cut
        // it, and only those and the piece move its edge: a long line costs
        // its new columns, not its whole length.
        const std::size_t changed = std::size_t(std::max(length - amount, 0));
        const std::size_t cut = row.find(U'\0', std::min(changed, nuls_[r]));
        if (cut != std::u32string::npos) row.resize(cut);
        const std::size_t kept = row.size();
        if (std::size_t(amount) < piece.size()) row += piece.substr(std::size_t(amount));
        nuls_[r] = row.find(U'\0', kept);
        if (cut != std::u32string::npos && cut < changed) edges_[r] = lastInked(row, row.size(), 0);
        else edges_[r] = lastInked(row, row.size(), changed, edges_[r] < int(changed) ? edges_[r] : -2);
      }
    }
    previousWidth_ = width_;
  }

  std::size_t width() const { return rows_.empty() ? 0 : rows_[0].size(); }

  Rows take() {
    // Hardblanks turn into spaces only now, since until the last character is laid smush must tell
    // them from ordinary blanks. The rows are moved out, so the Line is finished after this.
    for (std::u32string& row : rows_)
      std::replace(row.begin(), row.end(), font_.hardblank, U' ');
    return std::move(rows_);
  }

 private:
  // Where two characters met that may not overlap (only ever blank columns
  // at the edge of the line), the row ends, as figlet's does.
  static void cutAtNothing(std::u32string& row) {
    if (const std::size_t end = row.find(U'\0'); end != std::u32string::npos) row.resize(end);
  }

  static bool blank(char32_t c) { return c == 0 || c == U' '; }

  // The last column before end that is not blank, looking back as far as
  // from; when all of those are, before: the edge known below from, or
  // (given -2) the edge found by looking on to the start.
  static int lastInked(const std::u32string& row, std::size_t end, std::size_t from, int before = -2) {
    for (std::size_t i = end; i > from; --i)
      if (!blank(row[i - 1])) return int(i - 1);
    if (before != -2) return before;
    for (std::size_t i = from; i > 0; --i)
      if (!blank(row[i - 1])) return int(i - 1);
    return -1;
  }

  // NUL for a position outside the string is what stops the edge scans in smushAmount, which have
  // no upper bound of their own.
  static char32_t charAt(const std::u32string& s, int i) {
    return i >= 0 && std::size_t(i) < s.size() ? s[std::size_t(i)] : U'\0';
  }

  // How many columns the character moves into the line: the fewest any
  // row allows.
  int smushAmount(const Rows& ch) const {
    if ((font_.layout & (kFitting | kSmushing)) == 0) return 0;
    const int length = rows_.empty() ? 0 : int(rows_[0].size());
    int most = width_;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      const std::u32string& piece = r < ch.size() ? ch[r] : std::u32string();
      const std::u32string& row = rows_[r];
      char32_t left = 0, right = 0;
      int amount = 0;
      if (font_.rightToLeft) {
        int charEdge = width_;
        while (left = charAt(piece, charEdge), charEdge > 0 && (left == 0 || left == U' ')) --charEdge;
        int lineEdge = 0;
        while (right = charAt(row, lineEdge), right == U' ') ++lineEdge;
        amount = lineEdge + width_ - 1 - charEdge;
      } else {
        // The last column that is not blank, else the first.
        const int lineEdge = std::max(edges_[r], 0);
        left = charAt(row, lineEdge);
        int charEdge = 0;
        while (right = charAt(piece, charEdge), right == U' ') ++charEdge;
        amount = charEdge + length - 1 - lineEdge;
      }
      if (left == 0 || left == U' ') ++amount;
      else if (right != 0 && smush(left, right) != 0) ++amount;
      most = std::min(most, amount);
    }
    return most;
  }

  // The one character two overlapping ones become; 0 when they may not
  // overlap.
  char32_t smush(char32_t left, char32_t right) const {
    // Blanks give way before any width or rule is looked at, so fitting alone can still close up
    // blank columns.
    if (left == U' ') return right;
    if (right == U' ') return left;
    // A character one column wide or less never overlaps another.
    if (previousWidth_ < 2 || width_ < 2) return 0;
    const int rules = font_.layout;
    if ((rules & kSmushing) == 0) return 0;
    const char32_t hard = font_.hardblank;
    // Smushing with no rule bit set lets any two characters overlap. A hardblank yields to the
    // other; else the newly added character wins, which is the right one, or the left one in a
    // right-to-left font.
    if ((rules & 63) == 0) {
      if (left == hard) return right;
      if (right == hard) return left;
      return font_.rightToLeft ? left : right;
    }
    if ((rules & kHardblank) && left == hard && right == hard) return left;
    // Past the hardblank rule, a hardblank blocks every overlap, so the rules below see only
    // visible characters.
    if (left == hard || right == hard) return 0;
    if ((rules & kEqual) && left == right) return left;
    if (rules & kUnderscore) {
      if (left == U'_' && among(right, kBrackets)) return right;
      if (right == U'_' && among(left, kBrackets)) return left;
    }
    if (rules & kHierarchy) {
      static constexpr std::u32string_view kClasses[] = {U"|", U"/\\", U"[]", U"{}", U"()", U"<>"};
      for (std::size_t i = 0; i + 1 < std::size(kClasses); ++i) {
        // What ranks above class i starts at 1 + 2 * i: for i = 1, the class /\, it is position 3,
        // "[]{}()<>". So / meeting [ leaves [, while two of one class match nothing here.
        const std::u32string_view later = kBrackets.substr(1 + 2 * i);
        if (among(left, kClasses[i]) && among(right, later)) return right;
        if (among(right, kClasses[i]) && among(left, later)) return left;
      }
    }
    if (rules & kOppositePair) {
      const std::u32string pair{left, right};
      if (pair == U"[]" || pair == U"][" || pair == U"{}" || pair == U"}{" || pair == U"()" || pair == U")(")
        return U'|';
    }
    if (rules & kBigX) {
      if (left == U'/' && right == U'\\') return U'|';
      if (left == U'\\' && right == U'/') return U'Y';
      if (left == U'>' && right == U'<') return U'X';
    }
    return 0;
  }

  static constexpr std::size_t kNone = std::u32string::npos;

  const Font& font_;
  Rows rows_;
  // Left to right: each row's last column that is not blank (-1 for none),
  // and its first nul (kNone for none).
  std::vector<int> edges_;
  std::vector<std::size_t> nuls_;
  int width_ = 0;
  int previousWidth_ = 0;
};

}  // namespace

std::optional<Font> read(std::string_view bytes, std::string& why, const std::u32string* only) {
  const bool toilet = bytes.starts_with("tlf2a");
  if (!bytes.starts_with("flf2a") && !toilet) {
    why = "it is no FIGlet font (it does not start with flf2a)";
    return std::nullopt;
  }
  // Bytes all below 0x80 are UTF-8 at once.
  const bool ascii = std::none_of(bytes.begin(), bytes.end(), [](char b) { return (std::uint8_t(b) & 0x80) != 0; });
  const bool asUtf8 = toilet || ascii || !utf8::firstInvalidAt(bytes);
  const std::vector<std::string_view> lines = linesOf(bytes);
  const std::u32string header = decode(lines[0], asUtf8);
  if (header.size() < 6) {
    why = "its first line ends before the font's hardblank";
    return std::nullopt;
  }
  Font font;
  font.hardblank = header[5];
  // The numbers after the hardblank, as many as are given.
  std::string numbers;
  for (char32_t c : header.substr(6)) numbers.push_back(c < 0x80 ? char(c) : '?');
  std::vector<long> fields;
  for (std::string_view rest = numbers; fields.size() < 8;) {
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
    long value = 0;
    std::size_t used = 0;
    if (rest.empty() || !parseNumber(rest, value, used)) break;
    fields.push_back(value);
    rest.remove_prefix(used);
  }
  if (fields.size() < 5) {
    why = "its first line lacks the height, baseline, width, layout and comment count";
    return std::nullopt;
  }
  const long height = fields[0], comments = fields[4], old = fields[3];
  if (height < 1 || height > 1000 || comments < 0) {
    why = "its first line gives a height of " + std::to_string(height) + " and " + std::to_string(comments) +
          " lines of comment";
    return std::nullopt;
  }
  font.height = int(height);
  font.baseline = int(fields[1]);
  font.rightToLeft = fields.size() > 5 && fields[5] == 1;
  if (fields.size() > 6) font.layout = int(fields[6] & 255);
  else font.layout = old == 0 ? kFitting : old < 0 ? 0 : int((old & 31) | kSmushing);

  // A font that ends early has the rest of its rows blank and the rest of
  // its required characters empty, as in figlet.
  std::size_t at = 1 + std::size_t(comments);
  std::u32string wanted;
  if (only) {
    wanted = *only + U" ";
    wanted.push_back(U'\0');
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  }
  auto takeCharacter = [&](long code) {
    if (only && (code < 0 || !std::binary_search(wanted.begin(), wanted.end(), char32_t(code)))) {
      at += std::size_t(font.height);
      return;
    }
    Rows rows;
    std::size_t width = 0;
    for (int r = 0; r < font.height; ++r, ++at) {
      rows.push_back(at < lines.size() ? rowOf(decode(lines[at], asUtf8)) : std::u32string());
      width = std::max(width, rows.back().size());
    }
    for (std::u32string& row : rows) row.resize(width, U' ');
    if (code >= 0) font.characters[code] = std::move(rows);
  };
  static constexpr long kGerman[] = {196, 214, 220, 228, 246, 252, 223};
  for (long code = 32; code <= 126; ++code) takeCharacter(code);
  for (long code : kGerman) takeCharacter(code);
  // Code-tagged characters, until the file ends or a line gives no code.
  while (at < lines.size()) {
    long code = 0;
    std::size_t used = 0;
    std::string_view tag = lines[at];
    while (!tag.empty() && (tag[0] == ' ' || tag[0] == '\t')) tag.remove_prefix(1);
    if (!parseNumber(tag, code, used)) break;
    ++at;
    takeCharacter(code);
  }
  return font;
}

Rows letter(const Font& font, std::u32string_view text, std::size_t widest) {
  Line line(font);
  static const Rows kNone;
  for (char32_t c : text) {
    // Tested before each character, so the result can exceed widest by the last one added. The
    // caller can tell from that width that the lettering was cut short.
    if (line.width() > widest) break;
    // A tab has to become a space before the next test, which would skip it as a control
    // character.
    if (c == U'\t') c = U' ';
    if (c < U' ' || c == 127) continue;
    auto found = font.characters.find(long(c));
    if (found == font.characters.end()) found = font.characters.find(0);
    line.add(found == font.characters.end() ? kNone : found->second);
  }
  return line.take();
}

}  // namespace figlet
