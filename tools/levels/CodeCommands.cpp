// glide-levels code FILE prints the record's code; glide-levels decode CODE prints (or writes) the record.
#include "CodeCommands.h"

#include "rules/LevelCode.h"
#include "rules/LevelJson.h"

#include <cstdio>
#include <exception>

// Registers the two subcommands and binds their options to the members by reference, so parsing
// fills file_, text_, out_ and noCheck_ in place and the object has to stay where it is until the
// parse is over. Run then asks which subcommand was seen: one encodes a loaded record, the other
// decodes a code and prints or saves the record.
CodeCommands::CodeCommands(CLI::App& app) {
    code_ = app.add_subcommand("code", "print the level code of a level record");
    code_->add_option("FILE", file_, "level record")->required();
    decode_ = app.add_subcommand("decode", "print the level record of a level code (refused codes say why)");
    decode_->add_option("CODE", text_, "level code")->required();
    decode_->add_option("--out", out_, "write the record to this file instead of printing it");
    decode_->add_flag("--no-check", noCheck_, "skip the search for a solution");
}

std::optional<int> CodeCommands::Run() const {
    // A subcommand tests true once it was given on the command line.
    if (*code_) {
        try {
            std::printf("%s\n", LevelCode::Encode(LevelJson::Load(file_)).c_str());
            return 0;
        } catch (const std::exception& e) {
            // The record's own errors name the file already; the encoder's do not.
            const std::string what = e.what();
            // rfind from position 0 is a starts-with test, so the file name is not printed twice.
            const std::string name = file_.string();
            std::fprintf(stderr, "glide-levels: %s%s\n", what.rfind(name, 0) == 0 ? "" : (name + ": ").c_str(), what.c_str());
            return 1;
        }
    }
    if (!*decode_) return std::nullopt;
    const LevelCode::Decoded decoded = LevelCode::Decode(text_, !noCheck_);
    if (!decoded.level) {
        std::fprintf(stderr, "glide-levels: refused (%s): %s\n", std::string(LevelCode::RefusalName(decoded.refusal)).c_str(),
                     decoded.reason.c_str());
        return 1;
    }
    if (out_.empty()) {
        // fputs and not printf, so a percent sign in the record is not read as a format.
        std::fputs(LevelJson::Format(*decoded.level).c_str(), stdout);
        return 0;
    }
    try {
        LevelJson::Save(out_, *decoded.level);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glide-levels: %s\n", e.what());
        return 1;
    }
    return 0;
}
