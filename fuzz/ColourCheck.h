#pragma once
// What must hold of any bytes read as coloured art (.ANS, .BIN, .XB): a
// picture within the largest one, an attribute a cell, the ANSI reading's
// characters those of the character-only reading, a damaged file told of
// once, the work bounded by the input's size, and the art written in each
// form read back as it was.
#include <string>
#include <string_view>

// "" when it holds for each of the readers; else what failed.
std::string checkColourArt(std::string_view bytes);
