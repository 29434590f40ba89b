#pragma once
// A data asset used as a singleton: T is loaded on first use from "config/<TypeName>", the
// "_Android" variant preferred, and is a default T when neither exists.
//
//   struct EpConfigManagerSettings : VellUtils::SingletonAsset<EpConfigManagerSettings> {
//       std::vector<engine::TextAsset> csvList;
//       JJ_FIELDS(EpConfigManagerSettings, csvList)
//   };
//   EpConfigManagerSettings::Instance().csvList
#include <memory>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace VellUtils {

template <class T>
class SingletonAsset {
public:
    static T& Instance() {
        if (!s_instance) {
            engine::OnProcessReset(&Destroy);
            s_instance = LoadInstance();
        }
        return *s_instance;
    }
    static bool HasInstance() { return s_instance != nullptr; }
    static void Destroy() { s_instance.reset(); }
    // Assets load on first use; nothing to do ahead of it.
    static void Load() {}

    static std::string ResourcePath() { return "config/" + std::string(engine::TypeName<T>()); }

private:
    static std::unique_ptr<T> LoadInstance() {
        const std::string path = ResourcePath();
        if (auto asset = engine::LoadDataAsset<T>(path + "_Android")) return std::make_unique<T>(std::move(*asset));
        if (auto asset = engine::LoadDataAsset<T>(path)) return std::make_unique<T>(std::move(*asset));
        engine::Log::Info("SingletonAsset: no asset at " + path + ", using defaults");
        return std::make_unique<T>();
    }

    static inline std::unique_ptr<T> s_instance;
};

}  // namespace VellUtils
