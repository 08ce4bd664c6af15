#include "core/ColourWrite.h"

#include "core/ColourArt.h"
#include "core/Utf8Encode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <vector>

namespace colour {
namespace {

constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kAnsiFile = 1;
constexpr std::uint8_t kBinaryText = 5;
constexpr std::uint8_t kXBinData = 6;
constexpr int kWidestBin = 2 * 255;  // the record's file type is half the width, in a byte
constexpr std::size_t kFontNameSize = 22;
constexpr char kEscape = '\x1B';

// ANSI's colour for each PC colour 0-7: kAnsiToPc turned round.
constexpr std::array<std::uint8_t, 8> kPcToAnsi = [] {
  std::array<std::uint8_t, 8> out{};
  for (std::uint8_t ansi = 0; ansi < 8; ++ansi) out[kAnsiToPc[ansi]] = ansi;
  return out;
}();

bool endsWith(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A row's codes and attributes, empty cells as spaces; a plain grid's in
// the default colours.
struct Row {
  std::vector<std::uint8_t> codes, attributes;
  void read(const CellGrid& art, int row) {
    const auto cols = std::size_t(art.cols());
    codes.resize(cols);
    art.copyRow(row, 1, art.cols(), codes.data());
    if (const std::uint8_t* a = art.rowAttributes(row)) attributes.assign(a, a + cols);
    else attributes.assign(cols, kDefaultAttribute);
  }
};

void putNumber(std::string& out, int n) { out += std::to_string(n); }

int digits(int n) {
  int d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

// The shortest SGR sequence that turns attribute `from` into `to`, or none
// when they are one. Bold and blink can only be ended by a reset, which
// may also be the shorter way to the default colours.
std::string sgr(std::uint8_t from, std::uint8_t to) {
  if (from == to) return std::string();
  const auto add = [](std::string& s, int v) {
    if (!s.empty()) s += ';';
    putNumber(s, v);
  };
  const bool boldFrom = (from & 0x08) != 0, boldTo = (to & 0x08) != 0;
  const bool blinkFrom = (from & 0x80) != 0, blinkTo = (to & 0x80) != 0;
  const int fgTo = to & 7, bgTo = (to >> 4) & 7;
  std::string reset = "0";
  if (boldTo) add(reset, 1);
  if (blinkTo) add(reset, 5);
  if (fgTo != (kDefaultAttribute & 7)) add(reset, 30 + kPcToAnsi[std::size_t(fgTo)]);
  if (bgTo != (kDefaultAttribute >> 4)) add(reset, 40 + kPcToAnsi[std::size_t(bgTo)]);
  std::string params = reset;
  if ((!boldFrom || boldTo) && (!blinkFrom || blinkTo)) {
    std::string kept;
    if (boldTo && !boldFrom) add(kept, 1);
    if (blinkTo && !blinkFrom) add(kept, 5);
    if (fgTo != (from & 7)) add(kept, 30 + kPcToAnsi[std::size_t(fgTo)]);
    if (bgTo != ((from >> 4) & 7)) add(kept, 40 + kPcToAnsi[std::size_t(bgTo)]);
    if (kept.size() <= reset.size()) params = kept;
  }
  return std::string{kEscape, '['} + params + 'm';
}

// What ANSI reads as a control rather than a glyph, in the readers here
// and in the scene's viewers: a lone escape is dropped by some.
const char* ansiControl(std::uint8_t code) {
  switch (code) {
    case '\t': return "a tab";
    case '\n': return "a line feed";
    case '\r': return "a carriage return";
    case 0x1A: return "the end of the file";
    case 0x1B: return "the start of an escape sequence";
    default: return nullptr;
  }
}

bool defaultBlank(const Row& row, int i) {
  return row.attributes[std::size_t(i)] == kDefaultAttribute && row.codes[std::size_t(i)] == ' ';
}

std::optional<std::string> ansiText(const CellGrid& art, std::string* refusal) {
  const int cols = art.cols();
  std::string out;
  out.reserve(art.cellCount() + 2 * std::size_t(art.rows()) + 16);
  std::uint8_t pen = kDefaultAttribute;
  const auto cell = [&](const Row& row, int i) {
    out += sgr(pen, row.attributes[std::size_t(i)]);
    pen = row.attributes[std::size_t(i)];
    out += char(row.codes[std::size_t(i)]);
  };
  Row row;
  bool afterFull = false;
  for (int r = 1; r <= art.rows(); ++r) {
    row.read(art, r);
    for (int i = 0; i < cols; ++i) {
      if (const char* what = ansiControl(row.codes[std::size_t(i)])) {
        const std::uint8_t code = row.codes[std::size_t(i)];
        const utf8::Encoded& glyph = utf8::table()[code];
        *refusal = "Row " + std::to_string(r) + ", column " + std::to_string(i + 1) + " holds " +
                   std::string(glyph.bytes, glyph.size) + " (code " + std::to_string(code) +
                   "), which ANSI reads as " + what + ": .BIN and .XB keep every code";
        return std::nullopt;
      }
    }
    // Cells from 0 to end are written; the default blanks after it are
    // left to the line end.
    int end = cols;
    while (end > 0 && defaultBlank(row, end - 1)) --end;
    // A row after a full one starts with a character, which takes it to
    // this row however the screen wraps; the last row needs one to be a row.
    const bool printFirst = afterFull || (r == art.rows() && end == 0);
    if (printFirst && end == 0) end = 1;
    for (int i = 0; i < end;) {
      if (!defaultBlank(row, i) || (i == 0 && printFirst)) {
        cell(row, i++);
        continue;
      }
      int n = 1;
      while (i + n < end && defaultBlank(row, i + n)) ++n;
      const std::uint8_t next = row.attributes[std::size_t(i + n)];  // end is no default blank
      const std::size_t forward = 3 + std::size_t(digits(n)) + sgr(pen, next).size();
      const std::size_t spaces =
          sgr(pen, kDefaultAttribute).size() + std::size_t(n) + sgr(kDefaultAttribute, next).size();
      if (forward < spaces) {
        out += kEscape;
        out += '[';
        putNumber(out, n);
        out += 'C';
        i += n;
      } else {
        for (const int stop = i + n; i < stop;) cell(row, i++);
      }
    }
    afterFull = end == cols;
    if (!afterFull) out += "\r\n";
  }
  out += std::string{kEscape, '[', '0', 'm'};
  return out;
}

std::optional<std::string> binText(const CellGrid& art, std::string* refusal) {
  if (art.cols() % 2 != 0 || art.cols() > kWidestBin) {
    *refusal = art.cols() % 2 != 0
                   ? "Binary text is as wide as its record says, in pairs of columns: this picture is " +
                         std::to_string(art.cols()) + " columns wide, and needs an even width"
                   : "Binary text's record gives at most 510 columns: this picture is " +
                         std::to_string(art.cols()) + " columns wide";
    return std::nullopt;
  }
  std::string out;
  out.reserve(2 * art.cellCount());
  Row row;
  for (int r = 1; r <= art.rows(); ++r) {
    row.read(art, r);
    for (std::size_t i = 0; i < row.codes.size(); ++i) {
      out += char(row.codes[i]);
      out += char(row.attributes[i]);
    }
  }
  return out;
}

void putLe16(std::string& out, int v) {
  out += char(std::uint8_t(v & 0xFF));
  out += char(std::uint8_t((v >> 8) & 0xFF));
}

// One row's cells in XBin's runs, each of 1 to 64 cells: 0 gives every
// character and attribute, 1 one character for the run, 2 one attribute,
// 3 both. The cheapest runs are found cell by cell, keeping for each kind
// the cheapest way to end a cell in a run of that kind. Runs stay within
// the row, as the format's own writers keep them.
class RunCoder {
 public:
  void code(const Row& row, std::string& out) {
    const std::size_t n = row.codes.size();
    cost_.resize(n);
    length_.resize(n);
    from_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      int cheapest = 0;
      if (i > 0)
        for (int t = 1; t < 4; ++t)
          if (cost_[i - 1][std::size_t(t)] < cost_[i - 1][std::size_t(cheapest)]) cheapest = t;
      for (int s = 0; s < 4; ++s) {
        const auto k = std::size_t(s);
        int best = INT_MAX;
        if (i == 0) {
          best = kStart[k] + kEach[k];
          from_[i][k] = kNone;
          length_[i][k] = 1;
        } else {
          best = cost_[i - 1][std::size_t(cheapest)] + kStart[k] + kEach[k];
          from_[i][k] = std::int8_t(cheapest);
          length_[i][k] = 1;
          const bool sameChar = row.codes[i] == row.codes[i - 1];
          const bool sameAttribute = row.attributes[i] == row.attributes[i - 1];
          const bool joins = s == 0 || (s == 1 && sameChar) || (s == 2 && sameAttribute) ||
                             (s == 3 && sameChar && sameAttribute);
          if (joins && length_[i - 1][k] < kLongest && cost_[i - 1][k] + kEach[k] <= best) {
            best = cost_[i - 1][k] + kEach[k];
            from_[i][k] = kJoined;
            length_[i][k] = std::uint8_t(length_[i - 1][k] + 1);
          }
        }
        cost_[i][k] = best;
      }
    }
    // Back from the last cell, run by run.
    runs_.clear();
    int s = 0;
    for (int t = 1; t < 4; ++t)
      if (cost_[n - 1][std::size_t(t)] < cost_[n - 1][std::size_t(s)]) s = t;
    for (std::size_t end = n; end > 0;) {
      const std::size_t len = length_[end - 1][std::size_t(s)];
      const std::size_t first = end - len;
      runs_.push_back({first, len, s});
      s = from_[first][std::size_t(s)];
      end = first;
    }
    for (auto it = runs_.rbegin(); it != runs_.rend(); ++it) {
      const Run& run = *it;
      out += char(std::uint8_t(run.kind << 6 | int(run.length - 1)));
      const bool oneChar = run.kind == 1 || run.kind == 3, oneAttribute = run.kind == 2 || run.kind == 3;
      if (oneChar) out += char(row.codes[run.first]);
      if (oneAttribute) out += char(row.attributes[run.first]);
      for (std::size_t i = run.first; i < run.first + run.length; ++i) {
        if (!oneChar) out += char(row.codes[i]);
        if (!oneAttribute) out += char(row.attributes[i]);
      }
    }
  }

 private:
  static constexpr std::array<int, 4> kStart = {1, 2, 2, 3};  // the run's byte and what it gives once
  static constexpr std::array<int, 4> kEach = {2, 1, 1, 0};   // what each cell adds
  static constexpr int kLongest = 64;
  static constexpr std::int8_t kNone = -1, kJoined = 4;
  struct Run {
    std::size_t first, length;
    int kind;
  };
  std::vector<std::array<int, 4>> cost_;
  std::vector<std::array<std::uint8_t, 4>> length_;
  std::vector<std::array<std::int8_t, 4>> from_;
  std::vector<Run> runs_;
};

std::string xbinText(const CellGrid& art) {
  enum : std::uint8_t { kHasPalette = 1, kHasFont = 2, kCompressed = 4, kNonBlink = 8 };
  const Look& look = art.look();
  std::string raw, runs;
  raw.reserve(2 * art.cellCount());
  RunCoder coder;
  Row row;
  for (int r = 1; r <= art.rows(); ++r) {
    row.read(art, r);
    for (std::size_t i = 0; i < row.codes.size(); ++i) {
      raw += char(row.codes[i]);
      raw += char(row.attributes[i]);
    }
    coder.code(row, runs);
  }
  const bool compressed = runs.size() < raw.size();
  const bool ownPalette = look.palette != kVgaPalette;
  std::uint8_t flags = 0;
  if (ownPalette) flags |= kHasPalette;
  if (look.hasOwnFont()) flags |= kHasFont;
  if (compressed) flags |= kCompressed;
  if (look.ice) flags |= kNonBlink;
  std::string out("XBIN\x1A", 5);
  putLe16(out, art.cols());
  putLe16(out, art.rows());
  out += char(look.hasOwnFont() ? look.fontHeight : 16);
  out += char(flags);
  if (ownPalette)
    for (const Rgb& colour : look.palette)
      for (const std::uint8_t v : colour) out += char(v >> 2);
  if (look.hasOwnFont()) out.append(look.font.begin(), look.font.end());
  out += compressed ? runs : raw;
  return out;
}

// The record to follow the art's bytes in the form.
sauce::Record recordFor(const CellGrid& art, ArtForm form, const sauce::Record* kept, const NewRecord& made,
                        std::size_t textSize) {
  sauce::Record record = kept ? *kept : sauce::Record::made(made.date);
  if (!kept) {
    const std::pair<sauce::Field, const std::string*> fields[] = {
        {sauce::Field::Title, &made.title}, {sauce::Field::Author, &made.author}, {sauce::Field::Group, &made.group}};
    for (const auto& [field, text] : fields) record.setField(field, text->substr(0, sauce::fieldSize(field)));
  }
  const Look& look = art.look();
  std::uint8_t data = kCharacterData, file = kAnsiFile;
  if (form == ArtForm::Bin) data = kBinaryText, file = std::uint8_t(art.cols() / 2);
  if (form == ArtForm::XBin) data = kXBinData, file = 0;
  // Another type's fields mean other things: they start again from
  // nothing, but for the flags character and binary text share.
  bool fresh = !kept;
  if (record.dataType() != data || (form != ArtForm::Bin && record.fileType() != file)) {
    for (int n = 1; n <= 4; ++n) record.setInfo(n, 0);
    const bool sameFlags = (record.dataType() == kCharacterData || record.dataType() == kBinaryText) &&
                           (data == kCharacterData || data == kBinaryText);
    if (!sameFlags) {
      record.setFlags(0);
      fresh = true;
    }
  }
  record.setType(data, file);
  if (form == ArtForm::Ansi) record.setSize(art.cols(), art.rows());
  // Binary text's width is its file type; ansilove takes it from TInfo1,
  // which the format leaves unused, so both say it.
  if (form == ArtForm::Bin) {
    record.setInfo(1, std::uint16_t(art.cols()));
    record.setInfo(2, std::uint16_t(std::min(art.rows(), 0xFFFF)));
  }
  if (form != ArtForm::XBin) {
    std::uint8_t flags = record.flags();
    flags = std::uint8_t(look.ice ? flags | 1 : flags & ~1);
    // Letter spacing: 1 for 8 pixels, 2 for 9; a record's "no preference"
    // stays for 8 pixels, the preference then meant.
    const int spacing = (flags >> 1) & 3;
    const int wanted = look.nineColumns ? 2 : (spacing == 0 && !fresh ? 0 : 1);
    flags = std::uint8_t((flags & ~0x06) | wanted << 1);
    record.setFlags(flags);
  }
  if (record.fontName() != look.fontName) record.setFontName(look.fontName.substr(0, kFontNameSize));
  record.setFileSize(std::uint32_t(std::min<std::size_t>(textSize, UINT32_MAX)));
  return record;
}

std::string leftOutOf(const CellGrid& art, ArtForm form) {
  const Look& look = art.look();
  if (form == ArtForm::XBin) return look.nineColumns ? "its 9-pixel letter spacing" : "";
  const bool palette = look.palette != kVgaPalette, font = look.hasOwnFont();
  if (palette && font) return "its own palette and font";
  if (palette) return "its own palette";
  if (font) return "its own font";
  return "";
}

}  // namespace

std::optional<ArtForm> artFormOf(std::string_view fileName) {
  if (endsWith(fileName, ".ans")) return ArtForm::Ansi;
  if (endsWith(fileName, ".bin")) return ArtForm::Bin;
  if (endsWith(fileName, ".xb")) return ArtForm::XBin;
  return std::nullopt;
}

Written writeArt(const CellGrid& art, ArtForm form, const sauce::Record* record, const NewRecord& made) {
  Written w;
  std::optional<std::string> text;
  switch (form) {
    case ArtForm::Ansi: text = ansiText(art, &w.message); break;
    case ArtForm::Bin: text = binText(art, &w.message); break;
    case ArtForm::XBin: text = xbinText(art); break;
  }
  if (!text) return w;
  const sauce::Record written = recordFor(art, form, record, made, text->size());
  const std::string& after = written.bytes();
  if (after.empty() || after.front() != sauce::kEndOfFile) *text += sauce::kEndOfFile;
  *text += after;
  w.bytes = std::move(text);
  w.leftOut = leftOutOf(art, form);
  return w;
}

WrittenFile writeArtFile(const CellGrid& art, ArtForm form, const sauce::Record* record, const NewRecord& made,
                         const std::string& path, safefile::Options options) {
  Written w = writeArt(art, form, record, made);
  WrittenFile out;
  out.leftOut = w.leftOut;
  if (!w.bytes) {
    out.why = w.message;
    out.refused = true;
    return out;
  }
  const safefile::Result r = safefile::writeFile(path, *w.bytes, options);
  out.whole = r.error == 0;
  if (!out.whole) {
    out.why = r.why;
    out.damage = r.damage;
    out.refused = r.refused;
  } else {
    out.bytes = std::move(*w.bytes);
  }
  return out;
}

}  // namespace colour
