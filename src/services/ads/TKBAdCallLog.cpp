// Formatting and writing the ad call log.
#include "services/ads/TKBAdCallLog.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A report is shown as sent when it is one clean line, else quoted.
std::string ReportText(std::string_view message) {
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7f) return Quoted(message);
    return std::string(message);
}

}  // namespace

void TKBAdCallLog::Call(double realTime, std::string_view method, std::initializer_list<Argument> arguments) {
    std::string line = fmt::format("{:.3f} call {}(", realTime, method);
    bool first = true;
    for (const Argument& a : arguments) {
        if (!first) line += ", ";
        first = false;
        if (const int* n = std::get_if<int>(&a)) line += std::to_string(*n);
        else line += Quoted(std::get<std::string>(a));
    }
    line += ")";
    Add(std::move(line));
}

void TKBAdCallLog::Report(double realTime, std::string_view handler, std::string_view message) {
    Add(fmt::format("{:.3f} report {} {}", realTime, handler, ReportText(message)));
}

bool TKBAdCallLog::OpenFile(const std::filesystem::path& file) {
    CloseFile();
    file_.open(file, std::ios::out | std::ios::trunc);
    if (!file_.is_open()) {
        engine::Log::ErrorF("ad call log: cannot write {}", file.string());
        return false;
    }
    path_ = file;
    writeFailed_ = false;
    return true;
}

void TKBAdCallLog::CloseFile() {
    if (file_.is_open()) file_.close();
}

void TKBAdCallLog::Add(std::string line) {
    if (file_.is_open()) {
        // Flushed per line: the log is read by tests after the run and must survive a crash of the game.
        file_ << line << '\n' << std::flush;
        if (!file_ && !writeFailed_) {
            writeFailed_ = true;
            engine::Log::ErrorF("ad call log: writing {} failed", path_.string());
        }
    }
    lines_.push_back(std::move(line));
    if (lines_.size() > kKeptLines) lines_.pop_front();
}
