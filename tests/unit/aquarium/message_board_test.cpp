// The message board: which levels raise which message and when, the death
// causes, layout of the window and lines, dismissal by a click, and what the
// board draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aquarium/message_board.h"
#include "aquarium/message_texts.h"
#include "device/frame_clock.h"
#include "tests/support/recording_device.h"
#include "tests/support/ui_fakes.h"

namespace {

// Drives the message board with hand-picked tank levels and clock times, then reads its state,
// vertices and recorded draws. The fixture installs a glyph table before Init, because the
// laid-out text exists only as textured triangles; Lines turns their texture coordinates back into
// characters through that same table. A check raises a message, which becomes the current one,
// starts the fade and stays until a click, a Reset or a newer message. The stage and band memory
// lives apart from the current message, so tests clear that pointer directly to see whether the
// next check raises anything new.
struct Line {
    float y;  // 640x480 units
    std::u16string text;
};

// Installs a glyph code table holding every character of the board's texts,
// so the laid-out lines can be read back from their texture coordinates.
class BoardGlyphs {
public:
    // Saves the global table, then points it at codes_. The globals borrow the vector's storage,
    // so codes_ must not grow after this constructor, and the object must outlive all layout and
    // reading of text. Each character is stored once; its position in the table decides its
    // texture cell.
    BoardGlyphs() {
        savedCodes_ = g_glyphCodes;
        savedCount_ = g_glyphCodeCount;
        // Accepts a null line as well as an empty one, so table rows with unused entries can be
        // passed in whole.
        auto add = [&](const char16_t* s) {
            for (; s && *s; ++s)
                if (std::find(codes_.begin(), codes_.end(), (WORD)*s) == codes_.end()) codes_.push_back((WORD)*s);
        };
        for (auto& m : g_waterMessageLines)
            for (auto* s : m) add(s);
        for (auto& m : g_algaeMessageLines)
            for (auto* s : m) add(s);
        for (auto& m : g_temperatureMessageLines)
            for (auto* s : m) add(s);
        add(g_newSpeciesMessageLine);
        add(g_feedMessageLine);
        for (auto* s : g_deathSpeciesLines) add(s);
        for (auto* s : g_deathCauseLines) add(s);
        g_glyphCodes = codes_.data();
        g_glyphCodeCount = (DWORD)codes_.size();
    }
    ~BoardGlyphs() {
        g_glyphCodes = savedCodes_;
        g_glyphCodeCount = savedCount_;
    }

private:
    std::vector<WORD> codes_;
    WORD* savedCodes_;
    DWORD savedCount_;
};

// Expects six vertices per glyph, the first holding the cell's top left corner. Cells are 24 by 23
// texels on a 512 texel sheet, 21 to a row: u = 48/512 and v = 23/512 give column 2, row 1, hence
// code 21 + 2 = 23. A null message yields no lines, and an index past the table reads as '?'.
std::vector<Line> Lines(const CBoardMessage* m, float screenHeight = 480.0f) {
    std::vector<Line> out;
    if (!m) return out;
    for (int g = 0; g < m->text.GetGlyphCount(); ++g) {
        const ScreenVertex* v = m->text.GetVertices() + 6 * g;
        const int column = (int)std::lround(v[0].u * 512.0f / 24.0f);
        const int row = (int)std::lround(v[0].v * 512.0f / 23.0f);
        const DWORD k = (DWORD)(row * 21 + column);
        const char16_t c = k < g_glyphCodeCount ? (char16_t)g_glyphCodes[k] : u'?';
        // Undoes the half pixel offset and the screen scale, so a line laid out at 960 high
        // compares in the same units as one at 480.
        const float y = (v[0].y - 0.5f) * 480.0f / screenHeight;
        // Glyphs arrive line by line, so a change in y is enough to start a new line. A line
        // without glyphs leaves no entry at all.
        if (out.empty() || std::fabs(out.back().y - y) > 0.01f) out.push_back({y, u""});
        out.back().text += c;
    }
    return out;
}

std::u16string FirstLine(const CMessageBoard& b) {
    std::vector<Line> l = Lines(b.GetCurrent());
    return l.empty() ? u"" : l[0].text;
}

class Board : public ::testing::Test {
protected:
    // The clock is set before Init so that fades start from a known time. Tests that need other
    // starting levels change the tank and call Init or Reset again.
    void SetUp() override {
        g_frameClock.now = 5000;
        board.Init(640, 480, settings, tank);
    }

