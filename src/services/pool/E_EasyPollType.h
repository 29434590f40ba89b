/*
 * Gives the pool names as compile-time text, once as separate constants and once as a table to
 * loop over. The constants serve as the type argument of EasyPoolMgr's calls, and the table
 * repeats the same pointers.
 */
#pragma once
// Names of the game scene's pools; each is the name of one pool object under EasyPoolMgr.
#include <array>

// The members are plain character pointers, so == between two of them compares addresses; compare
// the text through std::string.
struct E_EasyPollType {
    // EasyPoolMgr::init registers pools by object name and FindPool needs an exact match, case
    // included, so a text changed here finds nothing until the pool object bears the same name.
    static constexpr const char* UIMsgTip = "UIMsgTip";
    static constexpr const char* UICoinTag = "UICoinTag";
    static constexpr const char* UIRBTag = "UIRBTag";
    static constexpr const char* FruitItem = "FruitItem";
    static constexpr const char* FruitItemBomb = "FruitItemBomb";
    static constexpr const char* FruitJuice = "FruitJuice";
    // The one constant whose text differs from its name.
    static constexpr const char* FruitJuice1 = "FruitJuicePS";
    static constexpr const char* BarrierIce = "BarrierIce";
    static constexpr const char* PropKnifeActItem = "PropKnifeActItem";
    static constexpr const char* PropItemBombLine = "PropItemBombLine";
    static constexpr const char* PropItemBombList = "PropItemBombList";
    static constexpr const char* PropItemBombCross = "PropItemBombCross";
    static constexpr const char* PropItemBombCircle = "PropItemBombCircle";
    static constexpr const char* Particle_SynthesisBomb = "Particle_SynthesisBomb";
    static constexpr const char* Particle_BombLine = "Particle_BombLine";
    static constexpr const char* Particle_BombList = "Particle_BombList";
    static constexpr const char* Particle_Position = "Particle_Position";
    static constexpr const char* Particle_BombCross = "Particle_BombCross";
    static constexpr const char* Particle_BombCircle = "Particle_BombCircle";
    static constexpr const char* Particle_Trail = "Particle_Trail";
    // A constant added here must also go into All and raise its size. Too small a size fails to
    // compile, but 22 with 21 entries compiles and leaves All[21] null.
    static constexpr const char* Particle_StarCircle = "Particle_StarCircle";

    // Every pool name, in table order (scene builders make one pool object per entry).
    static constexpr std::array<const char*, 21> All = {
        UIMsgTip,          UICoinTag,          UIRBTag,           FruitItem,
        FruitItemBomb,     FruitJuice,         FruitJuice1,       BarrierIce,
        PropKnifeActItem,  PropItemBombLine,   PropItemBombList,  PropItemBombCross,
        PropItemBombCircle, Particle_SynthesisBomb, Particle_BombLine, Particle_BombList,
        Particle_Position, Particle_BombCross, Particle_BombCircle, Particle_Trail,
        Particle_StarCircle};
};
