// Writes the bundled fonts into a C++ source as byte strings, so that the
// program letters with them wherever it runs from. Usage:
//   make_font_table OUT.cpp FONT.flf...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Builds the whole source in memory and opens OUT.cpp only after every font has been read, so an
// unreadable font leaves an existing output as it was. Returns 2 without arguments and 1 on a read
// or write failure.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ostringstream out;
  out << "// Made by make_font_table from the bundled fonts.\n"
         "#include \"textart/BundledFonts.h\"\n\n"
         "namespace textart {\n\n"
         "const std::vector<BundledFont>& bundledFonts() {\n"
         "  static const std::vector<BundledFont> fonts = {\n";
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make_font_table: cannot read %s\n", path.c_str());
      return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    out << "      {\"" << name << "\", std::string_view(\n";
    // The compiler joins adjacent literals, so the pieces of 64 bytes form one string.
    for (std::size_t at = 0; at < data.size(); at += 64) {
      out << "          \"";
      for (std::size_t k = at; k < data.size() && k < at + 64; ++k) {
        char octal[5];
        // An octal escape ends after three digits, so a digit in the data cannot run into it.
        std::snprintf(octal, sizeof octal, "\\%03o", unsigned(static_cast<unsigned char>(data[k])));
        out << octal;
      }
      out << "\"\n";
    }
    // The explicit length keeps NUL bytes from ending the view early.
    out << "          , " << data.size() << ")},\n";
  }
  out << "  };\n  return fonts;\n}\n\n}  // namespace textart\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  return file.good() ? 0 : 1;
}