    // Declared ahead of the board so that it is built first and destroyed last; the table is in
    // place for the board's whole life.
    BoardGlyphs glyphs;
    SettingsRecord settings;
    TankRecord tank;
    CMessageBoard board;
};

}  // namespace

TEST_F(Board, InitLaysOutTheWindowAndNothingIsShown) {
    EXPECT_EQ(board.GetCurrent(), nullptr);
    EXPECT_TRUE(board.IsEnabled());
    EXPECT_FLOAT_EQ(board.window.vertices[0].x, 135.0f);
    EXPECT_FLOAT_EQ(board.window.vertices[3].x, 505.0f);
    EXPECT_FLOAT_EQ(board.window.vertices[3].y, 290.0f);
    EXPECT_EQ(board.window.vertices[0].diffuse, 0x00000000u);
    EXPECT_EQ(board.window.baseAlpha, 127);
    EXPECT_EQ(board.outline.vertices[0].diffuse, 0xffffffffu);
    // Top left texels of the five icons, in index order. The raising checks use 1 for water, 2 for
    // algae, 3 for temperature and 4 for both new species and deaths.
    const float texels[5][2] = {{480, 90}, {448, 58}, {448, 90}, {448, 122}, {480, 58}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(board.icons[i].vertices[0].x, 150.0f);
        EXPECT_FLOAT_EQ(board.icons[i].vertices[3].y, 255.0f);
        EXPECT_NEAR(board.icons[i].vertices[0].u, texels[i][0] / 511.0f, 1e-6) << i;
        EXPECT_NEAR(board.icons[i].vertices[0].v, texels[i][1] / 511.0f, 1e-6) << i;
        EXPECT_NEAR(board.icons[i].vertices[3].u, (texels[i][0] + 30) / 511.0f, 1e-6) << i;
    }
}

// The first message comes at exactly 0.5 and the second at exactly 1.0. Three lines stand 25 units
// apart from 203; a single line takes the middle place at 228.
TEST_F(Board, CloudinessRaisesEachWaterMessageOnce) {
    board.CheckWater(0.49f);
    EXPECT_EQ(board.GetCurrent(), nullptr);
    board.CheckWater(0.5f);
    ASSERT_EQ(board.GetCurrent(), &board.waterMessage);
    EXPECT_EQ(board.GetCurrent()->icon, 1);
    std::vector<Line> l = Lines(board.GetCurrent());
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].text, u"水槽の水が濁ってきました。");
    EXPECT_EQ(l[1].text, u"水槽の水を替えないと");
    EXPECT_EQ(l[2].text, u"魚が減ってしまいます。");
    EXPECT_NEAR(l[0].y, 203.0f, 0.01f);
    EXPECT_NEAR(l[1].y, 228.0f, 0.01f);
    EXPECT_NEAR(l[2].y, 253.0f, 0.01f);
    EXPECT_NEAR(board.GetCurrent()->text.GetVertices()[0].x, 190.5f, 1e-4);

    // Only the pointer is cleared, as a dismissal would leave it. The stage stays at 1, so 0.9
    // raises nothing while 1.0 still moves on to stage 2.
    board.current = nullptr;
    board.CheckWater(0.9f);
    EXPECT_EQ(board.GetCurrent(), nullptr);  // stage 1 comes once
    board.CheckWater(1.0f);
    EXPECT_EQ(FirstLine(board), u"水を替えましょう。");
    EXPECT_NEAR(Lines(board.GetCurrent())[0].y, 228.0f, 0.01f);
    board.current = nullptr;
    board.CheckWater(1.0f);
    EXPECT_EQ(board.GetCurrent(), nullptr);
}

