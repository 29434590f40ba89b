#pragma once
// Base of the home window's panels: the home fills a panel with Init when its tab is shown.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Empty {

class UIHome;

class BaseHomePanel : public engine::Component {
public:
    engine::Ref<UIHome> home;

    virtual void Init(int /*index*/) {}
    virtual void SetupData() {}
};

// Hands `method` with `arg` to the components of obj and of each of its parents, nearest first;
// logs an error when none of them takes it.
bool SendMessageUpwards(engine::GameObject* obj, const std::string& method, const std::any& arg);

}  // namespace Empty
