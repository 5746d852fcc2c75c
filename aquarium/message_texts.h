// Texts of the message board. The glyph atlas is built from these tables, so
// every character drawn on the board is in the atlas.
#pragma once

// Water and algae messages by argument: 0 done, 1 getting bad, 2 act now.
// Unused lines are null.
inline constexpr const char16_t* g_waterMessageLines[3][3] = {
    {u"水を替えました。", nullptr, nullptr},
    {u"水槽の水が濁ってきました。", u"水槽の水を替えないと", u"魚が減ってしまいます。"},
    {u"水を替えましょう。", nullptr, nullptr},
};
inline constexpr int g_waterMessageLineCounts[3] = {1, 3, 1};

inline constexpr const char16_t* g_algaeMessageLines[3][3] = {
    {u"コケを取りました。", nullptr, nullptr},
    {u"コケが発生してきました。", u"コケを取らないと魚が", u"減ってしまいます。"},
    {u"コケを取りましょう。", nullptr, nullptr},
};
inline constexpr int g_algaeMessageLineCounts[3] = {1, 3, 1};

// Temperature messages: 0 rising, 1 falling; both end with the same advice.
inline constexpr const char16_t* g_temperatureMessageLines[2][2] = {
    {u"水温が上がっています。", u"２５～２８℃に設定しましょう。"},
    {u"水温が下がっています。", u"２５～２８℃に設定しましょう。"},
};

inline constexpr const char16_t* g_newSpeciesMessageLine = u"新しい種類が追加されました！";
inline constexpr const char16_t* g_feedMessageLine = u"エサをあげましょう。";

// First line of a death message by species (the top shell never dies).
inline constexpr const char16_t* g_deathSpeciesLines[10] = {
    u"タイガーエンゼル が、",
    u"スミスバタフライ が、",
    u"ブルーエンゼル が、",
    u"タテジマキンチャクダイ が、",
    u"ハナビラクマノミ が、",
    u"ミドリフグ が、",
    u"レインボーエンゼル が、",
    u"シライトイソギンチャク が、",
    u"ミズクラゲ が、",
    u"シロタエイロウミウシ が、",
};

// Second line by cause: 0 cloudy water, 1 algae, 2 too hot, 3 too cold, 4 no food.
inline constexpr const char16_t* g_deathCauseLines[5] = {
    u"水が濁ったため死にました",
    u"コケ発生のため死にました",
    u"高すぎる水温のため死にました",
    u"低すぎる水温のため死にました",
    u"エサ不足のため死にました",
};
