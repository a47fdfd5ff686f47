// glide-levels code and decode: a level record to its code and back.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>

class CodeCommands {
public:
    // Adds the two subcommands to the tool.
    explicit CodeCommands(CLI::App& app);
    // Runs whichever of them was given; nullopt when neither was.
    std::optional<int> Run() const;

private:
    CLI::App* code_ = nullptr;
    CLI::App* decode_ = nullptr;
    std::filesystem::path file_;
    std::string text_;
    std::filesystem::path out_;
    bool noCheck_ = false;
};
