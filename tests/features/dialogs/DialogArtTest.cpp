// The dialog art: one reading of the picture manifest per engine, shared by every dialog template.
#include "ui/dialog/DialogArt.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogArt, TheManifestIsReadOncePerEngine) {
    std::shared_ptr<content::DialogArt> first;
    {
        engine::Engine engine;
        first = content::DialogArt::Load(engine);
        ASSERT_TRUE(first);
        EXPECT_EQ(content::DialogArt::Load(engine), first) << "a second reading";
        engine::SpriteRef panel = first->Get("ui/dialog_panel");
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->HasBorder());
        EXPECT_EQ(content::DialogArt::Load(engine)->Get("ui/dialog_panel"), panel);
    }
    engine::Engine another;
    EXPECT_NE(content::DialogArt::Load(another), first);
}

}  // namespace