TEST_F(Board, AJumpPastBothLevelsShowsOnlyTheSecondMessage) {
    board.CheckWater(0.2f);
    board.CheckWater(1.2f);
    EXPECT_EQ(Lines(board.GetCurrent()).size(), 1u);
    EXPECT_EQ(FirstLine(board), u"水を替えましょう。");
    EXPECT_EQ(board.waterStage, 2);
}

// Acknowledging moves the stage to 3, which blocks both warnings and a repeated acknowledgement.
// Falling below 0.5 does not lift the block; only a level of 0 returns the stage to 0, after which
// 0.6 warns again.
TEST_F(Board, AfterAWaterChangeTheMessagesComeBackOnlyOnceTheWaterIsClear) {
    board.CheckWater(1.0f);
    board.Acknowledge(1);
    EXPECT_EQ(FirstLine(board), u"水を替えました。");
    EXPECT_EQ(board.waterStage, 3);
    board.current = nullptr;
    for (float c : {0.9f, 0.5f, 0.2f}) board.CheckWater(c);
    board.Acknowledge(1);  // a second change before the water is clear
    EXPECT_EQ(board.GetCurrent(), nullptr);
    board.CheckWater(1.5f);  // still stage 3: nothing
    EXPECT_EQ(board.GetCurrent(), nullptr);
    board.CheckWater(0.0f);
    EXPECT_EQ(board.waterStage, 0);
    EXPECT_EQ(board.GetCurrent(), nullptr);
    board.CheckWater(0.6f);
    EXPECT_EQ(FirstLine(board), u"水槽の水が濁ってきました。");
}

// The second message replaces the first without a dismissal in between. Acknowledge takes 2 here
// and 1 for water, and the two stages are independent: the algae reach 3 while the water stays at
// 0.
TEST_F(Board, AlgaeFollowTheSameRule) {
    board.CheckAlgae(0.5f);
    ASSERT_EQ(board.GetCurrent(), &board.algaeMessage);
    EXPECT_EQ(board.GetCurrent()->icon, 2);
    std::vector<Line> l = Lines(board.GetCurrent());
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].text, u"コケが発生してきました。");
    EXPECT_EQ(l[2].text, u"減ってしまいます。");
    board.CheckAlgae(1.0f);
    EXPECT_EQ(FirstLine(board), u"コケを取りましょう。");
    board.Acknowledge(2);
    EXPECT_EQ(FirstLine(board), u"コケを取りました。");
    EXPECT_EQ(board.algaeStage, 3);
    EXPECT_EQ(board.waterStage, 0);
}

// Init derives each stage from the saved level, 0.7 giving 1 and 1.0 giving 2, without raising a
// message. Only a level beyond the saved stage is news.
TEST_F(Board, StagesStartFromTheTankSoACloudyTankDoesNotRepeat) {
    tank.cloudiness = 0.7f;
    tank.algae = 1.0f;
    board.Init(640, 480, settings, tank);
    EXPECT_EQ(board.waterStage, 1);
    EXPECT_EQ(board.algaeStage, 2);
    board.CheckWater(0.8f);
    board.CheckAlgae(1.0f);
    EXPECT_EQ(board.GetCurrent(), nullptr);
    board.CheckWater(1.0f);
    EXPECT_EQ(FirstLine(board), u"水を替えましょう。");
}

