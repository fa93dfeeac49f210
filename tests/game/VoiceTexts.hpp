#pragma once

#include "platform/driver/HeadlessPlatform.hpp"

#include <fstream>
#include <map>
#include <string>

// What every voice file says, by file name: the texts the recordings are made from
// (tools/assets/audio/voices.tsv: file, text shown, then the synthesiser's own spelling,
// which is not what the child hears). Empty when the table cannot be read.
inline std::map<std::string, std::string> voiceTexts() {
    std::ifstream in(vk::defaultAssetsDir() + "/../tools/assets/audio/voices.tsv");
    std::map<std::string, std::string> said;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        const auto end = line.find('\t', tab + 1);
        said[line.substr(0, tab)] =
            line.substr(tab + 1, end == std::string::npos ? end : end - tab - 1);
    }
    return said;
}
