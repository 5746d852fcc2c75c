// Texel layout of the interface sheets: where each picture lies on sh00, sh01,
// sh02, sh04, sh05 (512 x 512, addressed texel / 511) and what it shows.
// The widgets take their texel rectangles from here and the sample-media
// generator paints the sheets from the same records, so the two cannot drift.
// Header-only and free of platform headers.
#pragma once

namespace sheet_layout {

struct SheetRect {
    int x, y, w, h;
};

// How a picture is inked.
enum Ink : char {
    kInkWhite = 'W',  // white on transparent, tinted by the widget's vertex colour
    kInkColour = 'C', // full colour, drawn untinted
    kInkDark = 'D',   // dark ink on a light panel, drawn untinted
    kInkGrey = 'G',   // grey on transparent, tinted: comes out darker than the tint, for white bands
    kInkNone = '-',   // nothing is painted (unused or blank rectangles)
};

// Margin rule of a picture's rectangle.
enum Margin : char {
    kMarginNormal = 0, // ink 1 texel inside the left/top edge, 2 inside the right/bottom edge
    kMarginNone = 1,   // stretched or sliced pieces that fill their rectangle to the edge
};

// ---------------------------------------------------------------- sh00.dds

// Menu icons k = 0..5: normal at (2, 2 + 58k), highlighted at (60, 2 + 58k).
constexpr SheetRect MenuIcon(int k) { return {2, 2 + 58 * k, 56, 56}; }
constexpr SheetRect MenuIconLit(int k) { return {60, 2 + 58 * k, 56, 56}; }

// Exit buttons "終了" per screen colour s = 0..5, normal and highlighted.
constexpr SheetRect ExitButton(int s) { return {118, 2 + 19 * s, 56, 18}; }
constexpr SheetRect ExitButtonLit(int s) { return {118, 116 + 19 * s, 56, 18}; }
constexpr unsigned kScreenColours[6] = {0xff800040, 0xffc80000, 0xffff8500,
                                        0xffff807f, 0xff50005a, 0xffa0c800};

// "水槽へ" toggles of screens 1..5 (index s - 1): first face and highlighted face.
constexpr SheetRect kTankToggle[5] = {{176, 182, 56, 26}, {176, 209, 56, 26}, {176, 236, 56, 26},
                                      {233, 155, 56, 26}, {233, 182, 56, 26}};
constexpr SheetRect kTankToggleLit[5] = {{233, 236, 56, 26}, {289, 155, 56, 26}, {289, 182, 56, 26},
                                         {347, 171, 56, 26}, {404, 171, 56, 26}};
// Care menu close "閉じる" (also the tank view's own toggle face).
constexpr SheetRect kCareClose = {176, 155, 56, 26};
constexpr SheetRect kCareCloseLit = {233, 209, 56, 26};

// Care icons i = 0..3: feed, change water, remove algae, heater.
constexpr SheetRect CareIcon(int i) { return {194 + 58 * i, 2, 56, 56}; }
constexpr SheetRect CareIconLit(int i) { return {194 + 58 * i, 60, 56, 56}; }

// Digit fonts: digit d occupies (x0 + d * w, y0, w, h). Every digit is white
// ink (alpha = coverage) that the number displays tint.
struct DigitFont {
    int x0, y0, w, h;
};
constexpr DigitFont kDigitFonts[4] = {
    {2, 457, 18, 24}, // 0: HUD coins
    {2, 483, 12, 16}, // 1: counts, temperature, mode list, slot
    {194, 309, 9, 13}, // 2: prices, day, time, readout, cells
    {2, 480, 9, 12},  // 3: unused, overlaps fonts 0 and 1; nothing is painted
};
// Big digits on sh02, digit i at (118 + 38i, 454, 37, 57).
constexpr DigitFont kBigDigits = {118, 454, 38, 57};
constexpr int kBigDigitInkWidth = 37;

constexpr SheetRect kYes = {414, 212, 26, 14};
constexpr SheetRect kNo = {414, 228, 26, 14};
// One right-pointing arrowhead serves every arrow crop: (404,325,-19,23),
// (385,325,19,23), (403,325,-19,24), (384,325,19,23), glow (384,324,19,24).
constexpr SheetRect kArrowArea = {384, 324, 21, 25};
constexpr SheetRect kArrowInk = {386, 326, 16, 21};

// Title images i = 0..6: "アクアリウム", "ショップ", "水槽セッティング",
// "いきもの図鑑", "設定", blank, blank.
constexpr SheetRect TitleImage(int i) { return {194, 370 + 20 * i, 132, 18}; }
constexpr SheetRect kStartButtonNew = {194, 370, 154, 19};
constexpr SheetRect kStartButtonSettings = {194, 449, 154, 19};

// Save-slot captions (olive ink on the khaki panel).
constexpr unsigned kSlotCaptionInk = 0xff3c3c00;
constexpr SheetRect kSlotData = {304, 212, 40, 14};
constexpr SheetRect kSlotDay = {154, 483, 24, 15};
constexpr SheetRect kSlotCoins = {194, 322, 102, 14};
constexpr SheetRect kSlotTime = {304, 228, 108, 14};
constexpr SheetRect kSlotColon = {372, 212, 10, 14};
constexpr SheetRect kSlotNoData = {352, 472, 160, 20};

// Fish-count panel.
constexpr SheetRect kCountCaption = {428, 370, 82, 16};
constexpr SheetRect SpeciesMini(int k) {
    return k < 5 ? SheetRect{442, 220 + 30 * k, 34, 28}
                 : (k == 5 ? SheetRect{406, 320, 34, 28} : SheetRect{478, 220 + 30 * (k - 6), 34, 28});
}
constexpr SheetRect kLockedMark = {480, 122, 30, 18};

// Thermometer gauge: cap rows 2-19, tube rows 20-27, bulb rows 28-55.
constexpr SheetRect kThermometer = {426, 2, 24, 54};
constexpr int kThermometerTubeTop = 20, kThermometerTubeBottom = 27;
constexpr int kThermometerChannelLeft = 435, kThermometerChannelRight = 442;
constexpr SheetRect kMercury = {477, 2, 10, 11};

// On/off switch faces.
constexpr SheetRect kSwitchOn = {118, 336, 28, 12};
constexpr SheetRect kSwitchOff = {148, 336, 28, 12};
constexpr SheetRect kSwitchFullScreen = {118, 304, 48, 30};
constexpr SheetRect kSwitchWindow = {118, 272, 48, 30};
constexpr SheetRect kSwitchRun = {118, 256, 26, 14};
constexpr SheetRect kSwitchStop = {118, 240, 26, 14};
constexpr SheetRect kTimesMark = {140, 484, 12, 16};
constexpr SheetRect kCoinCaption = {48, 444, 88, 12};

// Message icons 0 feed, 1 water, 2 algae, 3 temperature, 4 news and deaths.
constexpr SheetRect kMessageIcons[5] = {
    {480, 90, 30, 30}, {448, 58, 30, 30}, {448, 90, 30, 30}, {448, 122, 30, 30}, {480, 58, 30, 30}};

constexpr SheetRect kDegreeMark = {123, 486, 15, 14};
constexpr SheetRect kSliderKnob = {426, 60, 18, 18};
constexpr SheetRect kSliderPanel = {386, 370, 30, 86};
constexpr SheetRect kSliderCaption = {194, 118, 226, 21}; // stored upside down
constexpr SheetRect kSliderGroove = {478, 48, 32, 6};
constexpr SheetRect kBackButton = {194, 338, 95, 14};

// ---------------------------------------------------------------- sh01.dds (512 x 128)
constexpr SheetRect kTitleLogo = {0, 64, 346, 48};

// ---------------------------------------------------------------- sh02.dds

// Species tiles n = 0..21 (11 + i = species i hovered).
constexpr SheetRect ShopTile(int n) { return {2 + 58 * (n / 8), 2 + 58 * (n % 8), 56, 56}; }
constexpr SheetRect SpeciesName(int k) { return {176, 2 + 16 * k, 146, 14}; }
constexpr SheetRect kUnknownName = {293, 224, 44, 17};
constexpr SheetRect BigDigit(int i) { return {118 + 38 * i, 454, 37, 57}; }
constexpr SheetRect kDecide = {337, 145, 46, 12};
constexpr SheetRect kUndo = {337, 159, 46, 12};
// Background choices 0..5, first and second (selected) face.
constexpr SheetRect kBackgroundChoice[6] = {{396, 60, 56, 56}, {396, 118, 56, 56}, {396, 176, 56, 56},
                                            {396, 234, 56, 56}, {338, 194, 56, 56}, {338, 252, 56, 56}};
constexpr SheetRect kBackgroundChoiceLit[6] = {{454, 60, 56, 56}, {454, 118, 56, 56}, {454, 176, 56, 56},
                                               {454, 234, 56, 56}, {222, 252, 56, 56}, {280, 252, 56, 56}};
constexpr unsigned kGradientTop = 0xff07abf1, kGradientBottom = 0xff103a57;
// Aeration choices 0 none, 1 air stone, 2 filter.
constexpr SheetRect kAeration[3] = {{210, 368, 57, 57}, {210, 310, 57, 57}, {118, 350, 57, 57}};
constexpr SheetRect kAerationNone = {296, 194, 40, 14};
constexpr SheetRect kAerationStone = {158, 407, 38, 32};
constexpr SheetRect kAerationFilter = {118, 407, 38, 32};
constexpr SheetRect kLightOff = {338, 2, 56, 56};
constexpr SheetRect kLightOn = {338, 60, 56, 56};
constexpr SheetRect kLightOffCaption = {176, 226, 56, 12};
constexpr SheetRect kLightOnCaption = {234, 226, 56, 12};
constexpr SheetRect kRockTray = {396, 2, 56, 56};
constexpr SheetRect kRockTrayLit = {453, 2, 56, 56};
constexpr SheetRect kMaxCaption = {338, 174, 42, 12};
constexpr SheetRect kPriceCaption = {2, 479, 102, 13};
constexpr SheetRect kConfirmCaption = {118, 441, 124, 12};
constexpr SheetRect RockName(int i) { return {176, 178 + 16 * i, 118, 14}; }
constexpr SheetRect kTankFloor = {268, 310, 242, 144};
constexpr SheetRect kDragCaption = {176, 240, 122, 10};
constexpr SheetRect kLeftCaption = {338, 118, 42, 12};
constexpr SheetRect kRightCaption = {338, 132, 42, 12};
constexpr SheetRect kBackCaption = {176, 280, 30, 18};

// ---------------------------------------------------------------- sh04.dds

constexpr SheetRect kTabs[6] = {{2, 2, 56, 56}, {2, 60, 56, 56}, {2, 118, 56, 56},
                                {2, 176, 56, 56}, {234, 176, 56, 56}, {350, 176, 56, 56}};
constexpr SheetRect kTabsOpen[6] = {{60, 2, 56, 56}, {60, 60, 56, 56}, {60, 118, 56, 56},
                                    {60, 176, 56, 56}, {292, 176, 56, 56}, {408, 176, 56, 56}};
constexpr SheetRect TabCaption(int i) { return {117, 2 + 14 * i, 318, 12}; }
constexpr unsigned kTabCaptionInk = 0xff2a0045;
constexpr SheetRect kPauseCaption = {1, 415, 446, 28};

// ---------------------------------------------------------------- sh05.dds

constexpr SheetRect SpeciesPicture(int k) {
    return k < 10 ? SheetRect{156 * (k / 5), 102 * (k % 5), 156, 102} : SheetRect{312, 0, 156, 102};
}
constexpr SheetRect PlateEnglish(int k) { return {314, 104 + 14 * k, 128, 12}; }
constexpr SheetRect PlateScientific(int k) { return {314, 258 + 14 * k, 128, 12}; }
constexpr SheetRect kPlateEnglishCaption = {348, 411, 32, 12};
constexpr SheetRect kPlateScientificCaption = {314, 411, 32, 12};
constexpr SheetRect kPlateUnknown = {380, 410, 37, 12};
constexpr SheetRect kPrevCaption = {314, 426, 30, 8};
constexpr SheetRect kNextCaption = {314, 436, 30, 8};

// ---------------------------------------------------------------- fonts.dds
// Glyph k in cell (24 (k mod 21), 23 (k div 21)); the atlas is addressed texel / 512.
constexpr int kGlyphCellWidth = 24, kGlyphCellHeight = 23, kGlyphColumns = 21, kGlyphRows = 22;
constexpr int kMaxGlyphs = kGlyphColumns * kGlyphRows - 1;

// ---------------------------------------------------------------- captions

// Japanese species names, by species id.
constexpr const char* kSpeciesNames[11] = {
    "タイガーエンゼル", "スミスバタフライ", "ブルーエンゼル", "タテジマキンチャクダイ",
    "ハナビラクマノミ", "ミドリフグ", "レインボーエンゼル", "シライトイソギンチャク",
    "ミズクラゲ", "シロタエイロウミウシ", "バテイラ"};
constexpr const char* kSpeciesEnglish[11] = {
    "Tiger angelfish", "Smith's butterflyfish", "Blue angelfish", "Emperor angelfish",
    "Pink skunk clownfish", "Green spotted puffer", "Rainbow angelfish", "Leathery sea anemone",
    "Moon jellyfish", "White sea slug", "Top shell"};
constexpr const char* kSpeciesScientific[11] = {
    "Apolemichthys kingi", "Chaetodon smithi", "Holacanthus bermudensis", "Pomacanthus imperator",
    "Amphiprion perideraion", "D. nigroviridis", "Pomacanthidae", "Heteractis crispa",
    "Aurelia aurita", "Chromodorididae", "Omphalius pfeifferi"};
constexpr const char* kTitleTexts[7] = {"アクアリウム", "ショップ", "水槽セッティング",
                                        "いきもの図鑑", "設定", "", ""};
constexpr const char* kTabCaptions[5] = {
    "メッセージボードの表示を切り替えます", "BGMのON/OFFを切り替えます", "セーブデータを表示します",
    "画面の表示サイズを選びます", "ウィンドウ表示と全画面表示を切り替えます"};
constexpr const char* kRockNames[3] = {"大きな岩礁", "小さな岩 A", "小さな岩 B"};
constexpr const char* kExitLines[4] = {"アクアリウムを終了します", "マウスのボタンをクリックするか",
                                       "Esc キーを押すと終了します", "ご利用ありがとうございました"};

// ---------------------------------------------------------------- all pictures

// One record per painted rectangle, for the generator's and the tests' walks.
struct SheetPicture {
    int sheet; // 0, 1, 2, 4, 5 for sh00 ... sh05
    SheetRect r;
    Ink ink;
    Margin margin;
};

// Calls f(SheetPicture) for every painted rectangle of the sheets, in sheet order.
template <class F>
inline void ForEachPicture(F f) {
    auto put = [&](int sheet, SheetRect r, Ink ink, Margin m = kMarginNormal) { f(SheetPicture{sheet, r, ink, m}); };
    for (int k = 0; k < 6; ++k) {
        put(0, MenuIcon(k), kInkColour);
        put(0, MenuIconLit(k), kInkColour);
        put(0, ExitButton(k), kInkColour);
        put(0, ExitButtonLit(k), kInkColour);
    }
    for (int s = 0; s < 5; ++s) {
        put(0, kTankToggle[s], kInkColour);
        put(0, kTankToggleLit[s], kInkColour);
    }
    put(0, kCareClose, kInkColour);
    put(0, kCareCloseLit, kInkColour);
    for (int i = 0; i < 4; ++i) {
        put(0, CareIcon(i), kInkColour);
        put(0, CareIconLit(i), kInkColour);
    }
    for (int f2 = 0; f2 < 3; ++f2)
        for (int d = 0; d < 10; ++d) {
            const DigitFont& g = kDigitFonts[f2];
            // Font 2 is drawn in whole texels over its whole cell, with a dark outline.
            put(0, SheetRect{g.x0 + d * g.w, g.y0, g.w, g.h}, kInkWhite, f2 == 2 ? kMarginNone : kMarginNormal);
        }
    put(0, kYes, kInkColour);
    put(0, kNo, kInkColour);
    put(0, kArrowArea, kInkWhite);
    for (int i = 0; i < 5; ++i) put(0, TitleImage(i), kInkWhite);
    put(0, kSlotData, kInkDark);
    put(0, kSlotDay, kInkDark);
    put(0, kSlotCoins, kInkDark);
    put(0, kSlotTime, kInkDark);
    put(0, kSlotColon, kInkDark);
    put(0, kSlotNoData, kInkDark);
    put(0, kCountCaption, kInkWhite);
    for (int k = 0; k < 11; ++k) put(0, SpeciesMini(k), kInkColour);
    put(0, kLockedMark, kInkWhite);
    put(0, kThermometer, kInkColour, kMarginNone);
    put(0, kMercury, kInkColour, kMarginNone);
    put(0, kSwitchOn, kInkWhite);
    put(0, kSwitchOff, kInkWhite);
    put(0, kSwitchFullScreen, kInkWhite);
    put(0, kSwitchWindow, kInkWhite);
    put(0, kSwitchRun, kInkWhite);
    put(0, kSwitchStop, kInkWhite);
    put(0, kTimesMark, kInkWhite);
    put(0, kCoinCaption, kInkWhite, kMarginNone); // rows 445..455, outlined
    for (int i = 0; i < 5; ++i) put(0, kMessageIcons[i], kInkColour);
    put(0, kDegreeMark, kInkWhite);
    put(0, kSliderKnob, kInkColour);
    put(0, kSliderPanel, kInkColour, kMarginNone);
    put(0, kSliderCaption, kInkDark);
    put(0, kSliderGroove, kInkColour, kMarginNone);
    put(0, kBackButton, kInkGrey);

    put(1, kTitleLogo, kInkColour);

    for (int n = 0; n < 22; ++n) put(2, ShopTile(n), kInkColour);
    for (int k = 0; k < 11; ++k) put(2, SpeciesName(k), kInkWhite);
    put(2, kUnknownName, kInkWhite);
    for (int i = 0; i < 10; ++i) put(2, BigDigit(i), kInkWhite);
    put(2, kDecide, kInkColour, kMarginNone); // whole height, drawn 1:1
    put(2, kUndo, kInkColour, kMarginNone);
    for (int i = 0; i < 6; ++i) {
        put(2, kBackgroundChoice[i], kInkColour);
        put(2, kBackgroundChoiceLit[i], kInkColour);
    }
    for (int i = 0; i < 3; ++i) put(2, kAeration[i], kInkColour);
    put(2, kAerationNone, kInkColour);
    put(2, kAerationStone, kInkColour);
    put(2, kAerationFilter, kInkColour);
    put(2, kLightOff, kInkColour);
    put(2, kLightOn, kInkColour);
    put(2, kLightOffCaption, kInkColour);
    put(2, kLightOnCaption, kInkColour);
    put(2, kRockTray, kInkColour);
    put(2, kRockTrayLit, kInkColour);
    put(2, kMaxCaption, kInkWhite);
    put(2, kPriceCaption, kInkWhite);
    put(2, kConfirmCaption, kInkGrey);
    for (int i = 0; i < 3; ++i) put(2, RockName(i), kInkGrey);
    put(2, kTankFloor, kInkColour);
    put(2, kDragCaption, kInkGrey);
    put(2, kLeftCaption, kInkGrey);
    put(2, kRightCaption, kInkGrey);
    put(2, kBackCaption, kInkGrey);

    for (int i = 0; i < 6; ++i) {
        put(4, kTabs[i], kInkColour);
        put(4, kTabsOpen[i], kInkColour);
    }
    for (int i = 0; i < 5; ++i) put(4, TabCaption(i), kInkDark);
    put(4, kPauseCaption, kInkDark);

    for (int k = 0; k < 11; ++k) {
        put(5, SpeciesPicture(k), kInkColour);
        put(5, PlateEnglish(k), kInkDark);
        put(5, PlateScientific(k), kInkDark);
    }
    put(5, kPlateEnglishCaption, kInkDark);
    put(5, kPlateScientificCaption, kInkDark);
    put(5, kPlateUnknown, kInkDark);
    put(5, kPrevCaption, kInkGrey, kMarginNone); // eight rows of capitals
    put(5, kNextCaption, kInkGrey, kMarginNone);
}

} // namespace sheet_layout
