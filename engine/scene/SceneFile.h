#pragma once
// Scenes and object trees as JSON:
//   { "name": "game", "objects": [ NODE, ... ] }
//   NODE = { "name": "GameMgr", "active": true,
//            "transform": { "position": [x, y, z], "rotation": deg, "scale": [x, y, z] },
//            "components": [ { "type": "GameMgr", "enabled": true, "fields": { ... } } ],
//            "children": [ NODE, ... ] }
// Component types are looked up in the ComponentRegistry. A node or component
// key that is not known, a value of the wrong kind and an unknown component
// type all refuse the build, with file names the messages start with.
//
// A field may refer to another object of the build by path (ObjectRef.h);
// references are bound once the whole build exists, before anything wakes.
//
// A node may stand for a template:
//   { "prefab": "Prefabs/Lines/BeltIn", "name": ..., "active": ..., "transform": {...},
//     "components": [...], "children": [...] }
// It builds the template's root in its place. The node's name, active and
// transform, when given, replace the root's (the transform as a whole). The
// n-th entry of "components" of a type the root already has n of merges its
// "fields" into that component's (same keys replaced, new keys added) and
// its "enabled" over the root's; other entries add components. "children"
// come after the template's own. References written in the template resolve
// against the template's root, those written in this file (overrides too)
// against this file's, and may reach into the template's objects by path.
// A template that includes itself, directly or through others, is an error.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Scene;

class SceneFile {
public:
    // "Scenes/<name>" among the resources.
    static bool exists(std::string_view sceneName);
    static bool build(std::string_view sceneName, Scene& into, std::string& error);
    // The built components keep their fields by sharing doc; the overloads
    // taking a plain document copy it once for the build.
    static bool buildFromJson(const nlohmann::json& doc, Scene& into, std::string& error,
                              std::string_view file = "scene");
    static bool buildFromJson(std::shared_ptr<const nlohmann::json> doc, Scene& into,
                              std::string& error, std::string_view file = "scene");
    // Builds one node (and its subtree) under parent, or as a root of scene.
    // The root is held switched off until the references are bound, so
    // nothing wakes before. On failure the objects built so far stay, the
    // root switched off and nothing of it awake.
    static GameObject* instantiate(const nlohmann::json& node, GameObject* parent, Scene* scene,
                                   std::string& error, std::string_view file = "template");
    static GameObject* instantiate(std::shared_ptr<const nlohmann::json> node, GameObject* parent,
                                   Scene* scene, std::string& error,
                                   std::string_view file = "template");
};

} // namespace eng
