#pragma once
// A text file as its lines, and back, for tests that damage one line of a file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace texttest {

inline std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
}

}  // namespace texttest
