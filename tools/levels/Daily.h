// glide-levels daily: the level of the day's records, verified, with the weekday curve.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

struct DailyOptions {
    CLI::App* command = nullptr;
    std::string date;
    int days = 1;
    std::string out;
    int threads = 4;
    bool stats = false;
};

void AddDailyCommand(CLI::App& app, DailyOptions& options);
// Exit code: 0 every day verified, 1 a day with faults or a write that failed, 2 a usage error.
int RunDaily(const DailyOptions& options);
