// A UI text: a UTF-8 string drawn in its rectangle with a size, colour, alignment and wrapping.
#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

// One value for a placeholder of a composed text: drawn as it is (a number, a name the player typed)
// or, made with Message, itself a message id that goes through the translator first.
struct TextArg {
    TextArg(std::string value) : value(std::move(value)) {}
    TextArg(const char* value) : value(value) {}
    TextArg(std::string_view value) : value(value) {}
    template <class Number, std::enable_if_t<std::is_integral_v<Number>, int> = 0>
    TextArg(Number number) : value(std::to_string(number)) {}
    static TextArg Message(std::string_view id) {
        TextArg a(id);
        a.message = true;
        return a;
    }
    // A value composed and translated already: `shown` on screen, `value` in the original's words.
    static TextArg Translated(std::string_view value, std::string_view shown) {
        TextArg a(value);
        a.shown = std::string(shown);
        return a;
    }
    bool operator==(const TextArg&) const = default;

    std::string value;
    bool message = false;
    std::optional<std::string> shown;
};

// What a Text shows: a message id (a plain text or, with arguments, a fmt pattern such as "世界 {}"),
// or a text drawn exactly as given. The id is what the translator sees; the arguments never are. An id
// may start with a context and the byte 0x04 (gettext's form): only what follows shows untranslated.
struct TextContent {
    TextContent() = default;
    TextContent(std::string_view id) : id(id) {}
    TextContent(const char* id) : id(id) {}
    TextContent(std::string id) : id(std::move(id)) {}
    static TextContent Format(std::string_view pattern, std::vector<TextArg> args) {
        TextContent c(pattern);
        c.args = std::move(args);
        c.composed = true;
        return c;
    }
    static TextContent Verbatim(std::string_view text) {
        TextContent c(text);
        c.verbatim = true;
        return c;
    }
    bool empty() const { return id.empty(); }
    bool operator==(const TextContent&) const = default;
    // The text as it is drawn under the translator that is set now.
    std::string Shown() const;
    // The text in the language of its id: the pattern filled in, nothing translated (for logs).
    std::string Original() const;

    std::string id;
    std::vector<TextArg> args;
    bool composed = false;  // the id is a pattern for the arguments
    bool verbatim = false;  // never translated
};

class Text : public Graphic {
public:
    // Turns a message id into the text of the current language; nullopt where it knows none (the id is
    // then drawn as it is). One for the whole program, set by the game; none leaves every id as it is.
    using Translator = std::function<std::optional<std::string>(std::string_view id)>;
    static void SetTranslator(Translator translator);
    // The translator's language changed: every text is laid out again at its next draw.
    static void Retranslate();
    static std::string Translate(std::string_view id);
    // Counts translator changes; a Text whose shown string was made under an older one makes it again.
    static std::uint64_t translationGeneration();

    Text() { raycastTarget = false; }

    // The shown string: translated and composed.
    const std::string& text() const;
    // What was set: the message id (or pattern) and its arguments.
    const TextContent& content() const { return content_; }
    void SetText(std::string_view id) { SetContent(TextContent(id)); }
    void SetContent(TextContent content);
    void SetFormat(std::string_view pattern, std::vector<TextArg> args) {
        SetContent(TextContent::Format(pattern, std::move(args)));
    }
    void SetVerbatim(std::string_view text) { SetContent(TextContent::Verbatim(text)); }

    float fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // Wrap at the rectangle's width; otherwise lines run past it.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    // A text too large for its rectangle is drawn smaller until it fits, down to this share of its
    // font size; 1 keeps the size whatever happens. Translations differ in length, so this is on.
    float minFitShare() const { return minFitShare_; }
    void SetMinFitShare(float share);
    // The font size (canvas units) of the last draw: smaller than fontSize() where the text was fitted.
    float drawnFontSize() const { return drawnFontSize_ > 0 ? drawnFontSize_ : fontSize_; }

    // Size the text needs in canvas units, unwrapped (width) and wrapped at the rectangle (height).
    float preferredWidth() const;
    float preferredHeight() const;

    void Draw(const UIDrawContext& ctx) override;
    // How many times the texture was made; drawing unchanged text must not make it again.
    int renderCount() const { return renderCount_; }

private:
    TextStyle StyleAt(float pixelsPerUnit, float fontSize) const;
    Vec2 Measure(float wrapUnits) const;
    // The largest pixel size, from the full one down to the floor, at which the text fits the box.
    float FittedPixelSize(Renderer& renderer, const Rect& box, float scale, float wrapPixels) const;
    void Invalidate() {
        texture_.reset();
        MarkDirty();
    }
    void Refresh() const;

    TextContent content_;
    mutable std::string shown_;
    mutable std::uint64_t shownGeneration_ = 0;
    mutable bool shownValid_ = false;
    float fontSize_ = 36;
    bool bold_ = false;
    float lineSpacing_ = 1;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float minFitShare_ = 0.5f;

    std::shared_ptr<Texture> texture_;
    std::string textureText_;
    float texturePixelSize_ = 0;
    float textureWrapPixels_ = 0;
    float textureBoxWidth_ = 0, textureBoxHeight_ = 0;
    float drawnFontSize_ = 0;
    int renderCount_ = 0;
};

}  // namespace engine
