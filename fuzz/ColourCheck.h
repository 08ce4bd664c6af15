#pragma once
// What must hold of any bytes read as coloured art (.ANS, .BIN, .XB): a
// picture within the largest one, an attribute a cell, the ANSI reading's
// characters those of the character-only reading, a damaged file told of
// once, and the work bounded by the input's size.
#include <string>
#include <string_view>

// "" when it holds for each of the readers; else what failed.
std::string checkColourArt(std::string_view bytes);
