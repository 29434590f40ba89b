#pragma once
// Registry of data models by key; the default key is the model type's full name.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "services/TypeName.h"

namespace VellUtils {

class IModelData {
public:
    virtual ~IModelData() = default;
    virtual void Init() = 0;
};

class ModelDataManager {
public:
    using Key = std::optional<std::string>;

    // Registers model (a new T if none) unless the key is taken, which is warned about.
    template <class T>
    static void AddModel(const Key& key = std::nullopt, std::shared_ptr<T> model = nullptr) {
        const std::string k = KeyOf<T>(key);
        if (uiModels.contains(k)) {
            engine::Log::Warning("Model 已存在:" + k);
            return;
        }
        uiModels[k] = model ? std::move(model) : std::make_shared<T>();
    }

    // The model under key as a T; made and registered (and logged) when there is none. A model
    // of another type under the key gives null and a warning.
    template <class T>
    static std::shared_ptr<T> GetModel(const Key& key = std::nullopt) {
        const std::string k = KeyOf<T>(key);
        auto it = uiModels.find(k);
        if (it == uiModels.end()) {
            auto made = std::make_shared<T>();
            uiModels[k] = made;
            engine::Log::Info("自动加入 Model" + k);
            return made;
        }
        auto typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed) engine::Log::Warning("Model " + k + " is not a " + std::string(FullTypeName<T>()));
        return typed;
    }

    static void DeleteModel(const std::string& key) { uiModels.erase(key); }
    template <class T>
    static void DeleteModel(const Key& key = std::nullopt) {
        uiModels.erase(KeyOf<T>(key));
    }
    static void DeleteAllModel() { uiModels.clear(); }
    // Removes every model that is a T, logging each key.
    template <class T>
    static void DeleteAllModel() {
        for (auto it = uiModels.begin(); it != uiModels.end();) {
            if (dynamic_cast<T*>(it->second.get())) {
                engine::Log::Info("移除 Model:" + it->first);
                it = uiModels.erase(it);
            } else {
                ++it;
            }
        }
    }

    static inline std::map<std::string, std::shared_ptr<IModelData>> uiModels;

private:
    template <class T>
    static std::string KeyOf(const Key& key) {
        static_assert(std::is_base_of_v<IModelData, T>);
        return key ? *key : std::string(FullTypeName<T>());
    }
};

}  // namespace VellUtils
