#pragma once
// The game's sound names: each is a file name under "audio/se/" (effects) or "audio/bgm/" (music).
#include <array>

struct E_AudioType {
    static constexpr const char* Click = "click";
    static constexpr const char* BombCross = "bombCross";
    static constexpr const char* BombLine = "bombLine";
    static constexpr const char* FruitDie = "fruitDie";
    static constexpr const char* JuiceUp = "juiceUp";
    static constexpr const char* OverHeart = "overHeart";
    static constexpr const char* OverLight = "overLight";
    static constexpr const char* LightFly = "lightFly";
    static constexpr const char* PassLv = "passLv";
    static constexpr const char* PopUp = "popUp";
    static constexpr const char* PropBombCircle = "propBombCircle";
    static constexpr const char* PropBombCircleBomb = "propBombCircleBomb";
    static constexpr const char* PropKnife = "propKnife";
    static constexpr const char* PropPosition = "propPosition";
    static constexpr const char* PropRainbow = "propRainbow";
    static constexpr const char* StarOk = "starOk";
    static constexpr const char* SynthesisBomb = "synthesisBomb";
    // The file names really are spelt this way ("CoinFly" capitalised, "fragmenttation").
    static constexpr const char* CoinFly = "CoinFly";
    static constexpr const char* Fragmenttation = "fragmenttation";
    // Music, under "audio/bgm/".
    static constexpr const char* BGM = "bg";

    // Every effect name, in table order.
    static constexpr std::array<const char*, 19> Effects = {
        Click,          BombCross,      BombLine,     FruitDie,      JuiceUp,   OverHeart, OverLight,
        LightFly,       PassLv,         PopUp,        PropBombCircle, PropBombCircleBomb, PropKnife,
        PropPosition,   PropRainbow,    StarOk,       SynthesisBomb, CoinFly,   Fragmenttation};
    // The effects their callers play once-only (so a burst of requests plays one sound).
    static constexpr std::array<const char*, 5> OnceOnly = {BombCross, BombLine, FruitDie, JuiceUp, CoinFly};
};