// The band is the distance from 25 degrees, truncated to whole degrees and then halved with
// truncation. 30.9 gives 5 and band 2, which is silent; 31.0 gives 6 and band 3, the first to
// warn; 33.0 gives 8 and band 4. Cold works alike with negative bands.
TEST_F(Board, TemperatureBandsRaiseOneMessagePerTwoFurtherDegrees) {
    const struct {
        float t;
        const char16_t* first;  // null: no new message
    } steps[] = {
        {30.9f, nullptr},
        {31.0f, u"水温が上がっています。"},
        {32.9f, nullptr},
        {33.0f, u"水温が上がっています。"},
        {25.0f, nullptr},
        {31.0f, nullptr},  // the band is not reset by the comfortable range
        {19.0f, u"水温が下がっています。"},  // trunc -6, band -3
        {19.5f, nullptr},                   // band -2
        {16.9f, u"水温が下がっています。"},  // trunc -8, band -4
    };
    // The rows run in order on one board, and each depends on the band left by those before it.
    // The second 31.0 is silent because band 4 was already reached at 33.0.
    for (const auto& s : steps) {
        board.current = nullptr;
        board.CheckTemperature(s.t);
        if (!s.first) {
            EXPECT_EQ(board.GetCurrent(), nullptr) << s.t;
            continue;
        }
        ASSERT_EQ(board.GetCurrent(), &board.temperatureMessage) << s.t;
        std::vector<Line> l = Lines(board.GetCurrent());
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].text, s.first) << s.t;
        EXPECT_EQ(l[1].text, u"２５～２８℃に設定しましょう。");
        EXPECT_NEAR(l[0].y, 217.0f, 0.01f);
        EXPECT_NEAR(l[1].y, 242.0f, 0.01f);
        EXPECT_EQ(board.GetCurrent()->icon, 3);
    }
    EXPECT_EQ(board.temperatureBand, -4);
}

TEST_F(Board, NewSpeciesIsAnnouncedOnceAndNotForAFlagAlreadySeen) {
    board.CheckNewSpecies(0);
    EXPECT_EQ(board.GetCurrent(), nullptr);
    board.CheckNewSpecies(1);
    EXPECT_EQ(FirstLine(board), u"新しい種類が追加されました！");
    EXPECT_EQ(board.GetCurrent()->icon, 4);
    board.current = nullptr;
    board.CheckNewSpecies(1);
    EXPECT_EQ(board.GetCurrent(), nullptr);

    // With the flag set in the tank before Init, the board takes the species as already announced.
    tank.furtherSpecies = 1;
    CMessageBoard later;
    later.Init(640, 480, settings, tank);
    later.CheckNewSpecies(1);
    EXPECT_EQ(later.GetCurrent(), nullptr);
}

// The degrees away from 25, truncated and divided by ten, compete with the larger of cloudiness
// and algae. At 33.5 degrees 0.8 beats 0.7 and the heat is the cause; at 31.2 degrees 0.6 loses
// and the water is. If the temperature does not win, the larger level must reach 0.4, otherwise
// the cause is lack of food.
TEST(BoardDeathCause, FromTheLevels) {
    const struct {
        float c, a, t;
        int cause;
    } cases[] = {
        {0.3f, 0.35f, 25.5f, 4},  // algae dominate but lie below 0.4: lack of food
        {0.7f, 0.2f, 31.2f, 0},   // k 6: 0.6 is not above 0.7
        {0.7f, 0.2f, 33.5f, 2},   // k 8
        {0.0f, 0.0f, 25.9f, 4},   // clear water at 25.x
        {0.5f, 0.5f, 25.0f, 1},   // algae win a tie
        {0.45f, 0.1f, 25.0f, 0},
        {0.1f, 0.2f, 18.2f, 3},   // trunc -6
        {0.1f, 0.2f, 26.0f, 4},    // k 1: 0.1 is not above 0.2
        {0.0f, 0.05f, 26.0f, 2},  // but above 0.05
    };
    for (const auto& c : cases) EXPECT_EQ(DeathCause(c.c, c.a, c.t), c.cause) << c.c << " " << c.a << " " << c.t;
}

TEST_F(Board, ADeathNamesTheSpeciesAndTheCause) {
    tank.cloudiness = 0.7f;
    tank.algae = 0.2f;
    tank.waterTemperature = 33.5f;
    board.ShowDeath(Clownfish, tank);
    ASSERT_EQ(board.GetCurrent(), &board.deathMessage);
    EXPECT_EQ(board.GetCurrent()->icon, 4);
    std::vector<Line> l = Lines(board.GetCurrent());
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].text, u"ハナビラクマノミ が、");
    EXPECT_EQ(l[1].text, u"高すぎる水温のため死にました");
    EXPECT_NEAR(l[0].y, 217.0f, 0.01f);
    EXPECT_NEAR(l[1].y, 242.0f, 0.01f);

    // Two deaths in one frame: the later (higher) index stays.
    tank.waterTemperature = 25.0f;
    // Both calls write the one death message, so the last call decides what is shown. At 25
    // degrees the temperature counts 0, which leaves the cloudiness of 0.7 as the cause.
    board.ShowDeath(TigerAngel, tank);
    board.ShowDeath(SeaSlug, tank);
    l = Lines(board.GetCurrent());
    EXPECT_EQ(l[0].text, u"シロタエイロウミウシ が、");
    EXPECT_EQ(l[1].text, u"水が濁ったため死にました");

    // The top shell never dies and has no line.
    board.current = nullptr;
    board.ShowDeath(TopShell, tank);
    EXPECT_EQ(board.GetCurrent(), nullptr);
}

