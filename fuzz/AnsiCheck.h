#pragma once
// What must hold of any bytes read as ANSI art: the picture stays within
// the screen's width and the largest picture, each cell holds a character
// of the input, it is as tall as its last written row, a clear forgets
// what came before it, plain text lies in rows of the width, and the
// reading's work is bounded by the input's size.
#include <string>
#include <string_view>

// "" when it holds at every width tried; else what failed.
std::string checkAnsi(std::string_view bytes);
