#pragma once
// Fonts as figlet and toilet ship many of them: zip archives of one font
// file. Needs no Qt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textart {

// Whether the bytes begin as a zip archive does.
bool isZip(std::string_view bytes);

// The bytes of the archive's first file, unpacked; none, with why not,
// when the archive is broken, encrypted, packed in a way zlib does not
// unpack, or its file would unpack to more than limit bytes (checked as
// it unpacks, whatever the archive says of its size).
std::optional<std::string> firstZippedFile(std::string_view zip, std::int64_t limit, std::string& why);

}  // namespace textart
