// Checking generated files against their committed copies: the generators draw into a scratch
// folder and compare it with the resource folder.
#pragma once

#include <filesystem>
#include <string>

namespace artgen {

// A fresh scratch folder for one check (removed by the caller).
std::filesystem::path scratchFolder(const std::string& tool);
// Counts the files under scratch that are missing from dir or differ from their copy there, and
// names each on stderr after `tool: `.
int compareTrees(const std::filesystem::path& scratch, const std::filesystem::path& dir, const std::string& tool);

}  // namespace artgen
