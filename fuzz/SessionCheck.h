#pragma once
// What must hold of any frame read as a message of the collaboration
// server: a cell's colours and codes within their ranges, a document within
// the largest picture and holding exactly its cells, made a picture of its
// size and colours, and written and read again as it was.
#include <string>
#include <string_view>

// "" when it holds; else what failed.
std::string checkSessionFrame(std::string_view frame);
