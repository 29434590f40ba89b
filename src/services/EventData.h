#pragma once
// Five slots of any value carried by a message center event, with the usual conversions.
#include <any>
#include <string>

namespace VellEvents {

class EventData {
public:
    void SetData(std::any p0 = {}, std::any p1 = {}, std::any p2 = {}, std::any p3 = {}, std::any p4 = {});
    // Slot id (0 to 4); any other id gives slot 0.
    const std::any& GetObject(int id) const;

    // The slot converted: numbers, bools and texts convert into each other (texts are parsed,
    // numbers to integers round halves to even). An empty slot gives "", 0 or false; a value
    // that cannot be converted is logged and gives the same.
    std::string CorventToString(int id) const;
    int CorventToInt(int id) const;
    float CorventToFloat(int id) const;
    bool CorventToBool(int id) const;

    std::any param0, param1, param2, param3, param4;
};

}  // namespace VellEvents
