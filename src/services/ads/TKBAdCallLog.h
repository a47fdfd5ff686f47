// A line per host call and per host report, kept in memory and optionally written to a file, for tests
// and for checking a channel's configuration by hand.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

class TKBAdCallLog {
public:
    using Argument = std::variant<int, std::string>;

    // Lines look like `12.500 call initBanner("test-b", "", 7, -1)` and
    // `13.000 report onAdClose {"type":"30","param":"7","msg":""}`, led by real seconds since start.
    // Texts are quoted with JSON escapes, so an identifier or report cannot forge a line.
    void Call(double realTime, std::string_view method, std::initializer_list<Argument> arguments);
    void Report(double realTime, std::string_view handler, std::string_view message);

    // Starts writing to a file (replacing its contents); false, with one log line, when it cannot be opened.
    bool OpenFile(const std::filesystem::path& file);
    void CloseFile();
    bool writingFile() const { return file_.is_open(); }

    // The most recent lines (up to kKeptLines), oldest first.
    const std::deque<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    static constexpr size_t kKeptLines = 4096;

private:
    void Add(std::string line);

    std::deque<std::string> lines_;
    std::ofstream file_;
    std::filesystem::path path_;
    bool writeFailed_ = false;
};