TEST_F(Board, EveryDeathLineFitsItsBuffer) {
    for (int s = 0; s < 10; ++s)
        for (int cause = 0; cause < 5; ++cause) {
            // Calls Show on the message itself, past the board, so that every species can be
            // paired with every cause without finding levels that produce it.
            board.deathMessage.Show(640, 480, g_deathSpeciesLines[s], g_deathCauseLines[cause]);
            std::vector<Line> l = Lines(&board.deathMessage);
            ASSERT_EQ(l.size(), 2u);
            EXPECT_EQ(l[0].text, g_deathSpeciesLines[s]);
            EXPECT_EQ(l[1].text, g_deathCauseLines[cause]);
        }
    // An over-long line is cut to 31 units.
    std::u16string longLine(40, u'水');
    board.deathMessage.Show(640, 480, longLine.c_str(), u"");
    EXPECT_EQ(Lines(&board.deathMessage)[0].text.size(), 31u);
}

// OnClick returns 1 only when a shown message is hit on an enabled board; otherwise the message
// stays and no sound plays. The hit area includes the frame line, so y 291 counts although the
// window quad ends at 290.
TEST_F(Board, AClickInsideTheWindowDismissesTheMessageWithTheWindowSound) {
    UiSoundProbe sound;
    ASSERT_TRUE(sound.ok());
    EXPECT_EQ(board.OnClick(300, 240, sound.set()), 0);  // nothing shown: no hit, no sound
    EXPECT_EQ(sound.Take(), "");

    board.CheckWater(1.0f);
    EXPECT_EQ(board.OnClick(134.9f, 240, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_NE(board.GetCurrent(), nullptr);
    EXPECT_EQ(board.OnClick(505, 291, sound.set()), 1);  // on the frame line
    EXPECT_EQ(sound.Take(), "Window");
    EXPECT_EQ(board.GetCurrent(), nullptr);

    // Disabled by the message-board-off switch: the checks still run, clicks do nothing.
    settings.messageBoardOff = 1;
    // The switches are passed in again through Reset, which also drops the current message and
    // works out whether the board is enabled.
    board.Reset(settings, tank);
    EXPECT_FALSE(board.IsEnabled());
    board.CheckAlgae(0.6f);
    EXPECT_EQ(board.GetCurrent(), &board.algaeMessage);
    EXPECT_EQ(board.OnClick(300, 240, sound.set()), 0);
    EXPECT_EQ(sound.Take(), "");
    EXPECT_EQ(board.GetCurrent(), &board.algaeMessage);
    RecordingDevice device;
    board.Render(&device, nullptr);
    EXPECT_TRUE(device.draws.empty());

    // Reset clears the message; a paused simulation also disables the board.
    settings.messageBoardOff = 0;
    settings.simulationPaused = 1;
    board.Reset(settings, tank);
    EXPECT_EQ(board.GetCurrent(), nullptr);
    EXPECT_FALSE(board.IsEnabled());
    settings.simulationPaused = 0;
    board.Reset(settings, tank);
    EXPECT_TRUE(board.IsEnabled());
}

TEST_F(Board, TheWindowFadesInAndTheTextComesOnceItStands) {
    RecordingDevice device;
    IDirect3DTexture8* sheet = reinterpret_cast<IDirect3DTexture8*>(&device);  // only compared
    board.Render(&device, sheet);
    EXPECT_TRUE(device.draws.empty());

    // The fade starts at the clock time of the check, so Animate below is given times relative to
    // 10000.
    g_frameClock.now = 10000;
    board.CheckTemperature(31.0f);
    EXPECT_FLOAT_EQ(board.window.GetPhase(), 0.0f);
    EXPECT_EQ(board.window.vertices[0].diffuse >> 24, 0u);
    board.Render(&device, sheet);
    ASSERT_EQ(device.draws.size(), 6u);  // window, four edges, icon; no text yet
    EXPECT_EQ(device.draws[0].textures[0], nullptr);
    EXPECT_EQ(device.draws[4].textures[0], nullptr);
    EXPECT_EQ(device.draws[5].textures[0], static_cast<IDirect3DBaseTexture8*>(sheet));
    EXPECT_NEAR(device.draws[5].vertices[0].u, 448 / 511.0f, 1e-6);
    EXPECT_NEAR(device.draws[5].vertices[0].v, 122 / 511.0f, 1e-6);

    // The fade runs 100 ms ahead of the frame time.
    board.Animate(10100);
    // 100 ms passed plus 100 ms ahead make 200 ms, or phase 0.2 of a 1000 ms fade. The outline
    // rises linearly, 0.2 x 2 x 255 = 102, while window and icon follow a sine: 127 x 0.588
    // truncates to 74.
    EXPECT_NEAR(board.window.GetPhase(), 0.2f, 1e-5);
    EXPECT_EQ(board.outline.vertices[0].diffuse >> 24, 102u);
    EXPECT_EQ(board.window.vertices[0].diffuse >> 24, (DWORD)(int)std::fabs(127.0f * std::sin(0.2f * 3.14159265f)));
    EXPECT_EQ(board.icons[3].vertices[0].diffuse >> 24, (DWORD)(int)std::fabs(255.0f * std::sin(0.2f * 3.14159265f)));
    board.Animate(10401);  // past the middle: the fade stops there
    EXPECT_FLOAT_EQ(board.window.GetPhase(), 0.5f);
    EXPECT_FALSE(board.window.IsFading());
    EXPECT_EQ(board.outline.vertices[0].diffuse >> 24, 255u);
    EXPECT_EQ(board.window.vertices[0].diffuse >> 24, 127u);

    device.draws.clear();
    board.Render(&device, sheet);
    ASSERT_EQ(device.draws.size(), 7u);
    EXPECT_EQ(device.draws[6].type, D3DPT_TRIANGLELIST);
    // Two triangles per glyph: the heat message has 11 characters in its first line and 15 in its
    // second.
    EXPECT_EQ(device.draws[6].primitives, 2u * (11 + 15));

    // A newer message restarts the fade.
    g_frameClock.now = 11000;
    board.ShowDeath(BlueAngel, tank);
    EXPECT_FLOAT_EQ(board.window.GetPhase(), 0.0f);
    EXPECT_TRUE(board.window.IsFading());
    EXPECT_TRUE(board.icons[4].IsFading());
}

// Init keeps the current message, scales its vertices and restarts its fade. Scaling doubles the
// half pixel offset too, 190.5 x 2 = 381, whereas a message laid out at the new size gets 190 x 2
// + 0.5 = 380.5.
TEST_F(Board, ASecondInitRescalesTheCurrentMessageAndShowsItAgain) {
    board.CheckWater(0.5f);
    board.Animate(g_frameClock.now + 1000);
    EXPECT_FALSE(board.window.IsFading());
    board.Init(1280, 960, settings, tank);
    ASSERT_EQ(board.GetCurrent(), &board.waterMessage);
    EXPECT_TRUE(board.window.IsFading());
    EXPECT_FLOAT_EQ(board.window.vertices[0].x, 270.0f);
    std::vector<Line> l = Lines(board.GetCurrent(), 960.0f);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NEAR(board.GetCurrent()->text.GetVertices()[0].x, 381.0f, 1e-3);
    // New messages are laid out for the new size.
    board.CheckAlgae(0.5f);
    EXPECT_NEAR(board.GetCurrent()->text.GetVertices()[0].x, 380.5f, 1e-3);
}
