// A level code to a guest level, and the refusals' texts as catalogue patterns.
#include "features/codes/CodePlay.h"

#include "engine/platform/Log.h"
#include "features/play/GuestLevel.h"
#include "rules/Modes.h"
#include "services/playerdata/CodeProgress.h"
#include "ui/lang/Messages.h"


// Leads from a typed code to a running guest level, or to a refusal that the caller can show. Play
// decodes and stops at a refusal; otherwise PlayLevel fills a GuestPlay with titles, stored bests
// and a result callback, and hands it to GuestLevel. RefusalText words a failed decode, and CodeOf
// goes the other way, from a level to its code.
LevelCode::Decoded CodePlay::Play(engine::Engine& engine, std::string_view code, bool useScreenFader) {
    LevelCode::Decoded decoded = LevelCode::Decode(code);
    if (!decoded.level) {
        engine::Log::InfoF("level code refused ({}): {}", LevelCode::RefusalName(decoded.refusal), decoded.reason);
        return decoded;
    }
    // The normalised code, not the raw input, names the guest level and keys its stored progress,
    // so reading and saving use one spelling.
    PlayLevel(engine, LevelCode::Normalise(code), *decoded.level, useScreenFader);
    return decoded;
}

// Uses the code as given for the id and the progress keys, so a caller coming here directly should
// pass it already normalised.
void CodePlay::PlayLevel(engine::Engine& engine, const std::string& code, Level level, bool useScreenFader) {
    GuestPlay play;
    play.id = "code/" + code;
    play.title = kTitle;
    // The mode's title goes through the translator while the sizes show as they are: size 6 ends
    // in "6x6". This has to read the level before the next line moves it away.
    play.subtitle = engine::TextContent::Format(N_("{} · {}x{}"), {engine::TextArg::Message(Modes::Of(level.mode).title), level.size, level.size});
    play.level = std::move(level);
    play.bestMove = CodeProgress::bestMove(code);
    play.bestStars = CodeProgress::stars(code);
    play.leaveScene = content::kHomeScene;
    // The callback keeps its own copy of the code because it runs after this function has
    // returned. A lost game stores nothing.
    play.onResult = [code](const GuestResult& result) {
        if (result.won) CodeProgress::KeepWin(code, result.moves, result.stars);
    };
    engine::Log::InfoF("playing level code {}", code);
    GuestLevel::Play(engine, std::move(play), useScreenFader);
}

engine::TextContent CodePlay::RefusalText(const LevelCode::Decoded& refused) {
    using Refusal = LevelCode::Refusal;
    using engine::TextContent;
    switch (refused.refusal) {
        case Refusal::Empty: return "请输入关卡代码";
        case Refusal::BadCharacter: {
            // As unsigned, a byte such as 0xE4 is 228 even where char is signed. Bytes outside
            // 0x21 to 0x7e are a space, a control character or one piece of a UTF-8 character,
            // which cannot be shown alone, so only the position is given.
            const auto byte = static_cast<unsigned char>(refused.character);
            if (byte < 0x21 || byte >= 0x7f)
                return TextContent::Format("第 {0} 个字符不是代码字符（代码只用 2-9 和除 I、O 以外的字母）", {refused.position});
            // The character is wrapped in a string because a bare char would pick TextArg's
            // integer constructor and show its number, 65 for 'A'.
            return TextContent::Format("第 {0} 个字符“{1}”不是代码字符（代码只用 2-9 和除 I、O 以外的字母）",
                                       {refused.position, std::string(1, refused.character)});
        }
        case Refusal::OtherVersion:
            return TextContent::Format("这是版本 {0} 的代码，本游戏只读取版本 {1} 的代码",
                                       {std::string(1, refused.character), std::string(1, LevelCode::kVersion)});
        case Refusal::TooLarge:
            // A size is known only when it is above 0; without one the text just says that the
            // code is too long.
            if (refused.size > 0) return TextContent::Format("这个代码的棋盘是 {0}x{0}，最大只能是 {1}x{1}", {refused.size, LevelCode::kMaxSize});
            return "代码太长，不是关卡代码";
        case Refusal::Cut: return TextContent::Format("代码不完整：缺少 {0} 个字符", {refused.count});
        case Refusal::TooLong: return TextContent::Format("代码多了 {0} 个字符", {refused.count});
        case Refusal::Altered: return "代码有误：校验字符对不上，可能输错或被改动了";
        case Refusal::NotALevel: return "这个代码不是有效的关卡";
        case Refusal::AlreadySolved: return "这个关卡一开始轨道就已连通，无法游玩";
        case Refusal::NoSolution: return "这个关卡无解：怎样移动都无法连通轨道";
        case Refusal::Unproven: return "这个关卡太大，无法确认是否有解";
    }
    return "这个代码不是有效的关卡";
}

// An encoding failure is logged and becomes an empty string, so callers test for empty instead of
// catching.
std::string CodePlay::CodeOf(const Level& level) {
    try {
        return LevelCode::Encode(level);
    } catch (const LevelCode::EncodeError& e) {
        engine::Log::WarningF("the level has no code: {}", e.what());
        return {};
    }
}
