#pragma once
// What must hold of any bytes read as a picture's file: the SAUCE split
// gives back the file, a record it takes is one the format defines, and in
// every form the picture a save writes reads back as the same picture
// (empty cells written as spaces aside), whose own save is the same bytes.
#include <string>
#include <string_view>

// "" when it holds; else what failed.
std::string checkSauceSplit(std::string_view bytes);
std::string checkFileForms(std::string_view bytes);
