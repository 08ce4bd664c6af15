#pragma once
// The SAUCE record the text-art world ends its files with: an end-of-file
// mark (0x1A), an optional comment block ("COMNT" and lines of 64 bytes),
// then the 128 bytes of "SAUCE00" and its fields. The record is not part
// of the picture: it is taken off when a file is read and kept as its
// bytes, so a save writes back exactly what was read, fields no program
// here understands included. Needs no Qt: the commands read files with it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sauce {

inline constexpr std::size_t kRecordSize = 128;
inline constexpr std::size_t kCommentSize = 64;
inline constexpr std::size_t kMaxComments = 255;
inline constexpr char kEndOfFile = '\x1A';

// The fields a person edits, each a fixed count of code page 437 bytes
// padded with spaces.
enum class Field { Title, Author, Group, Date };
std::size_t fieldSize(Field field);

class Record {
 public:
  // A record for a picture that had none: the end-of-file mark, no
  // comments, character data of the ASCII type and the given date
  // (CCYYMMDD, as the record keeps it), every other field blank.
  static Record made(std::string_view date);
  // The same, giving the picture's width and rows.
  static Record made(std::string_view date, int width, int rows);
  // The record whose bytes (the mark if any, the comment block if any and
  // the 128 bytes of the record) these are, if they are one.
  static std::optional<Record> fromBytes(std::string bytes);

  // What the file holds after the picture's text, as it was read or edited.
  const std::string& bytes() const { return bytes_; }

  // A field's bytes without the spaces (or NULs) that pad it.
  std::string field(Field field) const;
  // False, with no change, for more bytes than the field takes.
  bool setField(Field field, std::string_view cp437);

  // The comment lines, each without its padding.
  std::vector<std::string> comments() const;
  // False, with no change, for a line longer than 64 bytes or more than
  // 255 lines. No lines removes the block.
  bool setComments(const std::vector<std::string>& lines);

  // The size the record gives its file, the picture's text alone.
  std::uint32_t fileSize() const;
  void setFileSize(std::uint32_t size);

  std::uint8_t dataType() const { return byte(94); }
  std::uint8_t fileType() const { return byte(95); }
  std::uint16_t info(int n) const;  // TInfo1..TInfo4
  // TFlags: for character and binary text, bit 0 non-blink (iCE colours),
  // bits 1-2 the letter spacing (1: 8 pixels, 2: 9 pixels).
  std::uint8_t flags() const { return byte(105); }
  // Whether the record's type gives the picture's width and rows in TInfo1
  // and TInfo2: the character pictures of the text, ANSI and related types.
  bool givesSize() const;
  // The picture's width, where the type gives one; none when unset.
  std::optional<int> width() const;
  // Where the type gives them, the picture's width and rows; counts past
  // what the fields hold are kept at 65535.
  void setSize(int width, int rows);
  // The font the picture is meant to be shown in (TInfoS), as its bytes.
  std::string fontName() const;
  // False, with no change, for more than the field's 22 bytes; padded with NULs.
  bool setFontName(std::string_view cp437);
  // What the file holds: a data type and file type the format defines, for
  // a record that is to follow another form of the picture.
  void setType(std::uint8_t dataType, std::uint8_t fileType);
  void setInfo(int n, std::uint16_t value);  // TInfo1..TInfo4
  void setFlags(std::uint8_t flags);
  // "Character, ANSI": the data type and file type in words.
  std::string typeName() const;

  // How long the text before the record was when it was read: a save of
  // another length gives the record the new size.
  std::size_t textSize = 0;
  // Whether that text ended with a line end, which a save then writes too.
  bool textEndsLine = true;

  bool operator==(const Record&) const = default;

 private:
  explicit Record(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t recordAt() const { return bytes_.size() - kRecordSize; }
  std::uint8_t byte(std::size_t at) const { return std::uint8_t(bytes_[recordAt() + at]); }
  std::size_t commentsAt() const;
  std::string bytes_;
};

struct Split {
  std::string_view text;  // the picture's bytes: the whole file when there is no record
  std::optional<Record> record;
  // Why an end that looks like a record was kept as bytes of the picture,
  // said of the record ("it is 120 bytes long, not 128"); empty otherwise.
  std::string damage;
};
// The file's bytes as the picture's text and its record. An end is taken
// for a record only when it is one: "SAUCE" with the version "00", a data
// type and a file type the format defines, a file size no larger than the
// text before it, and its comment block where it says. Anything else is
// text of the picture.
Split split(std::string_view bytes);
// split for a file read a piece at a time, from its end alone: end is the
// last kTailSize bytes of a file of size bytes (or all of it when it is
// shorter). The record, its text size and the damage are split's of the
// whole file; text is the part of end before the record. The longest
// record and a byte: the text's last byte tells whether it ends a line.
inline constexpr std::size_t kTailSize = 2 + 5 + kMaxComments * kCommentSize + kRecordSize;
Split splitTail(std::string_view end, std::uint64_t size);

// The picture's text, each row followed by lineEnd as a save writes it,
// then the record: the last line end left off when the text read had none,
// and the record's file size made the text's when the text is not as long
// as the one it was read with.
std::string append(std::string text, const Record& record, std::string_view lineEnd);

// A file's bytes that are all picture, made to read back so: when their end
// would be taken for a record, a record of their own (made, with no date)
// follows them.
std::string alone(std::string text);
// The same for a file written a piece at a time: for a file of size bytes
// with no record, ending in end (its last kLongestEnd bytes, or all of it),
// the bytes of the record to follow it; empty when none is needed.
inline constexpr std::size_t kLongestEnd = 1 + 5 + kMaxComments * kCommentSize + kRecordSize;
std::string recordToFollow(std::string_view end, std::uint64_t size);

}  // namespace sauce
