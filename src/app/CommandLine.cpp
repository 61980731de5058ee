#include "app/CommandLine.h"

std::string ArgumentsOf(const std::string& commandLine) {
    std::size_t position = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        std::size_t closing = commandLine.find('"', 1);
        position = closing == std::string::npos ? commandLine.size() : closing + 1;
    } else {
        position = commandLine.find_first_of(" \t");
        if (position == std::string::npos) position = commandLine.size();
    }
    position = commandLine.find_first_not_of(" \t", position);
    return position == std::string::npos ? std::string() : commandLine.substr(position);
}

std::vector<std::string> ArgumentWords(const std::string& arguments) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}
