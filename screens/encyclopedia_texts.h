// Description lines of the encyclopedia pages, drawn with the glyph font.
// 11 pages x 10 lines (page x 10 + line); unused lines are empty strings.
// No line is longer than 20 UTF-16 units. The glyph atlas is built from this
// table, so every character here is in the atlas.
#pragma once

inline constexpr int g_speciesDescriptionLineCounts[11] = {4, 5, 5, 6, 8, 7, 3, 5, 6, 7, 6};

inline constexpr const char16_t* g_speciesDescriptionLines[110] = {
    // 0 tiger angelfish
    u"キンチャクダイの仲間。非常に高価な魚",
    u"南アフリカ東岸の深い岩礁にすむ。",
    u"黄色い体に細かい縞が並ぶ。",
    u"同じ仲間とはよく争うので注意。",
    u"", u"", u"", u"", u"", u"",
    // 1 Smith's butterflyfish
    u"チョウチョウウオの仲間。",
    u"南東太平洋の島々の海にすむ。",
    u"体の前半は白く、後半は黒い。",
    u"尾びれは黄色で、口は小さくとがる。",
    u"イソギンチャクと一緒は苦手。",
    u"", u"", u"", u"", u"",
    // 2 blue angelfish
    u"キンチャクダイの仲間。",
    u"大西洋の西側の岩礁にすむ。",
    u"青みがかった体に長いひれを持つ。",
    u"ひれの縁は青く、先は黄色い。",
    u"同じ仲間やフグとはよく争う。",
    u"", u"", u"", u"", u"",
    // 3 emperor angelfish
    u"キンチャクダイの仲間。",
    u"インド洋と太平洋の岩礁にすむ。",
    u"成魚は青と黄色の縞模様になる。",
    u"目のまわりは黒いマスク模様。",
    u"幼魚は渦巻き模様で姿が違う。",
    u"同じ仲間とは一緒にしないこと。",
    u"", u"", u"", u"",
    // 4 pink skunk clownfish
    u"クマノミの仲間。",
    u"西太平洋のサンゴ礁にすむ。",
    u"体は淡いオレンジ色。",
    u"背中に白い線が一本走る。",
    u"えらぶたにも白い帯がある。",
    u"イソギンチャクと共生する。",
    u"粘液で触手の毒から身を守る。",
    u"イソギンチャクと飼うと元気。",
    u"", u"",
    // 5 green spotted puffer
    u"フグの仲間。",
    u"東南アジアの汽水域にすむ。",
    u"緑色の背中に黒い斑点がある。",
    u"おなかは白い。",
    u"驚くと体をふくらませる。",
    u"歯が強く、貝などをかみ砕く。",
    u"気が強く、ほかの魚とよく争う。",
    u"", u"", u"",
    // 6 rainbow angelfish
    u"キンチャクダイの仲間。",
    u"虹のような色の帯を持つ幻の魚。",
    u"気が強く、同じ仲間とは争う。",
    u"", u"", u"", u"", u"", u"", u"",
    // 7 leathery sea anemone
    u"イソギンチャクの仲間。",
    u"インド洋と太平洋の浅い海にすむ。",
    u"長い触手の先は紫色になる。",
    u"触手で小さな生き物を捕らえる。",
    u"クマノミのすみかになる。",
    u"", u"", u"", u"", u"",
    // 8 moon jellyfish
    u"クラゲの仲間。",
    u"世界中の海にすむ。",
    u"透き通った傘に四つの輪が見える。",
    u"傘を開いたり閉じたりして泳ぐ。",
    u"小さなプランクトンを食べる。",
    u"毒は弱く、人にはほぼ無害。",
    u"", u"", u"", u"",
    // 9 white sea slug
    u"ウミウシの仲間。",
    u"暖かい海の岩場にすむ。",
    u"真っ白な体のふちは黄色い。",
    u"頭に二本の触角を持つ。",
    u"背中の後ろにえらの房がある。",
    u"岩の上をゆっくりはって進む。",
    u"貝がらを持たない巻き貝の仲間。",
    u"", u"", u"",
    // 10 top shell
    u"巻き貝の仲間。",
    u"日本の岩の多い海岸にすむ。",
    u"円すい形の黒っぽい貝がら。",
    u"岩についたコケを食べる。",
    u"水槽のコケ取りに役立つ。",
    u"丈夫で、ほかの生き物と争わない。",
    u"", u"", u"", u"",
};
